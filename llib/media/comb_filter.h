// A feedback comb filter with a one-pole low-pass in its loop (damping), as the reverb's
// parallel stage uses it; single precision with denormals flushed.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/flush_denormal.h"

class CombFilter {
public:
  // A delay of at least one value; false when the buffer cannot be had (then of one).
  bool Init(int32_t size);
  // Zeroes the delay, not the filter store.
  void ClearBuffer();

  float Compute(float x) {
    const float out = LFlushDenormal(buffer[index]);
    store = LFlushDenormal(store * damp1 + out * damp2);
    buffer[index] = x + store * feedback;
    if (++index >= size) index = 0;
    return out;
  }

  float feedback = 0, store = 0, damp1 = 0, damp2 = 0;
  int32_t GetSize() const { return size; }

private:
  int32_t size = 0;
  int32_t index = 0;
  std::unique_ptr<float[]> buffer;
};
