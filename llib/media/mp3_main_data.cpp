#include "llib/media/mp3_main_data.h"

#include <algorithm>
#include <cstring>

#include "llib/media/mp3_read_file.h"

bool LMP3MainData::Load(LMP3ReadFile& file, int mainDataBegin, int length) {
  if (mainDataBegin >= kKeptBytes + 1 || length >= kFrameBytes || length < 0 || mainDataBegin < 0) return false;
  const int kept = std::min<int>(mainDataBegin, count);
  std::memmove(bytes, bytes + count - kept, size_t(kept));
  const int read = int(file.ReadData(bytes + kept, size_t(length)));
  count = int16_t(kept + read);
  return read == length && kept >= mainDataBegin;
}

LMP3MainDataBits::LMP3MainDataBits(const LMP3MainData& data, int startBit, int endBit)
    : bytes_(data.bytes), position_(std::max(startBit, 0)), end_(std::clamp(endBit, 0, data.count * 8)) {}

uint32_t LMP3MainDataBits::GetBits(int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    int bit = 0;
    if (position_ < end_) {
      bit = (bytes_[position_ >> 3] >> (7 - (position_ & 7))) & 1;
      ++position_;
    } else {
      overran_ = true;
    }
    value = value << 1 | uint32_t(bit);
  }
  return value;
}
