#include "llib/media/convert_to_planar.h"

#include <cstdint>
#include <cstring>

bool LConvertToPlanar(void* samples, void* scratch, size_t byteCount, size_t sampleCount) {
  uint32_t* out = static_cast<uint32_t*>(samples);
  const uint32_t* copy = static_cast<const uint32_t*>(scratch);
  memcpy(scratch, samples, byteCount);
  size_t half = sampleCount / 2;
  // Ascending, so a sample still to be read is never overwritten.
  for (size_t i = 0; i < half; ++i) out[i] = out[2 * i];
  for (size_t j = 0; j < half; ++j) out[half + j] = copy[2 * j + 1];
  return true;
}
