// A Schroeder all-pass filter, as the reverb's series stage uses it; single precision
// with denormals flushed.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/flush_denormal.h"

class APFilter {
public:
  // A delay of at least one value; false when the buffer cannot be had (then of one).
  bool Init(int32_t size, float gain = 0.5f);
  void ClearBuffer();

  float Compute(float x) {
    const float b = LFlushDenormal(buffer[index]);
    buffer[index] = x + b * feedback;
    if (++index >= size) index = 0;
    return b - x;
  }

  float feedback = 0.5f;
  int32_t GetSize() const { return size; }

private:
  std::unique_ptr<float[]> buffer;
  int32_t size = 0;
  int32_t index = 0;
};
