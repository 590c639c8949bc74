/*
 * Checks the stride and size arithmetic of LImageFormat with tables of widths and a few hand-set
 * strides. The constructor fills in the default strides, so most cases build a format and compare
 * its fields, then use IsValid to see that a stride of 0 means refusal. The large cases sit on
 * either side of the 31-bit stride limit and the 32-bit size limit.
 */
#include "llib/graphics/image_format.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ImageFormat, DefaultStrides) {
  struct Case {
    int32_t pf;
    int32_t width;
    uint32_t stride, strideU, strideV;
  } cases[] = {
      {LPF_B8G8R8, 1, 4, 0, 0}, {LPF_B8G8R8, 5, 16, 0, 0}, {LPF_B5G6R5, 3, 8, 0, 0},   {LPF_YUYV422, 3, 8, 0, 0},
      {LPF_I4, 9, 8, 0, 0},     {LPF_YUV420P, 7, 7, 4, 4}, {LPF_YUVJ420P, 8, 8, 4, 4}, {LPF_B8G8R8A8, 3, 12, 0, 0},
      {LPF_I8, 5, 8, 0, 0},     {42, 100, 0, 0, 0},        {LPF_NONE, 100, 0, 0, 0},
  };
  // The unknown code 42 and LPF_NONE both end with stride 0, so one comparison covers valid and
  // refused formats alike.
  for (const Case& c : cases) {
    LImageFormat f(c.pf, c.width, 1);
    EXPECT_EQ(f.stride, c.stride) << "format " << c.pf << " width " << c.width;
    EXPECT_EQ(f.strideU, c.strideU) << "format " << c.pf;
    EXPECT_EQ(f.strideV, c.strideV) << "format " << c.pf;
    EXPECT_EQ(f.IsValid(), c.stride != 0) << "format " << c.pf;
  }
}

TEST(ImageFormat, PlanarSizeCountsHalfHeightChromaRows) {
  LImageFormat f(LPF_YUV420P, 7, 5);
  EXPECT_EQ(f.CalculateBufferSize64(), 59u);  // 35 luma + 3 x 4 U + 3 x 4 V
  EXPECT_EQ(f.CalculateBufferSize(), 59u);
  // Five 3-byte pixels pad from 15 to 16 bytes, times 3 rows.
  EXPECT_EQ(LImageFormat(LPF_B8G8R8, 5, 3).CalculateBufferSize(), 48u);
}

// A hostile header's width must not wrap the stride into something small
// that a tiny allocation would then satisfy: 2^27 pixels of 32 bits wrap a
// 32-bit product to 0.
TEST(ImageFormat, StridesAreExactOrRefusedNeverWrapped) {
  struct Case {
    int32_t pf;
    int32_t width;
    uint32_t stride;  // 0: refused
  } cases[] = {
      {LPF_B8G8R8A8, 1 << 27, 1u << 29},
      {LPF_B8G8R8A8, (1 << 27) + 1, (1u << 29) + 4},
      {LPF_B8G8R8A8, (1 << 29) - 1, (1u << 31) - 4},
      {LPF_B8G8R8A8, 1 << 29, 0},  // 2^31 bytes
      {LPF_B8G8R8, 0x55555556, 0},
      {LPF_B8G8R8A8, 0x7FFFFFFF, 0},
      {LPF_I8, 0x7FFFFFFC, 0x7FFFFFFC},
  };
  // 0x55555556 pixels of 3 bytes make 0x100000002 bytes, which 32 bits would cut to 2. The largest
  // accepted 32-bit-pixel row is 2^31 - 4 bytes, the last multiple of 4 within kMaxStride.
  for (const Case& c : cases) {
    LImageFormat f(c.pf, c.width, 1);
    EXPECT_EQ(f.stride, c.stride) << c.width;
    EXPECT_EQ(f.IsValid(), c.stride != 0) << c.width;
  }
}

TEST(ImageFormat, SizesAreFormedIn64Bits) {
  LImageFormat f(LPF_B8G8R8A8, 65536, 16384);  // exactly 2^32 bytes
  EXPECT_EQ(f.CalculateBufferSize64(), uint64_t(1) << 32);
  // One byte count past the 32-bit range reports 0, while the 64-bit call still gives the exact
  // size.
  EXPECT_EQ(f.CalculateBufferSize(), 0u);
  LImageFormat g(LPF_I8, 0x40000000, 8);
  EXPECT_EQ(g.CalculateBufferSize64(), uint64_t(1) << 33);
  EXPECT_EQ(LImageFormat(LPF_B8G8R8A8, 4, -3).CalculateBufferSize64(), 0u);
}

TEST(ImageFormat, ValidityNeedsSizeAndStridesThatHoldARow) {
  EXPECT_FALSE(LImageFormat().IsValid());
  EXPECT_FALSE(LImageFormat(LPF_B8G8R8A8, 0, 4).IsValid());
  EXPECT_FALSE(LImageFormat(LPF_B8G8R8A8, 4, 0).IsValid());
  LImageFormat f(LPF_B8G8R8A8, 10, 2);
  f.stride = 39;  // one byte short of a row
  EXPECT_FALSE(f.IsValid());
  f.stride = 64;  // padding is fine
  EXPECT_TRUE(f.IsValid());
  LImageFormat p(LPF_YUV420P, 10, 2);
  p.strideV = 0;
  EXPECT_FALSE(p.IsValid());
  p.strideV = 4;  // chroma rows hold 5 samples
  EXPECT_FALSE(p.IsValid());
}

}  // namespace
