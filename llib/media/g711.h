// The G.711 companders (A-law and mu-law bytes) on engine samples: decoding
// gives the reference decoders' 16-bit value times 16; encoding uses G.711's
// decision levels for positive values and their mirror image for negative ones.
// Per sample, without tables.
#pragma once

#include <bit>
#include <cstdint>

namespace lg711 {

inline uint32_t Magnitude(int x) { return x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x); }

inline int DecodeALaw(uint8_t code) {
  unsigned b = code ^ 0x55u;
  unsigned segment = (b >> 4) & 7;
  int mantissa = static_cast<int>(b & 15);
  int magnitude = segment == 0 ? mantissa * 256 + 128 : (mantissa * 256 + 4224) << (segment - 1);
  return (code & 0x80) ? magnitude : -magnitude;
}

inline uint8_t EncodeALaw(int x) {
  uint32_t magnitude = Magnitude(x);
  // Segment s starts at 4096 * 2^(s-1); the first two segments step by 256.
  int width = std::bit_width(magnitude);
  unsigned segment = width <= 12 ? 0 : width >= 19 ? 7 : static_cast<unsigned>(width - 12);
  uint32_t base = segment == 0 ? 0 : 4096u << (segment - 1);
  unsigned shift = segment <= 1 ? 8 : segment + 7;
  uint32_t mantissa = (magnitude - base) >> shift;
  if (mantissa > 15) mantissa = 15;
  unsigned code = segment * 16 + mantissa + (x >= 0 ? 128 : 0);
  return static_cast<uint8_t>(code ^ 0x55u);
}

inline int DecodeMuLaw(uint8_t code) {
  unsigned u = static_cast<uint8_t>(~code);
  unsigned segment = (u >> 4) & 7;
  int mantissa = static_cast<int>(u & 15);
  int magnitude = (mantissa << (segment + 7)) + 2112 * ((1 << segment) - 1);
  return (u & 0x80) ? -magnitude : magnitude;
}

inline uint8_t EncodeMuLaw(int x) {
  // With the bias of 2112 (132 on the 16-bit scale) every segment s spans
  // [2^(s+11), 2^(s+12)) and its mantissa is bits s+7 to s+10, so the first
  // segment rounds to the nearest of its levels as the others do.
  uint64_t biased = uint64_t(Magnitude(x)) + 2112;
  int width = std::bit_width(biased);
  unsigned segment = width <= 12 ? 0 : width >= 19 ? 7 : static_cast<unsigned>(width - 12);
  uint64_t mantissa = (biased >> (segment + 7)) - 16;
  if (mantissa > 15) mantissa = 15;
  unsigned code = segment * 16 + static_cast<unsigned>(mantissa) + (x < 0 ? 128 : 0);
  return static_cast<uint8_t>(~code);
}

}  // namespace lg711

// One stored A-law byte.
struct LSFALAW {
  uint8_t code;
  int Get() const { return lg711::DecodeALaw(code); }
  void Set(int x) { code = lg711::EncodeALaw(x); }
};

// One stored mu-law byte.
struct LSFULAW {
  uint8_t code;
  int Get() const { return lg711::DecodeMuLaw(code); }
  void Set(int x) { code = lg711::EncodeMuLaw(x); }
};
