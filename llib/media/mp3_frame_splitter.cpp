#include "llib/media/mp3_frame_splitter.h"

#include <cstring>

namespace {

constexpr int kBitratesMPEG1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                    112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kBitratesMPEG2[16] = {0,  8,  16, 24,  32,  40,  48,  56,
                                    64, 80, 96, 112, 128, 144, 160, 0};
constexpr int kRatesMPEG1[3] = {44100, 48000, 32000};

}  // namespace

bool LParseMP3FrameHeader(const uint8_t* h, LMP3FrameHeader& out) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  const int version = (h[1] >> 3) & 3;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
  const int layer = (h[1] >> 1) & 3;    // 1 layer III
  const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
  if (version == 1 || layer != 1 || rateIndex == 3) return false;
  const bool mpeg1 = version == 3;
  const int bitrate = (mpeg1 ? kBitratesMPEG1 : kBitratesMPEG2)[bitrateIndex];
  if (bitrate == 0) return false;
  out.sampleRate = kRatesMPEG1[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  out.samples = mpeg1 ? 1152 : 576;
  out.bytes = (mpeg1 ? 144000 : 72000) * bitrate / out.sampleRate + padding;
  out.channels = (h[3] >> 6) == 3 ? 1 : 2;
  return true;
}

void LMP3FrameSplitter::Append(const uint8_t* data, size_t size) {
  // What was taken goes before the buffer grows.
  if (at_ > 0) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + ptrdiff_t(at_));
    at_ = 0;
  }
  bytes_.insert(bytes_.end(), data, data + size);
}

bool LMP3FrameSplitter::IsTagFrame(const uint8_t* frame, const LMP3FrameHeader& h) const {
  const bool mpeg1 = h.samples == 1152;
  const bool crc = (frame[1] & 1) == 0;
  const int sideInfo = mpeg1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
  const int at = 4 + (crc ? 2 : 0) + sideInfo;
  if (at + 4 <= h.bytes &&
      (std::memcmp(frame + at, "Xing", 4) == 0 || std::memcmp(frame + at, "Info", 4) == 0))
    return true;
  // LAME writing to memory leaves the tag's place empty: a header and zeros.
  for (int i = 4; i < h.bytes; ++i)
    if (frame[i] != 0) return false;
  return true;
}

bool LMP3FrameSplitter::Next(std::vector<uint8_t>& frame, LMP3FrameHeader& header) {
  while (at_ + 4 <= bytes_.size()) {
    if (!LParseMP3FrameHeader(bytes_.data() + at_, header)) {
      ++at_;
      continue;
    }
    if (at_ + size_t(header.bytes) > bytes_.size()) return false;
    const uint8_t* start = bytes_.data() + at_;
    at_ += size_t(header.bytes);
    if (first_) {
      first_ = false;
      if (IsTagFrame(start, header)) continue;
    }
    frame.assign(start, start + header.bytes);
    return true;
  }
  return false;
}
