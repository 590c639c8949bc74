// The whole-row loops under the 32-bit pixel hot paths: the alpha blend of one row over
// another, and the bilinear scaler's column taps and mixes of rows. Each set exists as
// plain C++, the reference, and in SSE2 and AVX2 forms that give the same bytes; the
// best set the processor runs is chosen once, at run time.
#pragma once

#include <cstddef>
#include <cstdint>

struct LBgraRowKernels {
  // n pixels of 4 bytes with alpha in byte 3 (BGRA or RGBA alike), with a the source's
  // alpha: each colour byte becomes (d x (255 - a) + s x a) / 255, the alpha
  // min(255, d + a). The two rows do not overlap.
  void (*blend)(uint8_t* destination, const uint8_t* source, size_t n);
  // blend with the source's alpha a first taken through a mask byte m a pixel: scaled,
  // int(float(m) / 255 x a) (float arithmetic); else a, or 0 where m is 0. The source
  // stays as it is.
  void (*blendMasked)(uint8_t* destination, const uint8_t* source, const uint8_t* mask, size_t n,
                      bool scaled);
  // count bytes, each LScaleBiMix(a, b, weight) with weight 0 to 255; out may be a or b.
  void (*mixRows)(uint8_t* out, const uint8_t* a, const uint8_t* b, int weight, size_t count);
  // count pixels: pixel x mixes source pixels index[x] and index[x] + 1 byte by byte
  // with weight[x], 0 (the first) to 256 (the second), as LScaleBiMix does.
  void (*scaleRow)(uint32_t* destination, const uint32_t* source, const int32_t* index,
                   const uint16_t* weight, size_t count);
  // Two source rows scaled as scaleRow does, then mixed as mixRows does with rowWeight,
  // in one pass.
  void (*scaleMixRows)(uint32_t* destination, const uint32_t* first, const uint32_t* second,
                       int rowWeight, const int32_t* index, const uint16_t* weight, size_t count);
};

enum LBgraRowLevel : int { kLBgraRowsScalar = 0, kLBgraRowsSSE2 = 1, kLBgraRowsAVX2 = 2 };

// The set of one level; null when this processor cannot run it.
const LBgraRowKernels* LBgraRowKernelsFor(int level);
// The fastest set this processor runs.
const LBgraRowKernels& LBgraRowKernelsBest();
