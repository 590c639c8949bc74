#include "llib/media/multiplexer_mpeg2.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "llib/media/byte_field_writer.h"
#include "llib/media/vob_file_name.h"
#include "llib/sys/user_setting_values.h"

namespace {

constexpr int kPackHeaderSize = 14;
constexpr size_t kPayloadArea = 2034;  // a pack less its header
constexpr size_t kVideoWaits = 2027;   // buffered video bytes that do not start a pack yet
// The 2034 bytes after the pack header, less the 9 fixed bytes of a PES header without stamps.
constexpr size_t kContinuationPayload = 2025;
// At 25200 x 50 bytes a second a pack of 2048 bytes lasts 2048 / 1260000 s, or 43885.7 ticks, cut
// to 43885.
constexpr uint64_t kScrStep = 43885;  // 27 MHz ticks of one pack at the mux rate
constexpr int64_t kTimeOffset = 25506;
constexpr int kNavBytesWritten = 1563;  // up to the end of the synchronisation table
constexpr int kNavEndTimeField = 1065;
constexpr int kSearchEntries = 42;
constexpr uint32_t kSearchNone = 0x3FFFFFFF;
constexpr uint32_t kSearchEnd = 0xBFFFFFFF;
constexpr uint8_t kStreamVideo = 0xE0;
constexpr uint8_t kPrivateStream1 = 0xBD;
constexpr uint8_t kSubStreamAC3 = 0x80;
// The synchronisation information and the first bytes of the stream information.
constexpr size_t kAC3HeaderBytes = 7;
constexpr uint8_t kSubStreamSubpicture = 0x20;

// Rate bound 25200, one audio and one video stream; buffer bounds: video 232 KB, audio
// 4096 bytes, private stream 1 58 KB, private stream 2 2 KB.
const uint8_t kSystemHeader[24] = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x12, 0x80, 0xC4,
                                   0xE1, 0x04, 0xE1, 0x7F, 0xB9, 0xE0, 0xE8, 0xB8,
                                   0xC0, 0x20, 0xBD, 0xE0, 0x3A, 0xBF, 0xE0, 0x02};

// The value is clamped to 0..99 so that it fits two decimal digits: 37 gives 0x37.
uint8_t BCD(int64_t value) {
  value = value < 0 ? 0 : value > 99 ? 99 : value;
  return uint8_t((value / 10) << 4 | value % 10);
}

// hh mm ss ff of picture n with the rate bits: 0x40 at 25 fps, 0xC0 at 29.97.
uint32_t TimeCode(int64_t n, bool ntsc) {
  // At 25 fps picture 1537 lies at 61 s and 12 pictures, giving 0x00010152: minute 1, second 1,
  // and 0x12 with 0x40 added. At 29.97 the divisors are the pictures in an hour and in a minute.
  int64_t hours, minutes, seconds, frames;
  if (ntsc) {
    hours = n / 107892;
    minutes = int64_t(double(n) / 1798.2 - 60.0 * double(hours));
    seconds = int64_t(double(n) / 29.97 - 60.0 * double(minutes) - 3600.0 * double(hours));
    frames = n % 30;
  } else {
    hours = n / 90000;
    minutes = n / 1500 - 60 * hours;
    seconds = n / 25 - 60 * minutes - 3600 * hours;
    frames = n % 25;
  }
  return uint32_t(BCD(hours)) << 24 | uint32_t(BCD(minutes)) << 16 | uint32_t(BCD(seconds)) << 8 |
         (BCD(frames) | (ntsc ? 0xC0u : 0x40u));
}

bool IsIntra(int32_t flags) {
  return (flags & kLMediaPacketIntra) ||
         ((flags & kLMediaPacketKeyFrame) &&
          !(flags & (kLMediaPacketPredicted | kLMediaPacketBidirectional)));
}

bool IsReference(int32_t flags) { return IsIntra(flags) || (flags & kLMediaPacketPredicted); }

}  // namespace

LMultiplexerMPEG2::LMultiplexerMPEG2(const LVideoOutputSettings& settings,
                                     LOutputStreamFileNotify& stream, int64_t fileLimit)
    : LMultiplexer(stream),
      out_(stream),
      fileLimit_(fileLimit),
      vobNumber_(settings.VOB.VOBNumber) {
  memcpy(mask_, settings.VOB.VOBMask, sizeof mask_);
  mask_[sizeof mask_ - 1] = 0;
  // The name is kept so that NextFile can tell when the next part would get the same one.
  if (mask_[0]) LFormatVOBFileName(fileName_, mask_, {vobNumber_, part_});
}

LMultiplexerMPEG2::~LMultiplexerMPEG2() { Finish(); }

bool LMultiplexerMPEG2::IsSupported(const LVideoOutputSettings& settings) {
  return settings.GetType() == kLOutputTypeVOB && settings.VOB.VideoCodec == 2;
}

// Called before a pack is written, so packCounter_ is the number of the pack about to go out.
void LMultiplexerMPEG2::CountPack() {
  ++packCounter_;
  ++vobuPacks_;
}

int64_t LMultiplexerMPEG2::Stamp(const LMediaPacket& packet, int64_t time) const {
  // A time of 3 in units of 1/25 s is 10800 ticks and is stamped 36306; a missing time gives the
  // offset alone, 25506.
  int64_t t = LMediaPacketTime(packet, time, {1, 90000});
  return (t == kLMediaNoTime ? 0 : t) + kTimeOffset;
}

int64_t LMultiplexerMPEG2::VideoStamp(int64_t videoTime) const {
  return LRescaleRational(videoTime, videoTimeBase_, {1, 90000}, kLRoundNearest) + kTimeOffset;
}

bool LMultiplexerMPEG2::WritePackHeader(uint8_t* pack, int stuffing) {
  LByteFieldWriter w(pack, size_t(kPackHeaderSize + stuffing));
  // The clock is split into 90 kHz ticks and a remainder of 0 to 299: 43885 gives base 146 and
  // extension 85.
  const uint64_t base = (scr_ / 300) & ((uint64_t(1) << 33) - 1), extension = scr_ % 300;
  w.BE32(0x000001BA);
  w.U8(0x44 | uint32_t((base >> 30) & 7) << 3 | uint32_t((base >> 28) & 3));
  w.U8(uint32_t(base >> 20));
  w.U8(uint32_t((base >> 15) & 0x1F) << 3 | 0x04 | uint32_t((base >> 13) & 3));
  w.U8(uint32_t(base >> 5));
  w.U8(uint32_t(base & 0x1F) << 3 | 0x04 | uint32_t((extension >> 7) & 3));
  w.U8(uint32_t(extension & 0x7F) << 1 | 1);
  w.BE24(0x0189C3);  // program_mux_rate 25200 and its markers
  w.U8(0xF8 | uint32_t(stuffing));
  w.Fill(0xFF, size_t(stuffing));
  // The clock advances here, so this must run exactly once for each pack.
  scr_ += kScrStep;
  return !w.IsOverrun();
}

bool LMultiplexerMPEG2::WritePESPack(uint8_t streamId, uint8_t flags1, uint8_t flags2,
                                     Bytes headerData, std::initializer_list<Bytes> content,
                                     Fill fill) {
  size_t used = 9 + headerData.size;
  for (const Bytes& b : content) used += b.size;
  if (used > kPayloadArea) return out_.Fail();
  // Room of 4 becomes 4 stuffing bytes; room of 10 becomes a padding packet of 6 header bytes and
  // 4 bytes of 0xFF. With kFillZeros the whole room joins the PES payload. Padding is therefore 0
  // or at least 6, and the subtraction of 6 below cannot wrap.
  const size_t room = kPayloadArea - used;
  // A padding packet needs 6 bytes; less room is taken up by stuffing.
  const size_t packStuffing = fill == kFillPackStuffing && room < 6 ? room : 0;
  const size_t pesStuffing = fill == kFillPESStuffing && room < 6 ? room : 0;
  const size_t zeros = fill == kFillZeros ? room : 0;
  const size_t padding = room - packStuffing - pesStuffing - zeros;

  uint8_t pack[kPackSize];
  if (!WritePackHeader(pack, int(packStuffing))) return out_.Fail();
  LByteFieldWriter w(pack + kPackHeaderSize + packStuffing,
                     kPackSize - kPackHeaderSize - packStuffing);
  w.BE24(0x000001);
  w.U8(streamId);
  // The length counts what follows the field, so the packet's first 6 bytes are left out.
  w.BE16(uint32_t(used - 6 + pesStuffing + zeros));
  w.U8(flags1);
  w.U8(flags2);
  w.U8(uint32_t(headerData.size + pesStuffing));
  w.Bytes(headerData.data, headerData.size);
  w.Fill(0xFF, pesStuffing);
  for (const Bytes& b : content) w.Bytes(b.data, b.size);
  w.Fill(0, zeros);
  if (padding > 0) {
    w.BE32(0x000001BE);
    w.BE16(uint32_t(padding - 6));
    w.Fill(0xFF, padding - 6);
  }
  // Sector numbers assume whole packs, so any other size is refused rather than written.
  if (w.IsOverrun() || w.GetSize() + kPackHeaderSize + packStuffing != kPackSize)
    return out_.Fail();
  return out_.Write(pack, kPackSize);
}

bool LMultiplexerMPEG2::WriteVideoPack(VideoHeader kind, std::initializer_list<Bytes> content,
                                       int64_t pts, int64_t dts) {
  uint8_t data[13];
  LByteFieldWriter w(data, sizeof data);
  uint8_t flags1 = 0x81, flags2 = 0x00;
  // A continuation carries no stamps; pts and dts are ignored for it.
  if (kind != kContinuation) {
    w.PESTimeStamp(3, pts);
    w.PESTimeStamp(1, dts);
    flags2 = 0xC0;
    if (kind == kFirstIntra) {
      flags2 = 0xC1;  // with the PES extension: the P-STD buffer of 232 KB
      w.U8(0x1E);
      w.BE16(0x60E8);
    } else {
      flags1 = 0x80;
      w.U8(0x0E);
    }
  }
  return WritePESPack(kStreamVideo, flags1, flags2, {data, w.GetSize()}, content, kFillPESStuffing);
}

bool LMultiplexerMPEG2::WriteNavPlaceholder() {
  // Taken before WritePackHeader moves scr_. navBody_ is the file position behind the pack header,
  // where CompleteNavPack later replaces the start of the zeros.
  navScr_ = scr_;
  navSector_ = packCounter_;
  navBody_ = out_.GetPosition() + kPackHeaderSize;
  memset(referenceEnds_, 0, sizeof referenceEnds_);
  soundSync_ = 0;
  uint8_t header[kPackHeaderSize];
  return WritePackHeader(header, 0) && out_.Write(header, sizeof header) &&
         out_.WriteZeros(kPayloadArea);
}

void LMultiplexerMPEG2::StartTitle(const LMediaPacket& packet) {
  started_ = true;
  WriteNavPlaceholder();
  vobuPacks_ = 1;
  vobuStart_ = Stamp(packet, packet.pts);
}

bool LMultiplexerMPEG2::WritePacket(const LMediaPacket& packet, int stream) {
  if (finished_ || out_.IsFailed()) return false;
  if (stream < kLMultiplexStreamVideo || stream > kLMultiplexStreamSubpicture) return true;
  if (packet.payloadSize <= 0) return false;
  if (!started_) StartTitle(packet);
  bool ok = stream == kLMultiplexStreamVideo   ? ProcessVideo(packet)
            : stream == kLMultiplexStreamSound ? ProcessAudio(packet)
                                               : ProcessSubpicture(packet);
  return ok && !out_.IsFailed();
}

bool LMultiplexerMPEG2::ProcessVideo(const LMediaPacket& packet) {
  if (!videoSeen_) {
    videoSeen_ = true;
    videoTimeBase_ = {packet.timeBaseNum, packet.timeBaseDen};
    highest_ = LMediaPacketTime(packet, packet.pts, videoTimeBase_);
  }
  int64_t pts = LMediaPacketTime(packet, packet.pts, videoTimeBase_);
  // With bidirectional pictures a later packet can have a lower stamp, and the VOBU's end time
  // needs the highest.
  if (pts != kLMediaNoTime && pts > highest_) highest_ = pts;
  const bool intra = IsIntra(packet.flags);
  if (intra) {
    if (vobuOpen_) {
      // The NAV pack must be completed while the counters still describe the closing VOBU, before
      // the resets below. highest_ already takes in the new picture's stamp.
      if (!CompleteNavPack(VideoStamp(highest_), false)) return false;
      previousVobuPacks_ = vobuPacks_;
      vobuPacks_ = 0;
      vobuStartPicture_ = pictures_;
      // The limit is tested only between VOBUs, so a file can run past it.
      if (out_.GetPosition() > fileLimit_ && !NextFile()) return false;
    } else {
      vobuStart_ = Stamp(packet, packet.pts);
    }
  }
  ++pictures_;
  bool ok = WriteVideoData(packet, intra);
  // Stored after the write, because WriteVideoData needs the flags of the picture whose tail is
  // still in video_.
  previousFlags_ = packet.flags;
  return ok;
}

bool LMultiplexerMPEG2::WriteVideoData(const LMediaPacket& packet, bool intra) {
  const uint8_t* data = packet.payload.GetData();
  size_t left = size_t(packet.payloadSize);
  const int64_t pts = Stamp(packet, packet.pts);
  const int64_t dts = packet.dts == kLMediaNoTime ? pts : Stamp(packet, packet.dts);
  // An I picture always begins a pack of its own after its NAV pack, even one too small
  // to start a pack by its size.
  bool intraStart = intra;
  // With 500 bytes buffered and 3000 new ones of a picture that is not intra, one pack takes 500 +
  // 1525; the remaining 1475 do not exceed kVideoWaits and stay in video_ for the next picture or
  // Finish.
  while (video_.size() + left > kVideoWaits || intraStart) {
    CountPack();
    if (!video_.empty()) {
      const size_t buffered = video_.size();
      if (buffered >= kContinuationPayload) {
        if (!WriteVideoPack(kContinuation, {{video_.data(), kContinuationPayload}}, 0, 0))
          return false;
        video_.erase(video_.begin(), video_.begin() + kContinuationPayload);
      } else if (intraStart) {
        // The tail of the last picture closes the VOBU, padded.
        if (!WriteVideoPack(kContinuation, {{video_.data(), buffered}}, 0, 0)) return false;
        video_.clear();
      } else {
        // This pack holds the end of the previous picture. For a reference picture its distance
        // from the NAV pack goes into the first free slot; 0 marks a free slot, and ends that find
        // none are dropped.
        if (IsReference(previousFlags_)) {
          for (uint32_t& end : referenceEnds_)
            if (end == 0) {
              end = uint32_t(packCounter_ - navSector_);
              break;
            }
        }
        // take is always below left here: buffered + left exceeds 2027, while the pack needs only
        // 2025.
        const size_t take = kContinuationPayload - buffered;
        if (!WriteVideoPack(kContinuation, {{video_.data(), buffered}, {data, take}}, 0, 0))
          return false;
        video_.clear();
        data += take;
        left -= take;
      }
      continue;
    }
    VideoHeader kind = kContinuation;
    if (intraStart) {
      if (!firstNavPending_) {
        // A new VOBU: its NAV pack is the pack just counted, the picture's pack the next.
        vobuStart_ = pts;
        if (!WriteNavPlaceholder()) return false;
        ++packCounter_;
        // The clock is set anew for the picture's pack: one unit of the packet's time base before
        // its pts, plus the offset, in 27 MHz ticks. At 1/25 s a pts of 12 gives (39600 + 25506) x
        // 300 = 19531800. The NAV pack just written keeps the running clock.
        int64_t before =
            packet.pts == kLMediaNoTime ? 0 : LMediaPacketTime(packet, packet.pts - 1, {1, 90000});
        scr_ = uint64_t(before < 0 ? 0 : before) * 300 + uint64_t(kTimeOffset) * 300;
      }
      kind = firstPictureHeader_ ? kFirstIntra : kIntra;
      firstPictureHeader_ = false;
      vobuOpen_ = true;
      intraStart = false;
    }
    // The 9 fixed PES header bytes, plus 11 for two stamps and a flag byte, or 13 with the buffer
    // field.
    const size_t area = kPayloadArea - (kind == kContinuation ? 9 : kind == kFirstIntra ? 22 : 20);
    const size_t take = left < area ? left : area;
    if (!WriteVideoPack(kind, {{data, take}}, pts, dts)) return false;
    data += take;
    left -= take;
  }
  video_.insert(video_.end(), data, data + left);
  return true;
}

bool LMultiplexerMPEG2::WriteSoundPack(size_t payload, bool final) {
  CountPack();
  // The VOBU's first sound pack lies at least one pack after the NAV pack, so 0 can stand for none
  // yet.
  if (soundSync_ == 0) soundSync_ = uint16_t(packCounter_ - navSector_);
  // The frames whose first byte lies in this pack: the stamp is the first one's, the
  // pointer its offset (a frame left whole from the last pack may start at 0).
  size_t starting = 0;
  while (starting < soundStarts_.size() && soundStarts_[starting].offset < payload) ++starting;
  // The header data takes 9, 6 or 0 bytes. ProcessAudio's sizes depend on this: 2034 - 9 - 9 - 4 =
  // 2012 for the first pack and 2034 - 9 - 6 - 4 = 2015 for later ones.
  uint8_t data[9];
  LByteFieldWriter h(data, sizeof data);
  uint8_t flags1 = 0x81, flags2 = 0x80;
  // The pointer counts from 1: a frame at offset 100 gives 101, and 0 means that no frame starts
  // here.
  const uint32_t pointer = starting > 0 ? uint32_t(soundStarts_.front().offset + 1) : 0;
  uint8_t prefix[4] = {kSubStreamAC3, uint8_t(starting), uint8_t(pointer >> 8), uint8_t(pointer)};
  if (starting == 0) {
    // Only the middle or tail of a frame: no time stamp, no access unit.
    flags2 = 0x00;
  } else if (firstSoundPack_ && !final) {
    flags1 = 0x80;
    flags2 = 0x81;
    h.PESTimeStamp(2, soundStarts_.front().pts);
    h.U8(0x1E);
    h.BE16(0x603A);  // P-STD buffer of 58 x 128 bytes
    h.U8(0xFF);
  } else {
    h.PESTimeStamp(2, soundStarts_.front().pts);
    h.U8(0xFF);
  }
  firstSoundPack_ = false;
  if (!WritePESPack(kPrivateStream1, flags1, flags2, {data, h.GetSize()},
                    {{prefix, sizeof prefix}, {sound_.data(), payload}},
                    final ? kFillPackStuffing : kFillPESStuffing))
    return false;
  sound_.erase(sound_.begin(), sound_.begin() + ptrdiff_t(payload));
  soundStarts_.erase(soundStarts_.begin(), soundStarts_.begin() + ptrdiff_t(starting));
  // Offsets are relative to the front of sound_: once 2015 bytes have left, a start at 2500
  // becomes 485.
  for (SoundStart& start : soundStarts_) start.offset -= payload;
  return true;
}

bool LMultiplexerMPEG2::ProcessAudio(const LMediaPacket& packet) {
  const uint8_t* data = packet.payload.GetData();
  soundStarts_.push_back({sound_.size(), Stamp(packet, packet.pts)});
  sound_.insert(sound_.end(), data, data + packet.payloadSize);
  // The pack with a stamp and its buffer field holds 3 bytes less.
  for (size_t payload = firstSoundPack_ ? 2012 : 2015; sound_.size() > payload; payload = 2015) {
    // A frame whose header would be cut by the pack's end starts the next pack instead:
    // decoders find a frame by its whole header and give it the stamp of the pack where
    // they found it, the next frame's.
    for (const SoundStart& start : soundStarts_)
      if (start.offset > 0 && start.offset < payload && payload - start.offset < kAC3HeaderBytes)
        payload = start.offset;
    // A frame starting at 2010 of 2015 would have only 5 bytes here, so the payload shrinks to
    // 2010 and the next pack begins with that frame, pointer 1.
    if (!WriteSoundPack(payload, false)) return false;
  }
  return true;
}

bool LMultiplexerMPEG2::ProcessSubpicture(const LMediaPacket& packet) {
  // The stamp is the highest video time so far, not the packet's own.
  const int64_t pts = VideoStamp(highest_);
  const uint8_t subStream = kSubStreamSubpicture;
  const uint8_t* data = packet.payload.GetData();
  size_t left = size_t(packet.payloadSize);
  for (bool first = true; left > 0; first = false) {
    // The 9 fixed bytes, 8 of header data and the sub-stream byte leave 2016; without the header
    // data 2024 remain. Nothing is kept for the next packet, so the last pack is filled up.
    const size_t take = left < (first ? 2016u : 2024u) ? left : (first ? 2016u : 2024u);
    uint8_t header[8];
    LByteFieldWriter h(header, sizeof header);
    if (first) {
      h.PESTimeStamp(2, pts);
      h.U8(0x1E);
      h.BE16(0x603A);
    }
    CountPack();
    if (!WritePESPack(kPrivateStream1, 0x81, first ? 0x81 : 0x00, {header, h.GetSize()},
                      {{&subStream, 1}, {data, take}}, kFillPESStuffing))
      return false;
    data += take;
    left -= take;
  }
  return true;
}

bool LMultiplexerMPEG2::CompleteNavPack(int64_t endTime, bool last) {
  uint8_t nav[kNavBytesWritten] = {};
  const bool ntsc = videoTimeBase_.num == 1001;
  const uint32_t timeCode = TimeCode(vobuStartPicture_, ntsc);
  // Offsets count from the byte after the pack header. The first packet runs from 24 over 6 + 980
  // bytes to 1010, the second over 6 + 1018 bytes to 2034, the end of the pack.
  auto at = [&nav](size_t offset) { return LByteFieldWriter(nav + offset, sizeof nav - offset); };
  at(0).Bytes(kSystemHeader, sizeof kSystemHeader);
  {
    LByteFieldWriter w = at(24);
    w.BE32(0x000001BF);
    w.BE16(980);  // PCI
    w.U8(0x00);
    w.BE32(uint32_t(navSector_));  // nv_pck_lbn
  }
  at(43).BE32(uint32_t(vobuStart_));  // vobu_s_ptm
  at(47).BE32(uint32_t(endTime));     // vobu_e_ptm
  at(55).BE32(timeCode);              // e_eltm
  {
    LByteFieldWriter w = at(1010);
    w.BE32(0x000001BF);
    w.BE16(1018);  // DSI
    w.U8(0x01);
    uint64_t scrBase = navScr_ / 300;
    w.BE32(scrBase > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(scrBase));  // nv_pck_scr
    w.BE32(uint32_t(navSector_));                                     // nv_pck_lbn
    w.BE32(uint32_t(packCounter_ - navSector_));                      // vobu_ea
    for (uint32_t end : referenceEnds_) w.BE32(end);
    w.BE16(uint32_t(vobNumber_ ? vobNumber_ : 1));  // vobu_vob_idn
    w.U8(0);
    w.U8(1);           // vobu_c_idn
    w.BE32(timeCode);  // c_eltm
  }
  at(1061).BE32(51012);  // VOB_V_S_PTM
  {
    LByteFieldWriter w = at(1251);
    // The last VOBU has no next one and the first no previous one; kSearchEnd says so. The 42
    // entries of 4 bytes run from 1251 to 1419, where the sound distance follows.
    const uint32_t next = last ? kSearchEnd : 0x80000000u + uint32_t(vobuPacks_ + 1);
    const uint32_t previous =
        previousVobuPacks_ < 0 ? kSearchEnd : 0x80000000u + uint32_t(previousVobuPacks_ + 1);
    for (int i = 0; i < kSearchEntries; ++i)
      w.BE32(i == 0 || i == 19 || i == 20 ? next : i == 41 ? previous : kSearchNone);
  }
  at(1419).BE16(soundSync_);  // A_SYNCA of stream 0
  if (!out_.Patch(navBody_, nav, sizeof nav)) return false;
  // The end time of the file's video is not known yet, so the field stays zero and its position is
  // kept for PatchEndTimes.
  endTimeFields_.push_back(navBody_ + kNavEndTimeField);
  firstNavPending_ = false;
  return true;
}

bool LMultiplexerMPEG2::PatchEndTimes(int64_t endTime) {
  uint8_t field[4];
  LByteFieldWriter(field, sizeof field).BE32(uint32_t(endTime));
  // Each NAV pack of the current file gets the same end time. The list is then emptied, as its
  // positions mean nothing in the next file.
  for (int64_t at : endTimeFields_)
    if (!out_.Patch(at, field, sizeof field)) return false;
  endTimeFields_.clear();
  return true;
}

bool LMultiplexerMPEG2::NextFile() {
  // Without a mask there is no name to go on with: the title stays in one file.
  if (!mask_[0]) return true;
  // The end times are patched before the close, while the positions still refer to the open file.
  // packCounter_ is not reset, so sector numbers run on from part to part.
  if (!PatchEndTimes(VideoStamp(highest_)) || !out_.Close()) return false;
  ++part_;
  LFilePathBuffer name, folder, path, extension, temporary;
  // The same name again would write over the part just finished.
  if (!LFormatVOBFileName(name, mask_, {vobNumber_, part_}) || strcmp(name, fileName_) == 0 ||
      !LUserSettingGetText("Settings", "VOBFolder", "", folder, sizeof folder) || !folder[0] ||
      !LFile::MakeFilePath(path, folder, name) ||
      !LFile::_GetFileExtensionFromPath(extension, path) ||
      !LFile::GetTempFilePath(folder, temporary, extension))
    return out_.Fail();
  // The part is listed before it is opened, so DropParts can still unlink the temporary file if
  // opening fails.
  parts_.push_back({temporary, path});
  if (!output.Open(temporary)) return out_.Fail();
  memcpy(fileName_, name, sizeof name);
  out_.Restart();
  return !out_.IsFailed();
}

bool LMultiplexerMPEG2::CommitParts() {
  for (size_t i = 0; i < parts_.size(); ++i) {
    // If the second of three renames fails, the first part stays under its final name and the
    // temporary files of the other two are removed.
    if (rename(parts_[i].temporary.c_str(), parts_[i].target.c_str()) != 0) {
      parts_.erase(parts_.begin(), parts_.begin() + ptrdiff_t(i));
      DropParts();
      return false;
    }
  }
  parts_.clear();
  return true;
}

void LMultiplexerMPEG2::DropParts() {
  for (const Part& part : parts_) unlink(part.temporary.c_str());
  parts_.clear();
}

void LMultiplexerMPEG2::Abandon() {
  if (finished_) return;
  // From here on WritePacket refuses packets and Finish returns false without writing anything.
  finished_ = true;
  finishResult_ = false;
  out_.Close();
  DropParts();
}

bool LMultiplexerMPEG2::Finish() {
  if (finished_) return finishResult_;
  finished_ = true;
  if (started_ && !out_.IsFailed()) {
    // One pack is enough, because ProcessAudio leaves no more than one pack's payload behind.
    if (!sound_.empty()) WriteSoundPack(sound_.size(), true);
    if (videoSeen_) {
      static const uint8_t kSequenceEnd[4] = {0x00, 0x00, 0x01, 0xB7};
      video_.insert(video_.end(), kSequenceEnd, kSequenceEnd + 4);
      // With the end code at most 2027 + 4 = 2031 bytes wait: a full pack of 2025 and 6 bytes for
      // another.
      if (video_.size() > 2024) {
        CountPack();
        WriteVideoPack(kContinuation, {{video_.data(), kContinuationPayload}}, 0, 0);
        video_.erase(video_.begin(), video_.begin() + kContinuationPayload);
      }
      if (!video_.empty()) {
        CountPack();
        // From 2020 bytes on less than 6 bytes of room remain, and zeros after the end code fill
        // them. At 2019 the room is exactly an empty padding packet.
        WritePESPack(kStreamVideo, 0x81, 0x00, {nullptr, 0}, {{video_.data(), video_.size()}},
                     video_.size() > 2019 ? kFillZeros : kFillPESStuffing);
        video_.clear();
      }
    }
    // The end lies one unit of the video time base past the highest stamp.
    const int64_t end = VideoStamp(highest_ + 1);
    if (CompleteNavPack(end, true)) PatchEndTimes(end);
  }
  // Parts get their final names only if the last file closes successfully; otherwise DropParts
  // removes them. After a complete commit the list is empty and DropParts does nothing.
  finishResult_ = out_.Close() && CommitParts();
  DropParts();
  return finishResult_;
}
