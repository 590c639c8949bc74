/*
 * Cuts one video stream and an optional sound stream into RIFF chunks and indexes them as they go,
 * in two forms at once until the older one reaches its limit. Init writes zeros where the header
 * will go; WritePacket opens a new RIFF part when a limit is passed, then hands the payload on to
 * be cut into chunks; Finish flushes what is pending and patches the header and the sizes. Streams
 * have to be added before Init, because the header's length depends on the sound format. Init,
 * WritePacket and Finish take lock_; the private methods expect it to be held.
 */
#include "llib/media/multiplexer_avi.h"

#include <cstring>

#include "llib/media/avi_format_probe.h"
#include "llib/media/byte_field_writer.h"
#include "llib/media/frame_rate_timebase.h"

namespace {

// A fixed number of slots makes the header's length known before any data is written. The literals
// 16256, 32390, 16148 and 16126 below include these 16024 bytes and must change along with them.
constexpr int kSuperIndexEntries = 1000;
constexpr uint32_t kSuperIndexChunkSize = 24 + 16 * kSuperIndexEntries;  // 16024
// The two index forms mark pictures in opposite ways: a standard entry flags those that are not
// key frames, in the top bit of its size, a legacy entry those that are.
constexpr uint32_t kNotKeyFrame = 0x80000000u;
constexpr uint32_t kLegacyKeyFrame = 0x10;
constexpr uint16_t kWaveTagMP3 = 0x0055;
constexpr int64_t k32Bits = 0xFFFFFFFFll;

const char* const kChunkIds[2] = {"00dc", "01wb"};
const char* const kStandardIndexIds[2] = {"ix00", "ix01"};

// Holds large values at 0xFFFFFFFF instead of letting them wrap to small ones. Negative values are
// not caught, so WriteHeader clamps the sound length to 0 first.
uint32_t Cap32(int64_t value) { return value > k32Bits ? 0xFFFFFFFFu : uint32_t(value); }

}  // namespace

LMultiplexerAVI::LMultiplexerAVI(LOutputStreamFileNotify& stream, const Limits& limits)
    : LMultiplexer(stream), out_(stream), limits_(limits) {}

LMultiplexerAVI::~LMultiplexerAVI() { Finish(); }

// Reads a little-endian field of the stored format by byte offset, 0 if it lies past the end. An
// MP3 format of just 18 bytes thus yields 0 for nBlockSize at offset 24, which turns the block
// cutting off.
uint16_t LMultiplexerAVI::SoundField16(size_t at) const {
  return at + 2 <= soundFormat_.size() ? uint16_t(soundFormat_[at] | soundFormat_[at + 1] << 8) : 0;
}

uint32_t LMultiplexerAVI::SoundField32(size_t at) const {
  return uint32_t(SoundField16(at)) | uint32_t(SoundField16(at + 2)) << 16;
}

int LMultiplexerAVI::AddVideoStream(const BitmapInfoHeader& header, double frameRate) {
  // The negated comparison refuses NaN along with the low rates.
  if (hasVideo_ || initialised_ || !(frameRate >= 0.01)) return -1;
  int64_t duration = LConvertFPSto100ns(frameRate);
  if (duration <= 0) return -1;
  video_ = header;
  videoTimeBase_ = LConvertFPStoTimebase(frameRate);
  frameDuration100ns_ = duration;
  hasVideo_ = true;
  return kStreamVideo;
}

int LMultiplexerAVI::AddSoundStream(const uint8_t* waveFormat, size_t size) {
  if (hasSound_ || initialised_ || !waveFormat || size < 18) return -1;
  // Bytes 16 and 17 are cbSize, the count of bytes behind the 18 fixed ones: a cbSize of 12 asks
  // for 30. What the caller passes beyond that is dropped, so HeaderSize and the strf chunk agree
  // on the length.
  size_t total = 18 + size_t(waveFormat[16] | waveFormat[17] << 8);
  if (size < total) return -1;
  soundFormat_.assign(waveFormat, waveFormat + total);
  if (SoundField16(0) == kWaveTagMP3) {
    soundRate_ = SoundField32(8);
    mp3BlockSize_ = SoundField16(24);
    soundBufferSize_ = mp3BlockSize_ + 8;
    mp3Block_.assign(mp3BlockSize_, 0);
  } else {
    soundRate_ = SoundField32(4);
  }
  hasSound_ = true;
  return kStreamSound;
}

std::vector<uint8_t> LMultiplexerAVI::MakeMP3WaveFormat(int channels, int sampleRate, int bitrate) {
  std::vector<uint8_t> format(30);
  LByteFieldWriter w(format.data(), format.size());
  w.LE16(kWaveTagMP3);
  w.LE16(uint32_t(channels));
  w.LE32(uint32_t(sampleRate));
  w.LE32(uint32_t(bitrate * 1000 / 8));
  w.LE16(1);   // nBlockAlign
  w.LE16(0);   // wBitsPerSample
  w.LE16(12);  // cbSize
  w.LE16(1);   // wID: MPEGLAYER3_ID_MPEG
  w.LE32(4);   // fdwFlags: no padding bit
  // The fraction is cut off: 128 kbit/s at 44100 Hz gives 18432000 / 44100 = 417.
  w.LE16(sampleRate > 0 ? uint32_t(int64_t(bitrate) * 144000 / sampleRate) : 0);
  w.LE16(1);  // nFramesPerBlock
  w.LE16(0);  // nCodecDelay
  return format;
}

// Must match to the byte what WriteHeader produces. Without sound that is 12 for RIFF, 12 for the
// hdrl list, 64 for avih, 16156 for the video's strl list and 12 for the movi list: 16256. Sound
// adds 16134 and the format's bytes beyond 18, so a 30-byte format makes it 32402.
int64_t LMultiplexerAVI::HeaderSize() const {
  return hasSound_ ? 32390 + int64_t(soundFormat_.size()) - 18 : 16256;
}

bool LMultiplexerAVI::Init() {
  LLockObjectScope scope(lock_);
  if (!hasVideo_ || initialised_ || finished_ || out_.IsFailed()) return false;
  riffStart_ = fileStart_ = out_.GetPosition();
  initialised_ = true;
  return out_.WriteZeros(size_t(HeaderSize()));
}

bool LMultiplexerAVI::WritePacket(const LMediaPacket& packet, int stream) {
  LLockObjectScope scope(lock_);
  if (!initialised_ || finished_ || stopped_ || out_.IsFailed()) return false;
  if (stream != kStreamVideo && !(stream == kStreamSound && hasSound_)) return false;
  if (packet.payloadSize <= 0) return true;

  const int64_t at = out_.GetPosition();
  if (legacyActive_) {
    // The size idx1 would have if written now: 8 bytes of head and 16 per entry. The 32-bit test
    // is there because legacy entries hold their offsets in 32 bits.
    int64_t idx1 = 16 * int64_t(legacy_.size()) + 8;
    if (at + idx1 > limits_.legacyIndexBytes || at + idx1 > k32Bits) {
      // idx1 belongs to the first RIFF, so it has to be out before BeginAVIX measures that RIFF.
      // Standard indexes still open carry on, as their 64-bit base lets entries reach back into an
      // earlier part.
      if (!WriteLegacyIndex() || !BeginAVIX()) return false;
      legacyActive_ = false;
    }
  } else if (at - riffStart_ > limits_.riffBytes) {
    if (!BeginAVIX()) return false;
  }
  return stream == kStreamVideo ? WriteVideo(packet) : WriteSound(packet);
}

// A chunk's number is its time, so a gap in time has to be filled with empty chunks. At 25 fps a
// picture at 160 ms has slot 4; with two chunks written, two empty ones go first. A picture whose
// slot has already passed simply takes the next chunk.
bool LMultiplexerAVI::WriteVideo(const LMediaPacket& packet) {
  int64_t pts = LMediaPacketTime(packet, packet.pts, videoTimeBase_);
  int64_t dts = LMediaPacketTime(packet, packet.dts, videoTimeBase_);
  int64_t slot = pts;
  if (dts != kLMediaNoTime) {
    // The first packet with both times fixes the delay: pts 0 and dts -2 make it 2, and a later
    // dts of 4 then means slot 6. Taking pts instead would open gaps, since a P picture is stored
    // ahead of the B pictures shown before it.
    if (!delayKnown_ && pts != kLMediaNoTime) {
      delayKnown_ = true;
      reorderDelay_ = pts - dts;
    }
    slot = dts + reorderDelay_;
  }
  while (slot != kLMediaNoTime && slot > videoChunks_)
    if (!WriteChunk(kStreamVideo, nullptr, 0, false)) return false;
  return WriteChunk(kStreamVideo, packet.payload.GetData(), uint32_t(packet.payloadSize),
                    (packet.flags & kLMediaPacketKeyFrame) != 0);
}

bool LMultiplexerAVI::WriteSound(const LMediaPacket& packet) {
  uint32_t samplesPerSecond = SoundField32(4);
  if (packet.pts != kLMediaNoTime && samplesPerSecond > 0) {
    soundPosition_ = LMediaPacketTime(packet, packet.pts, {1, int32_t(samplesPerSecond)});
    soundSinceIndex_ = true;
  }
  const uint8_t* data = packet.payload.GetData();
  size_t left = size_t(packet.payloadSize);
  if (mp3BlockSize_ == 0) return WriteChunk(kStreamSound, data, uint32_t(left), true);

  // MP3 frames vary by a padding byte; the stream's chunks are all nBlockSize long.
  if (mp3Fill_ > 0) {
    size_t take = mp3BlockSize_ - mp3Fill_ < left ? mp3BlockSize_ - mp3Fill_ : left;
    memcpy(mp3Block_.data() + mp3Fill_, data, take);
    mp3Fill_ += take;
    data += take;
    left -= take;
    if (mp3Fill_ == mp3BlockSize_) {
      mp3Fill_ = 0;
      if (!WriteChunk(kStreamSound, mp3Block_.data(), mp3BlockSize_, true)) return false;
    }
  }
  for (; left >= mp3BlockSize_; data += mp3BlockSize_, left -= mp3BlockSize_)
    if (!WriteChunk(kStreamSound, data, mp3BlockSize_, true)) return false;
  if (left > 0) memcpy(mp3Block_.data(), data, left);
  // When a packet was too small to complete the pending block, left is 0 here and mp3Fill_ must
  // keep its count.
  if (left > 0) mp3Fill_ = left;
  return true;
}

bool LMultiplexerAVI::WriteChunk(int stream, const uint8_t* data, uint32_t size, bool key) {
  // Comes before the head is built, since this call may write standard indexes itself and records
  // the position at which the chunk must then start.
  if (!AddIndexEntry(stream, size, key)) return false;
  uint8_t head[8];
  LByteFieldWriter w(head, sizeof head);
  w.Text(kChunkIds[stream]);
  w.LE32(size);
  const uint8_t pad = 0;
  if (!out_.Write(head, sizeof head) || !out_.Write(data, size) ||
      ((size & 1) && !out_.Write(&pad, 1)))
    return false;
  uint32_t needed = size + (size & 1) + 8;
  if (stream == kStreamVideo) {
    ++videoChunks_;
    if (needed > videoBufferSize_) videoBufferSize_ = needed;
  } else {
    soundBytes_ += size;
    if (needed > soundBufferSize_) soundBufferSize_ = needed;
  }
  return true;
}

bool LMultiplexerAVI::AddIndexEntry(int stream, uint32_t size, bool key) {
  StreamIndex& index = indexes_[stream];
  // Entries hold 32-bit distances from baseOffset, so an index is closed when it is full or when
  // the next chunk's data would lie too far from its base. Both streams' indexes are closed
  // together.
  if (int(index.entries.size()) >= limits_.standardIndexEntries ||
      (!index.entries.empty() && out_.GetPosition() + 8 - index.baseOffset > k32Bits)) {
    if (!CompleteCurrentIndices()) return false;
  }
  // Closing the indexes can succeed and still use up the last super index slot. The chunk is then
  // refused, as no index could lead to it.
  if (stopped_) return false;
  const int64_t at = out_.GetPosition();
  // Standard entries point at the data, 8 bytes past the chunk's start, so the first one of an
  // index is 8. Legacy entries point at the start itself.
  if (index.entries.empty()) index.baseOffset = at;
  bool keyFrame = stream == kStreamSound || key;
  index.entries.push_back(
      {uint32_t(at + 8 - index.baseOffset), size | (keyFrame ? 0 : kNotKeyFrame)});
  if (stream == kStreamSound) index.bytes += size;
  if (legacyActive_)
    legacy_.push_back({LAviFourCC(stream == kStreamVideo ? "00dc" : "01wb"),
                       keyFrame ? kLegacyKeyFrame : 0, uint32_t(at), size});
  return true;
}

bool LMultiplexerAVI::CompleteCurrentIndices() {
  if (stopped_) return false;
  for (int stream = kStreamVideo; stream <= (hasSound_ ? kStreamSound : kStreamVideo); ++stream) {
    StreamIndex& index = indexes_[stream];
    uint32_t duration = uint32_t(index.entries.size());
    if (stream == kStreamSound) {
      uint16_t blockAlign = SoundField16(12);
      duration = blockAlign         ? Cap32(index.bytes / blockAlign)
                 : soundSinceIndex_ ? Cap32(soundPosition_)
                                    : 0;
      soundSinceIndex_ = false;
    }
    // An index of nothing would only point a reader at an empty table.
    if (index.entries.empty()) continue;
    uint32_t size = 24 + 8 * uint32_t(index.entries.size());
    std::vector<uint8_t> chunk(8 + size_t(size));
    LByteFieldWriter w(chunk.data(), chunk.size());
    w.Text(kStandardIndexIds[stream]);
    w.LE32(size);
    w.LE16(2);  // wLongsPerEntry
    w.U8(0);    // bIndexSubType
    w.U8(1);    // bIndexType: AVI_INDEX_OF_CHUNKS
    w.LE32(uint32_t(index.entries.size()));
    w.Text(kChunkIds[stream]);
    w.LE64(uint64_t(index.baseOffset));
    w.LE32(0);
    for (const StandardIndexEntry& e : index.entries) {
      w.LE32(e.offset);
      w.LE32(e.size);
    }
    const int64_t at = out_.GetPosition();
    if (!out_.Write(chunk.data(), chunk.size())) return false;
    standardIndexPositions_.push_back(at);
    index.super.push_back({uint64_t(at), size + 8, duration});
    index.entries.clear();
    index.bytes = 0;
    // The loop still goes on to the other stream, so nothing is left open when writing stops and
    // Finish can skip this method. It also bounds the count of slots WriteHeader fills with zeros.
    if (index.super.size() >= size_t(kSuperIndexEntries)) stopped_ = true;
  }
  return true;
}

bool LMultiplexerAVI::WriteLegacyIndex() {
  legacyChunkSize_ = 16 * uint32_t(legacy_.size());
  std::vector<uint8_t> chunk(8 + size_t(legacyChunkSize_));
  LByteFieldWriter w(chunk.data(), chunk.size());
  w.Text("idx1");
  w.LE32(legacyChunkSize_);
  for (const LegacyIndexEntry& e : legacy_) {
    w.LE32(e.id);
    w.LE32(e.flags);
    w.LE32(e.offset);
    w.LE32(e.size);
  }
  legacy_.clear();
  legacy_.shrink_to_fit();
  return out_.Write(chunk.data(), chunk.size());
}

bool LMultiplexerAVI::BeginAVIX() {
  const int64_t at = out_.GetPosition();
  // Notes where the RIFF's size field is and its value, without the 8-byte head; the patching
  // waits for Finish. Entry 0 is the first RIFF, whose size WriteHeader takes from here.
  riffSizes_.push_back({riffStart_ + 4, Cap32(at - riffStart_ - 8)});
  riffStart_ = at;
  uint8_t head[24];
  LByteFieldWriter w(head, sizeof head);
  w.Text("RIFF");
  w.LE32(0);
  w.Text("AVIX");
  w.Text("LIST");
  w.LE32(0);
  w.Text("movi");
  return out_.Write(head, sizeof head);
}

bool LMultiplexerAVI::WriteHeader(bool singleRiff) {
  const int64_t headerSize = HeaderSize();
  const uint32_t firstRiff = riffSizes_.empty() ? 0 : riffSizes_.front().size;
  std::vector<uint8_t> header(static_cast<size_t>(headerSize));
  LByteFieldWriter w(header.data(), header.size());
  auto streamHeader = [&w](const char* type, uint32_t handler, uint32_t scale, uint32_t rate,
                           uint32_t length, uint32_t bufferSize, uint32_t sampleSize) {
    w.Text("strh");
    w.LE32(56);
    w.Text(type);
    w.LE32(handler);
    w.LE32(0);  // dwFlags
    w.LE16(0);  // wPriority
    w.LE16(0);  // wLanguage
    w.LE32(0);  // dwInitialFrames
    w.LE32(scale);
    w.LE32(rate);
    w.LE32(0);  // dwStart
    w.LE32(length);
    w.LE32(bufferSize);
    w.LE32(0);  // dwQuality
    w.LE32(sampleSize);
    w.Fill(0, 8);  // rcFrame
  };
  auto superIndex = [&w, singleRiff](const StreamIndex& index, const char* chunkId) {
    // Same length and contents under either name, so the layout stays fixed; readers skip a JUNK
    // chunk.
    w.Text(singleRiff ? "JUNK" : "indx");
    w.LE32(kSuperIndexChunkSize);
    w.LE16(4);  // wLongsPerEntry
    w.U8(0);    // bIndexSubType
    w.U8(0);    // bIndexType: AVI_INDEX_OF_INDEXES
    w.LE32(uint32_t(index.super.size()));
    w.Text(chunkId);
    w.Fill(0, 12);
    for (const SuperIndexEntry& e : index.super) {
      w.LE64(e.offset);
      w.LE32(e.size);
      w.LE32(e.duration);
    }
    w.Fill(0, 16 * (kSuperIndexEntries - index.super.size()));
  };

  w.Text("RIFF");
  w.LE32(firstRiff);
  w.Text("AVI ");
  w.Text("LIST");
  w.LE32(uint32_t(headerSize - 32));
  w.Text("hdrl");
  w.Text("avih");
  w.LE32(56);
  w.LE32(uint32_t(frameDuration100ns_ / 10));
  w.LE32(0);           // dwMaxBytesPerSec
  w.LE32(2);           // dwPaddingGranularity
  w.LE32(0x00010810);  // dwFlags
  w.LE32(0);           // dwTotalFrames
  w.LE32(0);           // dwInitialFrames
  w.LE32(hasSound_ ? 2 : 1);
  w.LE32(0x100000);  // dwSuggestedBufferSize
  w.LE32(uint32_t(video_.width < 0 ? 0 : video_.width));
  // A negative height stands for a top-down bitmap; avih gets its absolute value, while strf below
  // keeps the sign. Widening first avoids an overflow at the smallest int32_t.
  w.LE32(uint32_t(video_.height < 0 ? -int64_t(video_.height) : video_.height));
  w.Fill(0, 16);

  w.Text("LIST");
  w.LE32(16148);
  w.Text("strl");
  streamHeader("vids", video_.compression, uint32_t(videoTimeBase_.num),
               uint32_t(videoTimeBase_.den), Cap32(videoChunks_), videoBufferSize_, 0);
  w.Text("strf");
  w.LE32(40);
  w.LE32(video_.size);
  w.LE32(uint32_t(video_.width));
  w.LE32(uint32_t(video_.height));
  w.LE16(video_.planes);
  w.LE16(video_.bitCount);
  w.LE32(video_.compression);
  w.LE32(video_.sizeImage);
  w.LE32(uint32_t(video_.xPelsPerMeter));
  w.LE32(uint32_t(video_.yPelsPerMeter));
  w.LE32(video_.clrUsed);
  w.LE32(video_.clrImportant);
  superIndex(indexes_[kStreamVideo], "00dc");

  if (hasSound_) {
    const uint32_t extra = uint32_t(soundFormat_.size() - 18);
    const uint16_t blockAlign = SoundField16(12);
    const uint32_t bytesPerSecond = SoundField32(8);
    uint32_t scale = blockAlign, rate = bytesPerSecond;
    if (scale == 0 || rate == 0) scale = 1, rate = 15;
    int64_t length =
        blockAlign ? soundBytes_ / blockAlign
                   : LRescaleRational(videoChunks_, videoTimeBase_,
                                      {1, int32_t(soundRate_ ? soundRate_ : 1)}, kLRoundNearest);
    w.Text("LIST");
    w.LE32(extra + 16126);
    w.Text("strl");
    streamHeader("auds", 0, scale, rate, Cap32(length < 0 ? 0 : length), soundBufferSize_,
                 blockAlign);
    w.Text("strf");
    w.LE32(uint32_t(soundFormat_.size()));
    w.Bytes(soundFormat_.data(), soundFormat_.size());
    superIndex(indexes_[kStreamSound], "01wb");
  }

  w.Text("LIST");
  // Runs from the form type, 4 bytes before the header's end, up to idx1. For a first RIFF of E
  // bytes firstRiff is E - 8, which leaves E + 4 - headerSize, less idx1 with its head.
  w.LE32(uint32_t(int64_t(firstRiff) + 12 - headerSize - (8 + int64_t(legacyChunkSize_))));
  w.Text("movi");
  // A longer header would overwrite the first movie chunks and a shorter one would leave zeros in
  // front of them.
  if (w.IsOverrun() || int64_t(w.GetSize()) != headerSize) return out_.Fail();
  return out_.Patch(fileStart_, header.data(), header.size());
}

bool LMultiplexerAVI::Finish() {
  LLockObjectScope scope(lock_);
  if (finished_) return finishResult_;
  finished_ = true;
  if (!initialised_) return finishResult_ = !out_.IsFailed();

  // The tail of the last MP3 frame, shorter than a block, is sound too.
  if (mp3Fill_ > 0 && !stopped_)
    WriteChunk(kStreamSound, mp3Block_.data(), uint32_t(mp3Fill_), true);
  mp3Fill_ = 0;
  // Has to precede idx1, because the standard indexes lie inside the movi list and idx1 behind it.
  if (!stopped_) CompleteCurrentIndices();
  const bool singleRiff = legacyActive_;
  if (legacyActive_) WriteLegacyIndex();
  riffSizes_.push_back({riffStart_ + 4, Cap32(out_.GetPosition() - riffStart_ - 8)});
  // A file of one RIFF is read through idx1; its OpenDML indexes become filler.
  if (singleRiff)
    for (int64_t at : standardIndexPositions_) out_.Patch(at, "JUNK", 4);
  WriteHeader(singleRiff);
  // WriteHeader has covered entry 0. In an AVIX part the list's size field lies 12 bytes behind
  // the RIFF's and its value is 12 smaller.
  for (size_t i = 1; i < riffSizes_.size(); ++i) {
    uint8_t sizes[8];
    LByteFieldWriter w(sizes, sizeof sizes);
    w.LE32(riffSizes_[i].size);
    w.LE32(riffSizes_[i].size - 12);
    out_.Patch(riffSizes_[i].position, sizes, 4);
    out_.Patch(riffSizes_[i].position + 12, sizes + 4, 4);
  }
  return finishResult_ = out_.Close();
}
