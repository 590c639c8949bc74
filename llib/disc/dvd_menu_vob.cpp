/*
 * Builds the menu file in memory in two passes and writes it to disc only when all of it has
 * succeeded. The sound is read and encoded once and muxed again into each page, while pictures and
 * subpicture are made page by page. MuxPage turns these into 2048-byte packs ordered by sending
 * time and records each unit's sectors and times in the page. The second pass fills the NAV packs,
 * which need the addresses of units that come after them. Clock and sector run on from page to
 * page, so pages must be muxed in order.
 */
#include "llib/disc/dvd_menu_vob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/disc/dvd_menu_buttons.h"
#include "llib/disc/dvd_menu_subpicture.h"
#include "llib/disc/dvd_nav_pack_completion.h"
#include "llib/disc/dvd_vobu_scan.h"
#include "llib/media/byte_field_writer.h"
#include "llib/media/convert_rate.h"
#include "llib/media/ffmpeg_audio_encoder.h"
#include "llib/media/video_encoder_mpeg2.h"
#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"

namespace {

constexpr size_t kPack = 2048;
constexpr int kSoundRate = 48000;
constexpr int kSoundBitrate = 192000;
// 10.08 Mbit/s, the DVD's multiplex rate, in units of 50 bytes/s; one pack's time at it
// in 27 MHz ticks.
constexpr uint32_t kMuxRate = 25200;
// Rounded down to 43885 ticks, about 146 ticks of the 90 kHz clock.
constexpr uint64_t kPackTicks27 = kPack * 8 * 27000000ull / 10080000ull;
// How long before it is decoded sound reaches the player at the most.
constexpr int64_t kSoundLead = 18000;
constexpr uint8_t kSystemHeader[24] = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x12, 0x80, 0xC4,
                                       0xE1, 0x04, 0xE1, 0xFF, 0xB9, 0xE0, 0xE8, 0xB8,
                                       0xC0, 0x20, 0xBD, 0xE0, 0x3A, 0xBF, 0xE0, 0x02};
constexpr uint8_t kSubpictureStream = 0x20, kAC3Stream = 0x80;
// The rest of the menus' colour table: black, white and the title's greys.
constexpr uint32_t kOtherColours[13] = {0xFFFFFF, 0x000000, 0x808080, 0x404040, 0xC0C0C0,
                                        0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF,
                                        0x00FFFF, 0x555555, 0xAAAAAA};

enum Kind { kNav = 0, kSubpicture = 1, kVideo = 2, kSound = 3 };

// A pack to be: what it carries, from when it may be sent (90 kHz) and what of it.
struct PackPlan {
  // The earliest time, not the final one: MuxPage sends the pack later when those before it still
  // fill the channel.
  int64_t send = 0;
  Kind kind = kNav;
  size_t item = 0;   // picture, sound pack or unit
  size_t piece = 0;  // which pack of its picture or subpicture
  size_t order = 0;  // ties keep the order they were planned in
};

struct Picture {
  std::vector<uint8_t> bytes;
  // Both count from the page's own zero; MuxPage adds its shift when it writes them.
  int64_t pts = 0, dts = 0;
  bool intra = false;
};

// Splits the clock into a 33-bit count of 90 kHz and a remainder of 0 to 299 in 27 MHz ticks, both
// spread over p[4] to p[9] with marker bits between. Those markers (the 0x44, 0x04 and 0x01) must
// stay set, or a demultiplexer loses the fields.
void PackHeader(uint8_t* p, uint64_t scr27, int stuffing) {
  const uint64_t base = scr27 / 300, ext = scr27 % 300;
  p[0] = 0;
  p[1] = 0;
  p[2] = 1;
  p[3] = 0xBA;
  p[4] = uint8_t(0x44 | ((base >> 27) & 0x38) | ((base >> 28) & 0x03));
  p[5] = uint8_t(base >> 20);
  p[6] = uint8_t(((base >> 12) & 0xF8) | 0x04 | ((base >> 13) & 0x03));
  p[7] = uint8_t(base >> 5);
  p[8] = uint8_t(((base << 3) & 0xF8) | 0x04 | ((ext >> 7) & 0x03));
  p[9] = uint8_t(((ext << 1) & 0xFE) | 0x01);
  p[10] = uint8_t(kMuxRate >> 14);
  p[11] = uint8_t(kMuxRate >> 6);
  p[12] = uint8_t((kMuxRate << 2) | 0x03);
  p[13] = uint8_t(0xF8 | stuffing);
}

// The payload bytes a pack of that stream carries; sub: the private stream's own header.
size_t Room(bool pts, bool dts, size_t sub) {
  // 14 bytes are the pack header and 9 the fixed part of the PES header. That leaves 2025 bytes
  // without times, 2015 with both, and 2016 for sound with its time and 4-byte header.
  return kPack - 14 - 9 - (pts ? 5 : 0) - (dts ? 5 : 0) - sub;
}

// One pack of a PES packet: its header, times, the private stream's header, data; what is
// left goes to a padding packet, or to stuffing in the PES header when too short for one.
void PESPack(uint8_t* p, uint64_t scr27, uint8_t id, int64_t pts, int64_t dts, const uint8_t* sub,
             size_t subSize, const uint8_t* data, size_t size) {
  PackHeader(p, scr27, 0);
  // A negative time means the field is absent; the pieces of a picture after its first pass -1.
  const bool hasPts = pts >= 0, hasDts = dts >= 0;
  // The data must not exceed Room for the same flags, since this unsigned difference would wrap
  // round.
  const size_t left = Room(hasPts, hasDts, subSize) - size;
  // A padding packet needs 6 bytes for its own header. With 5 bytes left they become stuffing;
  // with 6 a padding packet of length 0 follows. Either way the pack ends at exactly 2048 bytes.
  const size_t stuffing = left < 6 ? left : 0;
  const size_t header = (hasPts ? 5 : 0) + (hasDts ? 5 : 0) + stuffing;
  // Counts what follows the length field itself: 3 header bytes, times and stuffing, the private
  // header and the data. The padding packet is not part of it.
  const size_t length = 3 + header + subSize + size;
  uint8_t* q = p + 14;
  q[0] = 0;
  q[1] = 0;
  q[2] = 1;
  q[3] = id;
  q[4] = uint8_t(length >> 8);
  q[5] = uint8_t(length);
  q[6] = 0x81;
  q[7] = uint8_t(hasPts ? (hasDts ? 0xC0 : 0x80) : 0x00);
  q[8] = uint8_t(header);
  q += 9;
  // The prefix has to agree with the flags above: 2 for a PTS alone, 3 for a PTS followed by a
  // DTS, 1 for the DTS.
  if (hasPts) LByteFieldWriter(q, 5).PESTimeStamp(hasDts ? 3 : 2, pts), q += 5;
  if (hasDts) LByteFieldWriter(q, 5).PESTimeStamp(1, dts), q += 5;
  std::memset(q, 0xFF, stuffing);
  q += stuffing;
  if (subSize) std::memcpy(q, sub, subSize), q += subSize;
  if (size) std::memcpy(q, data, size), q += size;
  if (left >= 6) {
    const size_t padding = left - 6;
    q[0] = 0;
    q[1] = 0;
    q[2] = 1;
    q[3] = 0xBE;
    q[4] = uint8_t(padding >> 8);
    q[5] = uint8_t(padding);
    std::memset(q + 6, 0xFF, padding);
  }
}

// Lays down only the frame of the pack: the headers and two empty private packets. Their contents
// come in the second pass of LDVDAuthorMenus, when the unit's neighbours are known.
void NavPack(uint8_t* p, uint64_t scr27) {
  std::memset(p, 0, kPack);
  PackHeader(p, scr27, 0);
  std::memcpy(p + 14, kSystemHeader, sizeof kSystemHeader);
  const uint8_t pci[7] = {0, 0, 1, 0xBF, 0x03, 0xD4, 0x00};
  const uint8_t dsi[7] = {0, 0, 1, 0xBF, 0x03, 0xFA, 0x01};
  // The 7 bytes before the data are start code, length and the substream number, 0 for PCI and 1
  // for DSI.
  std::memcpy(p + kLDVDPCIData - 7, pci, 7);
  std::memcpy(p + kLDVDDSIData - 7, dsi, 7);
}

// Finds the first picture start code and takes the three type bits after the 10-bit temporal
// reference. A byte of 0x08 there gives 1, an intra picture; 0 means no picture header was found.
int PictureType(const std::vector<uint8_t>& b) {
  for (size_t i = 0; i + 5 < b.size(); ++i)
    if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == 0) return (b[i + 5] >> 3) & 7;
  return 0;
}

// BT.601 studio range, the chroma of each 2 x 2 block averaged.
void ToYUV(const LImageBuffer& bgra, LImageBuffer& yuv) {
  const int w = bgra.GetWidth(), h = bgra.GetHeight();
  yuv.AllocateNewBuffer(LImageFormat(LPF_YUV420P, w, h));
  uint8_t* u = yuv.GetFirstScanLineU();
  uint8_t* v = yuv.GetFirstScanLineV();
  const auto clamp = [](double x) { return uint8_t(x < 0 ? 0 : x > 255 ? 255 : x + 0.5); };
  for (int y = 0; y < h; ++y) {
    // The source bytes run blue, green, red, alpha. White comes out as 235 and black as 16.
    const uint8_t* s = bgra.GetPictureRow(y);
    uint8_t* d = yuv.GetPictureRow(y);
    for (int x = 0; x < w; ++x)
      d[x] = clamp(16 + (65.738 * s[4 * x + 2] + 129.057 * s[4 * x + 1] + 25.064 * s[4 * x]) / 256);
  }
  for (int y = 0; y < h / 2; ++y) {
    const uint8_t* s0 = bgra.GetPictureRow(2 * y);
    const uint8_t* s1 = bgra.GetPictureRow(2 * y + 1);
    for (int x = 0; x < w / 2; ++x) {
      double r = 0, g = 0, b = 0;
      // Two neighbouring pixels in each of two rows; a quarter of each sums to the average. For a
      // grey the weights below cancel out and both chroma values are 128.
      for (const uint8_t* s : {s0 + 8 * x, s0 + 8 * x + 4, s1 + 8 * x, s1 + 8 * x + 4}) {
        b += s[0] / 4.0;
        g += s[1] / 4.0;
        r += s[2] / 4.0;
      }
      u[size_t(y) * yuv.GetStrideU() + size_t(x)] =
          clamp(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256);
      v[size_t(y) * yuv.GetStrideV() + size_t(x)] =
          clamp(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256);
    }
  }
}

// The page's pictures, in decoding order with their times in 90 kHz from 0.
bool EncodePictures(const LDiscMenuPage& page, bool pal, bool wide, int frames,
                    std::vector<Picture>& pictures) {
  LVideoEncoderMPEG2 encoder;
  LVideoFormat format(LImageFormat(LPF_YUV420P, 720, pal ? 576 : 480), pal ? 25.0 : 30000.0 / 1001,
                      wide ? LAspectRatio{16, 9} : LAspectRatio{4, 3});
  if (!encoder.Init(format, 7000, 9000, true, 0)) return false;
  LVideoFrame frame;
  ToYUV(page.picture, frame.image);
  const double fps = format.frameRate;
  LMediaPacket packet;
  // Drains what is ready, which may be no packet or several: the encoder can hold pictures back,
  // so packets do not pair off with the frames put in.
  const auto take = [&] {
    while (encoder.GetNextPacket(packet)) {
      Picture p;
      p.bytes.assign(packet.payload.GetData(), packet.payload.GetData() + packet.payloadSize);
      // From the packet's time base to 90 kHz: one tick of 1001/30000 s becomes 3003.
      const auto ticks = [&](int64_t t) {
        return t * 90000 * packet.timeBaseNum / packet.timeBaseDen;
      };
      p.pts = ticks(packet.pts);
      p.dts = ticks(packet.dts);
      p.intra = PictureType(p.bytes) == 1;
      pictures.push_back(std::move(p));
    }
  };
  for (int i = 0; i < frames; ++i) {
    frame.position = int32_t(std::floor(i * 1000.0 / fps + 0.5));
    frame.flags = i == 0 ? kLVideoFrameKey : 0;
    if (!encoder.Encode(frame)) return false;
    take();
  }
  // Pictures still held inside the encoder come out only after the flush, hence the second take.
  encoder.Flush();
  take();
  // MuxPage opens the first unit on this picture, and a player entering the page has nothing
  // earlier to decode from.
  if (pictures.empty() || !pictures.front().intra) return false;
  // The decoder shows the last picture at once and holds it.
  const uint8_t end[4] = {0, 0, 1, 0xB7};
  pictures.back().bytes.insert(pictures.back().bytes.end(), end, end + 4);
  return true;
}

// The sound as it was read, for the rate converter.
class BufferSource : public LSoundSourceBase {
public:
  BufferSource(std::vector<int> samples, int rate, int channels, int maxSample)
      : LSoundSourceBase(rate, uint8_t(channels), maxSample), samples_(std::move(samples)) {}
  // Past the end it delivers silence and still advances, so a reader may ask for more than there
  // is.
  void Read(int* buffer, int frames) override {
    const int channels = GetChannels();
    for (int i = 0; i < frames; ++i, ++position_)
      for (int c = 0; c < channels; ++c)
        buffer[i * channels + c] =
            position_ < GetEndSample() ? samples_[size_t(position_ * channels + c)] : 0;
  }
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return int64_t(samples_.size()) / GetChannels(); }
  void Seek(int64_t frame) override { position_ = std::clamp<int64_t>(frame, 0, GetEndSample()); }

private:
  std::vector<int> samples_;
  int64_t position_ = 0;
};

// The sound from its start, up to `longest` frames, waiting for a source that is still
// being decoded (a file) as long as it delivers; null when it gives nothing.
LSoundSource ReadSound(const LSoundSource& source, int64_t longest) {
  // Copies the sound into memory, so that its exact length is known before the pictures are
  // counted and encoding never has to wait for a decoder.
  LSoundSource sound = source;
  sound.SeekSample(0);
  const int channels = std::max(1, int(sound.GetChannels()));
  std::vector<int> samples;
  std::vector<int> block(size_t(4096) * size_t(channels));
  int idle = 0;
  int64_t read = 0;
  while (read < longest && (sound.IsStreaming() || !sound.IsEnd())) {
    // For a streaming source the end moves on as decoding proceeds, so it is asked for again in
    // each round.
    const int64_t ready = std::min(sound.GetEndSample() - sound.GetPositionSample(), longest - read);
    if (ready <= 0) {
      // A decoder that stops delivering ends the sound where it is.
      if (++idle > 5000) break;
      sound.WaitForStreamingData(2);
      continue;
    }
    // Only an unbroken run of empty rounds counts as a stop; anything delivered starts the count
    // afresh.
    idle = 0;
    const int n = int(std::min<int64_t>(ready, 4096));
    sound.Get()->Read(block.data(), n);
    samples.insert(samples.end(), block.begin(), block.begin() + ptrdiff_t(n) * channels);
    read += n;
  }
  // The caller recognises missing sound by this error and then falls back on the menu's loop
  // length.
  if (samples.empty()) return LSoundSource(kLSoundErrorNoSource);
  return LSoundSource(
      new BufferSource(std::move(samples), sound.GetSampleRate(), channels, sound.GetMaxSample()));
}

// The sound's first `frames` frames at 48 kHz in stereo, as AC-3 frames.
bool EncodeSound(LSoundSource sound, int64_t frames, std::vector<std::vector<uint8_t>>& out) {
  if (sound.GetSampleRate() != kSoundRate) {
    LSPConvertRate convert(kSoundRate, false);
    sound = convert.OpenSource(sound);
    if (sound.Error()) return false;
  }
  LFFMPEGAudioEncoder encoder;
  AVCodecContext* context = encoder.Allocate(AV_CODEC_ID_AC3, kSoundRate, 2);
  if (!context) return false;
  context->bit_rate = kSoundBitrate;
  if (!encoder.Open()) return false;
  const int size = encoder.GetFrameSize();
  const int channels = std::max(1, int(sound.GetChannels()));
  // Brings the integer samples to the range -1 to 1 that the encoder takes.
  const double scale = 1.0 / std::max(1, sound.GetMaxSample());
  std::vector<int> read(size_t(size) * size_t(channels));
  std::vector<float> samples(size_t(size) * 2);
  LMediaPacket packet;
  const auto take = [&] {
    while (encoder.ReceivePacket(packet))
      out.emplace_back(packet.payload.GetData(), packet.payload.GetData() + packet.payloadSize);
  };
  for (int64_t done = 0; done < frames; done += size) {
    // The encoder always gets whole blocks, so the last one is filled up with silence. With blocks
    // of 1536, 1.5 s is 72000 frames and takes 47 blocks.
    std::fill(read.begin(), read.end(), 0);
    sound.Get()->Read(read.data(), int(std::min<int64_t>(size, frames - done)));
    for (int i = 0; i < size; ++i) {
      // Mono goes to both sides; of a sound with more than two channels the first two are used.
      samples[size_t(2 * i)] = float(read[size_t(i * channels)] * scale);
      samples[size_t(2 * i + 1)] = float(read[size_t(i * channels + (channels > 1 ? 1 : 0))] * scale);
    }
    if (!encoder.EncodeInterleaved(samples.data())) return false;
    take();
  }
  encoder.SendEnd();
  take();
  return !out.empty();
}

// Packs for size bytes: the first holds first, each later one later.
size_t Packs(size_t size, size_t first, size_t later) {
  // At least one pack even for no bytes, and the rest rounded up: 5000 bytes with 2015 in the
  // first pack and 2025 in later ones make 3 packs.
  return size <= first ? 1 : 1 + (size - first + later - 1) / later;
}

// One page's packs, at `start` (90 kHz: the first pack's clock) in the file's sectors from
// `sector`; its units into page.vobus. The clock of its last pack (90 kHz).
int64_t MuxPage(const std::vector<Picture>& pictures, const std::vector<uint8_t>& subpicture,
             const std::vector<std::vector<uint8_t>>& sound, int64_t frameTicks, int64_t start,
             int64_t sector, std::vector<uint8_t>& file, LDVDMenuPage& page) {
  // The decoding time of the first picture: late enough for the key picture to arrive.
  const size_t firstPacks =
      Packs(pictures.front().bytes.size(), Room(true, true, 0), Room(false, false, 0));
  const size_t spuPacks = Packs(subpicture.size(), Room(true, false, 1), Room(false, false, 1));
  // At least 0.2 s, and longer when the packs due before the first picture need it: 100 packs take
  // 14628 ticks and leave it at 18000, 150 packs raise it to 21942.
  const int64_t lead =
      std::max<int64_t>(18000, int64_t((firstPacks + spuPacks + 8) * kPackTicks27 / 300));
  // Puts the first picture's decoding at start + lead, so its packs are due at start, the clock of
  // the page's first pack.
  const int64_t shift = start + lead - pictures.front().dts;
  const int64_t firstShown = pictures.front().pts + shift;

  std::vector<PackPlan> plans;
  const auto plan = [&](int64_t send, Kind kind, size_t item, size_t piece) {
    plans.push_back({send, kind, item, piece, plans.size()});
  };
  std::vector<size_t> unitPicture;  // the first picture of each unit
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int64_t send = pictures[i].dts + shift - lead;
    // Each intra picture opens a new unit. Its NAV pack is planned before its video with the same
    // sending time, and the tie rule below keeps it in front.
    if (pictures[i].intra || i == 0) {
      unitPicture.push_back(i);
      plan(send, kNav, unitPicture.size() - 1, 0);
      // The subpicture goes out once, ahead of the first picture's data; later units of a loop do
      // not repeat it.
      if (i == 0)
        for (size_t k = 0; k < spuPacks; ++k) plan(send, kSubpicture, 0, k);
    }
    const size_t packs =
        Packs(pictures[i].bytes.size(), Room(true, true, 0), Room(false, false, 0));
    for (size_t k = 0; k < packs; ++k) plan(send, kVideo, i, k);
  }
  // Sound packs of whole AC-3 frames, the first frame shown with the first picture.
  const int64_t soundFrameTicks = 1536 * 90000 / kSoundRate;
  std::vector<std::pair<size_t, size_t>> soundPacks;  // first frame, count
  if (!sound.empty()) {
    // At 192 kbit/s a frame has 768 bytes, so a pack's 2016 bytes take two and the rest is padded.
    const size_t perPack = std::max<size_t>(1, Room(true, false, 4) / sound.front().size());
    for (size_t f = 0; f < sound.size(); f += perPack) {
      soundPacks.push_back({f, std::min(perPack, sound.size() - f)});
      // No sound is due before start, as the picture is shown no earlier than it is decoded. On a
      // tie the NAV pack wins, so a unit is always open when sound is written.
      plan(firstShown + int64_t(f) * soundFrameTicks - std::min(kSoundLead, lead), kSound,
           soundPacks.size() - 1, 0);
    }
  }
  std::stable_sort(plans.begin(), plans.end(), [](const PackPlan& a, const PackPlan& b) {
    return a.send != b.send ? a.send < b.send : a.order < b.order;
  });

  page.vobus.clear();
  uint64_t scr27 = uint64_t(start) * 300;
  bool first = true;
  std::vector<int64_t> pictureEnd(pictures.size(), 0);
  int64_t at = sector;
  for (const PackPlan& p : plans) {
    // A pack leaves when it is due, but never sooner than one pack's time after the last. A large
    // picture therefore delays what follows it, and the clock always rises.
    if (!first) scr27 = std::max(scr27 + kPackTicks27, uint64_t(std::max<int64_t>(p.send, 0)) * 300);
    first = false;
    const size_t offset = file.size();
    file.resize(offset + kPack);
    // Taken anew for each pack, because resizing the file may move its bytes.
    uint8_t* pack = file.data() + offset;
    if (p.kind == kNav) {
      NavPack(pack, scr27);
      LDVDVobu v;
      v.sector = at;
      v.scr = uint32_t(scr27 / 300);
      page.vobus.push_back(v);
    } else if (p.kind == kSubpicture) {
      const uint8_t sub = kSubpictureStream;
      const size_t begin = p.piece == 0 ? 0
                                        : Room(true, false, 1) + (p.piece - 1) * Room(false, false, 1);
      const size_t size =
          std::min(subpicture.size() - begin, p.piece == 0 ? Room(true, false, 1) : Room(false, false, 1));
      // Only the first piece carries the time; each piece repeats the stream number, which is why
      // Room counts one byte for it.
      PESPack(pack, scr27, 0xBD, p.piece == 0 ? firstShown : -1, -1, &sub, 1,
              subpicture.data() + begin, size);
    } else if (p.kind == kVideo) {
      const Picture& picture = pictures[p.item];
      const size_t room = Room(true, true, 0), later = Room(false, false, 0);
      const size_t begin = p.piece == 0 ? 0 : room + (p.piece - 1) * later;
      const size_t size = std::min(picture.bytes.size() - begin, p.piece == 0 ? room : later);
      PESPack(pack, scr27, 0xE0, p.piece == 0 ? picture.pts + shift : -1,
              p.piece == 0 ? picture.dts + shift : -1, nullptr, 0, picture.bytes.data() + begin,
              size);
      // Overwritten by each piece, so in the end it holds the sector of the picture's last pack.
      pictureEnd[p.item] = at;
    } else {
      const auto [frame, count] = soundPacks[p.item];
      std::vector<uint8_t> data;
      for (size_t f = frame; f < frame + count; ++f)
        data.insert(data.end(), sound[f].begin(), sound[f].end());
      // The stream, the number of frames that start in this pack, and a 16-bit pointer to the
      // first one. The pointer is 1 since packs hold whole frames and the data opens with one.
      const uint8_t sub[4] = {kAC3Stream, uint8_t(count), 0, 1};
      PESPack(pack, scr27, 0xBD, firstShown + int64_t(frame) * soundFrameTicks, -1, sub, 4,
              data.data(), data.size());
      LDVDVobu& v = page.vobus.back();
      // Zero can mean "none yet" because the unit's own NAV pack sits at offset 0; only the first
      // sound pack is noted.
      if (v.firstSound == 0) v.firstSound = int32_t(at - v.sector);
    }
    ++at;
  }
  for (size_t u = 0; u < page.vobus.size(); ++u) {
    LDVDVobu& v = page.vobus[u];
    const size_t from = unitPicture[u];
    const size_t to = u + 1 < unitPicture.size() ? unitPicture[u + 1] : pictures.size();
    v.lastSector = u + 1 < page.vobus.size() ? page.vobus[u + 1].sector - 1 : at - 1;
    // Pictures are stored in decoding order, so the first and last shown have to be searched for.
    int64_t shown = INT64_MAX, latest = INT64_MIN;
    for (size_t i = from; i < to; ++i) {
      shown = std::min(shown, pictures[i].pts + shift);
      latest = std::max(latest, pictures[i].pts + shift);
    }
    v.start = shown;
    v.end = latest + frameTicks;
    // The ends of the unit's first three reference pictures (each picture is one).
    for (size_t k = 0; k < 3; ++k) {
      // A unit with fewer than three pictures repeats its last one; for a still all three are the
      // same sector.
      const size_t i = std::min(from + k, to - 1);
      v.referenceEnd[k] = int32_t(pictureEnd[i] - v.sector);
    }
  }
  // Makes each unit end exactly where the next begins, leaving no gap or overlap in the page's
  // times.
  for (size_t u = 0; u + 1 < page.vobus.size(); ++u) page.vobus[u].end = page.vobus[u + 1].start;
  return int64_t(scr27 / 300);
}

}  // namespace

LProcessResult LDVDAuthorMenus(LProcessInterface& process, const LDiscMenu& menu,
                               const LDVDTitleLayout& title, const std::vector<int64_t>& chapters,
                               const std::string& videoTs, LDVDMenuLayout& menus,
                               std::string& error) {
  // Comes first because the rest relies on it: at least one page, and pictures of the standard's
  // size.
  if (!LDVDCheckMenu(menu, title.pal, error)) return kLProcessFailed;
  process.SetStatus("Writing the disc menus...", 0);
  // Clears whatever the caller's layout held. The pages must exist before the commands are planned
  // into them.
  menus = LDVDMenuLayout();
  menus.wide = menu.wide;
  menus.pages.resize(menu.pages.size());
  if (!LDVDPlanMenuCommands(menu, title, chapters, menus, error)) return kLProcessFailed;
  menus.colours[kLDVDColourClear] = 0x000000;
  // The colour table takes only the lower 24 bits, so the top byte is dropped here.
  menus.colours[kLDVDColourSelected] = menu.highlight.selected & 0xFFFFFF;
  menus.colours[kLDVDColourActivated] = menu.highlight.activated & 0xFFFFFF;
  std::copy(std::begin(kOtherColours), std::end(kOtherColours), menus.colours.begin() + 3);

  LSoundSource whole;
  if (!menu.sound.Error() && menu.sound.GetSampleRate() > 0)
    whole = ReadSound(menu.sound, int64_t(kLDVDMenuLongestLoop * menu.sound.GetSampleRate()));
  const bool hasSound = !whole.Error();
  // A sound decides the length and overrides loopSeconds; both are cut at the longest loop.
  double loop = hasSound ? double(whole.GetEndSample()) / whole.GetSampleRate() : menu.loopSeconds;
  loop = std::min(loop, kLDVDMenuLongestLoop);
  // Written this way round so that zero, a negative length and a NaN all give a still.
  const bool still = !(loop > 0);
  const double fps = title.pal ? 25.0 : 30000.0 / 1001;
  const int64_t frameTicks = title.pal ? 3600 : 3003;
  // Rounded to the nearest picture: 1.5 s is 45 pictures in NTSC and 38 in PAL.
  const int frames = still ? 1 : std::max(1, int(std::lround(loop * fps)));
  std::vector<std::vector<uint8_t>> sound;
  if (hasSound) {
    if (!EncodeSound(whole, int64_t(std::llround(loop * kSoundRate)), sound)) {
      error = "The menu sound could not be encoded.";
      return kLProcessFailed;
    }
    menus.sound = true;
  }

  std::vector<uint8_t> file;
  int64_t start = 0;
  for (size_t p = 0; p < menu.pages.size(); ++p) {
    // Stopping here leaves no file behind, since nothing has been written to disc yet.
    if (process.IsToStop()) return kLProcessStopped;
    std::vector<Picture> pictures;
    if (!EncodePictures(menu.pages[p], title.pal, menu.wide, frames, pictures)) {
      error = "Page " + std::to_string(p + 1) + " of the disc menu could not be encoded.";
      return kLProcessFailed;
    }
    const std::vector<uint8_t> subpicture = LDVDMenuSubpictureUnit(menu.pages[p]);
    if (subpicture.empty()) {
      error = "The buttons of page " + std::to_string(p + 1) + " of the disc menu are too many to highlight.";
      return kLProcessFailed;
    }
    LDVDMenuPage& page = menus.pages[p];
    page.still = still;
    // Returns the clock of the last pack, which can lie beyond the last picture's end when sound
    // trails. The next page starts 0.1 s after the later of the two, so clocks and times never run
    // backwards in the file.
    const int64_t clock = MuxPage(pictures, subpicture, sound, frameTicks, start,
                                  int64_t(file.size() / kPack), file, page);
    // The next page's clock and times after this one's.
    start = std::max(page.vobus.back().end, clock) + 9000;
  }

  // The NAV packs: addresses, times and search table as for a title of one cell, each page
  // its own VOB, then the page's buttons.
  for (size_t p = 0; p < menus.pages.size(); ++p) {
    // A stand-alone layout for each page keeps its search table from pointing into another page.
    LDVDTitleLayout cell;
    cell.pal = title.pal;
    cell.wide = menu.wide;
    cell.audioChannels = menus.sound ? 2 : 0;
    cell.vobus = menus.pages[p].vobus;
    cell.cells = {0};
    for (size_t u = 0; u < cell.vobus.size(); ++u) {
      // Unit sectors count from the start of the file, not of the page, so they address the buffer
      // directly.
      uint8_t* pack = file.data() + size_t(cell.vobus[u].sector) * kPack;
      LDVDFillNavPack(pack, cell, u);
      uint8_t* dsi = pack + kLDVDDSIData;
      // The VOB number, from 1, and the cell number, 1 in each page. They are set after
      // LDVDFillNavPack so that nothing it writes can replace them.
      dsi[24] = uint8_t((p + 1) >> 8);
      dsi[25] = uint8_t(p + 1);
      dsi[27] = 1;
      LDVDWriteHighlightInfo(pack + kLDVDPCIData, menu, menus, p, u);
    }
  }

  LFilePathBuffer path;
  if (!LFile::MakeFilePath(path, videoTs.c_str(), "VIDEO_TS.VOB")) {
    error = "The path of the disc menus in \"" + videoTs + "\" is too long.";
    return kLProcessFailed;
  }
  LAtomicFileWriter writer;
  // Commit runs only when the open and a complete write have succeeded; a short write counts as a
  // failure.
  if (!writer.Open(path) || writer.Write(file.data(), file.size()) != file.size() ||
      writer.HasFailed() || !writer.Commit()) {
    error = std::string("The disc menus \"") + path + "\" could not be written.";
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}
