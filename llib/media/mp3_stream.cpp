/*
 * Finds the frames of an MP3 stream and works out how many there are. Both Open calls end in
 * Opened, which reads the first header and a tag through DecodeInitialHeader, settles the frame
 * count and sizes the frame cache for a variable bit rate. The file position is shared state:
 * DecodeHeader searches from it, SkipFrame moves it on together with frameIndex_, and MoveToFrame
 * sets both before it walks. Frames passed on the way go to FrameFound, which records offsets and
 * refines an estimated count.
 */
#include "llib/media/mp3_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/media/sound_source.h"

namespace {

constexpr int kMeasuredFrames = 50;
constexpr int kHeaderTries = 11;
constexpr int kCheckedFramesAtOpen = 23;

uint32_t BE32(const unsigned char* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// Samples per frame divided by 8: 1152 / 8 = 144 for version 0, 576 / 8 = 72 otherwise. Times bit
// rate over sample rate, this is the frame length in bytes.
int BytesPerBitRate(const LMP3Header& h) { return h.version == 0 ? 144 : 72; }

}  // namespace

unsigned char LMP3Stream::Open(const char* path, bool scan, bool trim) {
  trim_ = trim;
  if (!file_.OpenData(path)) return kLSoundErrorUnreadable;
  return Opened(scan);
}

unsigned char LMP3Stream::Open(const char* path, bool scan, bool trim, int64_t start, int64_t length) {
  trim_ = trim;
  if (!file_.OpenData(path, start, length)) return kLSoundErrorUnreadable;
  return Opened(scan);
}

unsigned char LMP3Stream::Opened(bool scan) {
  if (!DecodeInitialHeader()) return kLSoundErrorBadFormat;
  const int64_t length = file_.dataEnd - file_.dataStart;
  if (!variableBitRate_) {
    double exact = double(first_.bitRate) * BytesPerBitRate(first_) / first_.GetSampleRate();
    // At 128 kbit/s and 44100 Hz a frame is 417.96 bytes: 417 without padding. Once a padded frame
    // was seen, lengths mix 417 and 418 and the exact mean is the divisor.
    averageFrameLength_ = paddingSeen_ ? exact : std::floor(exact);
    frameCount_ = length > 0 ? int64_t(std::llround(double(length) / averageFrameLength_)) : -1;
  }
  nextRefinement_ = frameCount_ / kMeasuredFrames;
  if (variableBitRate_) {
    // A tag's count may be anything: the table is never larger than the frames the data
    // could hold, and grows when the count was low.
    LMP3Header shortest = first_;
    // Index 1 is the table's lowest bit rate. In MPEG-1 at 44100 Hz it makes 104-byte frames, so
    // length / 104 + 1 bounds what the data can hold.
    shortest.bitRate = LMP3Header::BitRateTable[first_.version == 0 ? 0 : 1][1] * 1000;
    shortest.padding = 0;
    int64_t holdable = std::max<int64_t>(length, 0) / shortest.GetFrameLength() + 1;
    int64_t frames = std::max<int64_t>(frameCount_ - framesSkippedAtStart_, 0);
    // An estimate may be low, so it gets room for twice as many frames.
    if (!countFromTag_) frames *= 2;
    frameCache_.Init(std::min(frames, holdable) * GetSamplesPerFrame(), GetSamplesPerFrame());
    if (scan) {
      MoveToFrame(0);
      while (SkipFrame()) {
      }
    }
  }
  // Short files end before their estimate: reading the first frames corrects it.
  MoveToFrame(0);
  for (int i = 0; i < kCheckedFramesAtOpen && frameIndex_ < frameCount_; ++i)
    if (!SkipFrame()) break;
  MoveToFrame(0);
  return kLSoundErrorNone;
}

bool LMP3Stream::DecodeInitialHeader() {
  const int64_t searchFrom = file_.dataStart;
  file_.SetPosition(searchFrom);
  if (!first_.ReadHeader(file_, true)) return false;
  const int64_t firstOffset = searchFrom + first_.skipped;
  const int64_t frameEnd = firstOffset + first_.GetFrameLength();
  bitRateKbps_ = int16_t(first_.bitRate / 1000);

  unsigned char side[32] = {};
  // With a CRC two bytes fewer are read, which keeps the tag at one distance from the header, 36
  // bytes for MPEG-1 stereo.
  size_t sideBytes = file_.ReadData(side, size_t(first_.GetSideInfoLength() - (first_.HasCRC() ? 2 : 0)));
  bool sideInfoUsed = std::any_of(side, side + sideBytes, [](unsigned char b) { return b != 0; });
  const int64_t tagAt = file_.GetPosition();
  unsigned char tag[4] = {};
  file_.ReadData(tag, 4);

  bool measure = true;
  if (std::memcmp(tag, "Xing", 4) == 0) {
    unsigned char fields[8] = {};
    file_.ReadData(fields, 8);
    // A tag with its optional fields present takes 120 bytes: 4 name, 4 flags, 4 count, 4 size,
    // 100 table, 4 quality. DecodeLameTag compares the text found there before it uses anything.
    file_.lameTagPosition = tagAt + 120;
    if (BE32(fields) & 1) {
      frameCount_ = BE32(fields + 4);
      variableBitRate_ = countFromTag_ = true;
      file_.dataStart = frameEnd;
      measure = false;
    }
    DecodeLameTag();
  } else if (std::memcmp(tag, "VBRI", 4) == 0) {
    unsigned char fields[14] = {};
    file_.ReadData(fields, 14);
    // Version, delay and quality take 2 bytes each and the size 4, so the frame count starts at
    // 10.
    frameCount_ = BE32(fields + 10);
    variableBitRate_ = countFromTag_ = true;
    file_.dataStart = frameEnd;
    file_.SetPosition(frameEnd);
    return true;
  } else if (std::memcmp(tag, "Info", 4) == 0) {
    // The count in this tag is not read: the measure below gives the length, and just the LAME
    // fields are taken.
    file_.lameTagPosition = tagAt + 120;
    DecodeLameTag();
  }

  if (measure) {
    // A frame whose side information is all zeros carries a tag, not sound.
    file_.dataStart = sideInfoUsed ? firstOffset : frameEnd;
    int found = 0;
    int64_t sum = 0;
    int previousRate = 0;
    bool ratesDiffer = false;
    for (int64_t at = frameEnd; found < kMeasuredFrames;) {
      file_.SetPosition(at);
      LMP3Header h;
      if (!h.ReadHeader(file_) || !h.Matches(first_)) break;
      ++found;
      sum += h.bitRate;
      // The first frames of a constant-bit-rate encoder may differ.
      if (found >= 5 && h.bitRate != previousRate) ratesDiffer = true;
      if (h.padding) paddingSeen_ = true;
      previousRate = h.bitRate;
      at += h.skipped + h.GetFrameLength();
    }
    if (found == 0) return false;
    if (ratesDiffer && !variableBitRate_) {
      variableBitRate_ = true;
      paddingSeen_ = false;
      first_.bitRate = int32_t(sum / found);
      averageFrameLength_ = double(first_.bitRate) * BytesPerBitRate(first_) / first_.GetSampleRate();
      int64_t length = file_.dataEnd - file_.dataStart;
      frameCount_ = length > 0 ? int64_t(double(length) / averageFrameLength_) : -1;
    }
  }
  file_.SetPosition(file_.dataStart);
  return true;
}

void LMP3Stream::DecodeLameTag() {
  if (file_.lameTagPosition < 120) return;
  unsigned char b[25] = {};
  file_.SetPosition(file_.lameTagPosition - 1);
  if (file_.ReadData(b, sizeof b) != sizeof b || std::memcmp(b + 1, "LAME", 4) != 0) return;
  if (b[0] == '9') highQuality_ = false;
  if (b[0] == ':') highQuality_ = true;
  if (b[21] >= 1 && b[21] <= 254) bitRateKbps_ = b[21];
  // Two 12-bit values share three bytes. A delay of 576 is 0x240: b[22] holds 0x24 and the upper
  // half of b[23] holds 0.
  encoderDelay_ = (b[22] << 4) | (b[23] >> 4);
  endPadding_ = ((b[23] & 15) << 8) | b[24];
}

bool LMP3Stream::DecodeHeader() {
  for (int tries = 0; tries < kHeaderTries; ++tries) {
    const int64_t at = file_.GetPosition();
    LMP3Header h;
    if (!h.ReadHeader(file_)) return false;
    if (!h.Matches(first_)) continue;  // searched on from behind this header
    current_ = h;
    frameOffset_ = at + h.skipped;
    nextFrameOffset_ = frameOffset_ + h.GetFrameLength();
    return true;
  }
  return false;
}

bool LMP3Stream::SkipFrame() {
  // A frame cut by the data end cannot be decoded: the stream ends before it.
  if (!DecodeHeader() || nextFrameOffset_ > file_.dataEnd) {
    DataEnded();
    return false;
  }
  // Comes before the increment, so the offset is recorded under this frame's own index.
  FrameFound();
  file_.SetPosition(nextFrameOffset_);
  ++frameIndex_;
  return true;
}

void LMP3Stream::FrameFound() {
  if (!variableBitRate_) return;
  // The cache is called first, so the offset is recorded even when a tag gave the count.
  if (!frameCache_.FrameFound(frameIndex_, frameOffset_) || countFromTag_ || frameIndex_ < nextRefinement_)
    return;
  const int64_t done = frameIndex_ + framesSkippedAtStart_ + 1;
  averageFrameLength_ = double(nextFrameOffset_ - file_.dataStart) / double(done);
  const int64_t left = file_.dataEnd - nextFrameOffset_;
  int64_t remaining = averageFrameLength_ > 0 ? int64_t(double(left) / averageFrameLength_) : 0;
  if (left > 0) remaining = std::max<int64_t>(remaining, 1);
  // With 100 frames done in 40000 bytes and 20000 left, the average is 400, 50 remain and the
  // count becomes 150. With nothing left the count is exactly the frames done.
  frameCount_ = done + remaining;
  nextRefinement_ = frameIndex_ + remaining / kMeasuredFrames;
}

void LMP3Stream::GetNearestPreviousFrame(int64_t frame, LMP3FramePosition& found) const {
  // Set before the cache is asked, because the cache's return value is not looked at.
  found = LMP3FramePosition{0, file_.dataStart};
  if (frame <= 0) return;
  if (variableBitRate_) {
    frameCache_.GetNearestPreviousFrame(frame, found);
    return;
  }
  // One byte early: the sync search finds the header even when the estimate is late.
  int64_t offset = file_.dataStart + int64_t(double(frame) * averageFrameLength_);
  found = LMP3FramePosition{frame, offset > 0 ? offset - 1 : 0};
}

bool LMP3Stream::MoveToFrame(int64_t frame) {
  LMP3FramePosition start;
  GetNearestPreviousFrame(std::max<int64_t>(frame, 0), start);
  file_.SetPosition(start.offset);
  frameIndex_ = start.frame;
  while (frameIndex_ < frame)
    if (!SkipFrame()) return false;
  const int64_t here = file_.GetPosition();
  if (!DecodeHeader() || nextFrameOffset_ > file_.dataEnd) {
    DataEnded();
    return false;
  }
  // DecodeHeader left the file behind the target's header. Going back lets the caller's next
  // search find that same frame.
  file_.SetPosition(here);
  return true;
}

int64_t LMP3Stream::GetDecodedLength() const {
  return std::max<int64_t>(frameCount_ - framesSkippedAtStart_, 0) * GetSamplesPerFrame();
}

int64_t LMP3Stream::GetEndSample() const {
  // For example 78 frames of 1152 samples give 89856; a delay of 576 and a padding of 1080 leave
  // 88200.
  return std::max<int64_t>(GetDecodedLength() - (trim_ ? encoderDelay_ + endPadding_ : 0), 0);
}
