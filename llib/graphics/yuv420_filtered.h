// Planar 4:2:0 (video range, BT.601) to and from B8G8R8A8 with filtered chroma. Going up,
// each pixel's chroma is interpolated from the 4 x 4 samples around it (bicubic, a = -0.6);
// going down, each sample is the weighted average of the 8 x 8 pixels around it under the
// same kernel at twice its width. Chroma sits centred between its pixels, as the usual
// converters take it. Repeating a block's sample and averaging the block alone leave
// steps at colour edges that an encoder spends bits on and that a render filtered this
// way does not have. Luma and the colour matrix are libyuv's.
#pragma once

#include <cstdint>

// Any size of at least 1 x 1; a negative stride walks rows upwards. False for an empty
// size or when the row buffers cannot be had.
bool LConvertYUV420PToARGBFiltered(const uint8_t* srcY, int strideY, const uint8_t* srcU, int strideU,
                                   const uint8_t* srcV, int strideV, uint8_t* dst, int dstStride, int width,
                                   int height);
bool LConvertARGBToYUV420PFiltered(const uint8_t* src, int srcStride, uint8_t* dstY, int strideY, uint8_t* dstU,
                                   int strideU, uint8_t* dstV, int strideV, int width, int height);

// The row steps of both, as plain C++ and with AVX2, giving the same bytes. Weights are
// in 1/64; sums carry 1/64 per filtered direction.
struct LChromaFilterRows {
  // out[i] = sum of weight[j] x row[j][i], four rows.
  void (*upColumns)(int16_t* out, const uint8_t* const rows[4], const int8_t weight[4], int n);
  // Twice as many samples along the row: t holds n values with two repeated at each end
  // (t[-2] to t[n + 1]); 2n bytes out.
  void (*upRow)(uint8_t* out, const int16_t* t, int n);
  // n sums of eight, from in[2k - 3] to in[2k + 4]; in holds its row with three repeated
  // before it and enough after it.
  void (*downRow)(int16_t* out, const uint8_t* in, int n);
  // out[i] = the eight rows' weighted sum at i, in bytes.
  void (*downColumns)(uint8_t* out, const int16_t* const rows[8], int n);
};

enum LChromaFilterLevel : int { kLChromaFilterScalar = 0, kLChromaFilterAVX2 = 1 };

// Null when this processor cannot run the level.
const LChromaFilterRows* LChromaFilterRowsFor(int level);
const LChromaFilterRows& LChromaFilterRowsBest();
