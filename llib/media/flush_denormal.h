// A float whose exponent bits are all zero (zero or denormal) becomes 0: a decaying tail
// stays on the fast path without relying on the processor's flush-to-zero modes.
#pragma once

#include <bit>
#include <cstdint>

inline float LFlushDenormal(float v) {
  return (std::bit_cast<uint32_t>(v) & 0x7F800000u) == 0 ? 0.0f : v;
}
