/*
 * Slides the reservoir on to the next frame and starts a bit reader at a given bit.
 */
#include "llib/media/mp3_main_data.h"

#include <algorithm>
#include <cstring>

#include "llib/media/mp3_read_file.h"

bool LMP3MainData::Load(LMP3ReadFile& file, int mainDataBegin, int length) {
  if (mainDataBegin >= kKeptBytes + 1 || length >= kFrameBytes || length < 0 || mainDataBegin < 0) return false;
  const int kept = std::min<int>(mainDataBegin, count);
  // The ranges can overlap: with 600 bytes held and 512 wanted, bytes 88 to 599 move to 0.
  std::memmove(bytes, bytes + count - kept, size_t(kept));
  const int read = int(file.ReadData(bytes + kept, size_t(length)));
  count = int16_t(kept + read);
  return read == length && kept >= mainDataBegin;
}

LMP3MainDataBits::LMP3MainDataBits(const LMP3MainData& data, int startBit, int endBit)
    : bytes_(data.bytes), end_(std::clamp(endBit, 0, data.count * 8)) {
  position_ = std::clamp(startBit, 0, end_);
  next_ = position_ >> 3;
  Refill();
  // Dropping up to 7 leading bits leaves at least 25, too few for a 32-bit Peek until the second
  // refill.
  const int within = position_ & 7;
  word_ <<= within;
  held_ -= within;
  Refill();
}
