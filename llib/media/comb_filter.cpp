/*
 * Allocates and zeroes the delay buffer that Compute cycles through.
 */
#include "llib/media/comb_filter.h"

#include <algorithm>
#include <new>

bool CombFilter::Init(int32_t length) {
  size = std::max<int32_t>(length, 1);
  buffer.reset(new (std::nothrow) float[size_t(size)]);
  const bool had = buffer != nullptr;
  // Compute reads buffer[index] unchecked, so even a failed Init must leave one value.
  if (!had) {
    size = 1;
    buffer.reset(new float[1]);
  }
  ClearBuffer();
  return had;
}

void CombFilter::ClearBuffer() {
  std::fill(buffer.get(), buffer.get() + size, 0.0f);
  index = 0;
}
