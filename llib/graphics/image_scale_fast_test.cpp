/*
 * Checks the fast BGRA scaler byte for byte, first its two row routines and then whole pictures.
 * The row tests feed repeatable pseudo-random pixels to DrawLine and DrawLerpLine and compare the
 * result with a plain calculation done one pixel at a time, so whichever vector path the processor
 * selects has to give the same bytes. The picture tests go through ScaleBiB8G8R8A8 and look at
 * properties instead: corners, opaque alpha, row order, refusals and the separate paths for very
 * narrow images.
 */
#include "llib/graphics/image_scale_fast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "llib/graphics/image_test_support.h"

namespace {

LPFB8G8R8A8 Pixel(int b, int g, int r, int a) {
  LPFB8G8R8A8 p;
  p.b = uint8_t(b), p.g = uint8_t(g), p.r = uint8_t(r), p.a = uint8_t(a);
  return p;
}

bool Same(const LPFB8G8R8A8& x, const LPFB8G8R8A8& y) {
  return x.b == y.b && x.g == y.g && x.r == y.r && x.a == y.a;
}

// The row walk as the scaler's description words it: an accumulator from -32767
// that adds ((sw - 1) x 32768) / (dw - 1) per pixel and steps the source while it is
// not negative; each channel is right + (((left - right) x t) >> 7).
std::vector<LPFB8G8R8A8> ReferenceRow(const std::vector<LPFB8G8R8A8>& in, int dw) {
  const int sw = int(in.size());
  std::vector<LPFB8G8R8A8> out(static_cast<size_t>(dw));
  out[0] = in[0];
  out[size_t(dw - 1)] = in[size_t(sw - 1)];
  // A dw of 1 would divide by zero here. From 2 pixels to 3 the step is 1 x 32768 / 2 = 16384, the
  // accumulator becomes -16383 and t is 16383 >> 8 = 63.
  const unsigned step = unsigned(sw - 1) * 32768u / unsigned(dw - 1);
  int accumulator = -32767, right = 1;
  // The end pixels are set above, so the walk covers only those between them. Unlike in the
  // scaler, nothing holds right at the last source pixel; the widths tested end the walk before it
  // could pass it.
  for (int x = 1; x < dw - 1; ++x) {
    accumulator += int(step);
    while (accumulator >= 0) ++right, accumulator -= 32767;
    const int t = (-accumulator) >> 8;
    const uint8_t* l = &in[size_t(right - 1)].b;
    const uint8_t* r = &in[size_t(right)].b;
    uint8_t* o = &out[size_t(x)].b;
    // Where left is below right the product is negative and the shift rounds it down: left 0,
    // right 255 and t 63 give -16065 >> 7 = -126, hence 129.
    for (int c = 0; c < 4; ++c) o[c] = uint8_t(r[c] + (((l[c] - r[c]) * t) >> 7));
  }
  return out;
}

std::vector<LPFB8G8R8A8> RandomRow(int width, unsigned seed) {
  std::vector<LPFB8G8R8A8> row(static_cast<size_t>(width));
  for (auto& p : row) {
    // Unsigned arithmetic wraps, so a seed gives the same row on every run. Pixel keeps the low
    // byte of each shifted value.
    seed = seed * 1103515245u + 12345u;
    p = Pixel(seed >> 24, seed >> 16, seed >> 8, seed >> 4);
  }
  return row;
}

TEST(ScaleBiFast, RowsFollowTheFifteenBitWalkAtEveryWidth) {
  // Widths on both sides of the four-pixel vector steps, enlarging and reducing.
  const int cases[][2] = {{2, 3},  {2, 9},   {3, 7},   {5, 17},      {7, 5},
                          {16, 3}, {33, 64}, {64, 33}, {1920, 1280}, {720, 1920}};
  // On the eight-pixel path, 17 leaves one pixel after two steps, 7 takes one step of four and
  // three single pixels, and 64 leaves nothing over.
  for (auto [sw, dw] : cases) {
    std::vector<LPFB8G8R8A8> in = RandomRow(sw, unsigned(sw * 31 + dw));
    std::vector<LPFB8G8R8A8> out(static_cast<size_t>(dw));
    LImgProScaleBiFast::DrawLine(out.data(), in.data(), dw, sw);
    std::vector<LPFB8G8R8A8> expected = ReferenceRow(in, dw);
    for (int x = 0; x < dw; ++x)
      ASSERT_TRUE(Same(out[size_t(x)], expected[size_t(x)])) << sw << " -> " << dw << " at " << x;
  }
}

TEST(ScaleBiFast, MixedRowsAreRoundedAndWeighted) {
  const LPFB8G8R8A8 a[2] = {Pixel(0, 100, 255, 7), Pixel(255, 9, 9, 255)};
  const LPFB8G8R8A8 b[2] = {Pixel(255, 100, 0, 201), Pixel(255, 9, 9, 255)};
  LPFB8G8R8A8 out[2];
  // Blue and red come to 255 x 128 + 128 = 32768, which is 128 after the shift; alpha is (7 + 201)
  // x 128 + 128 = 26752, which is 104.
  LImgProScaleBiFast::DrawLerpLine(out, a, b, 128, 2);
  // (a x (256 - w) + b x w + 128) >> 8; equal values stay, 255 among them.
  EXPECT_TRUE(Same(out[0], Pixel(128, 100, 128, 104)));
  EXPECT_TRUE(Same(out[1], Pixel(255, 9, 9, 255)));
  LImgProScaleBiFast::DrawLerpLine(out, a, b, 0, 1);
  EXPECT_TRUE(Same(out[0], a[0]));
}

// Long rows as well, on both sides of the vector steps, at weights from 0 to 255.
TEST(ScaleBiFast, MixedRowsFollowTheFormulaAtEveryWidth) {
  // With AVX2, 100 pixels are 400 bytes: twelve steps of 32 and one of 16. Nine pixels leave four
  // bytes to the scalar loop, and three pixels use that loop alone.
  for (int width : {1, 3, 4, 8, 9, 17, 100}) {
    const std::vector<LPFB8G8R8A8> a = RandomRow(width, unsigned(width)),
                                   b = RandomRow(width, unsigned(width + 99));
    for (int weight : {0, 1, 77, 128, 255}) {
      std::vector<LPFB8G8R8A8> out(static_cast<size_t>(width));
      LImgProScaleBiFast::DrawLerpLine(out.data(), a.data(), b.data(), weight, width);
      for (int i = 0; i < 4 * width; ++i) {
        // The rows are read as flat bytes starting at the first blue, which relies on four-byte
        // pixels without padding.
        const int p = (&a[0].b)[i], q = (&b[0].b)[i];
        ASSERT_EQ((&out[0].b)[i], (p * (256 - weight) + q * weight + 128) >> 8)
            << width << " pixels, weight " << weight << ", byte " << i;
      }
    }
  }
}

TEST(ScaleBiFast, EnlargingKeepsCornersAndAnOpaquePictureOpaque) {
  LImageBuffer source(LImageFormat(LPF_B8G8R8A8, 4, 4));
  qmtest::FillPattern(source, 7);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, 8, 8));
  // Row 1 lies at 3 x 256 / 7 = 109, a mix of source rows 0 and 1, while row 7 lies at 768,
  // exactly source row 3, and is not mixed.
  ASSERT_TRUE(LImgProScaleBiFast().ScaleBiB8G8R8A8(destination, source));
  auto at = [](const LImageBuffer& image, int x, int y) {
    return image.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
  };
  EXPECT_TRUE(Same(at(destination, 0, 0), at(source, 0, 0)));
  EXPECT_TRUE(Same(at(destination, 7, 0), at(source, 3, 0)));
  EXPECT_TRUE(Same(at(destination, 0, 7), at(source, 0, 3)));
  EXPECT_TRUE(Same(at(destination, 7, 7), at(source, 3, 3)));
  // Mixed rows as well: an opaque picture is copied over others, never blended.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.GetPictureRowAs<LPFB8G8R8A8>(y)[x].a = 255;
  // Three columns are the fewest that avoid the narrow path. The middle row of 3 x 3 lies at 384,
  // halfway between source rows 1 and 2.
  for (auto [w, h] : {std::pair{8, 8}, std::pair{37, 13}, std::pair{3, 3}}) {
    LImageBuffer scaled(LImageFormat(LPF_B8G8R8A8, w, h));
    ASSERT_TRUE(LImgProScaleBiFast().ScaleBiB8G8R8A8(scaled, source));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(at(scaled, x, y).a, 255) << w << "x" << h << " at " << x << "," << y;
  }
}

TEST(ScaleBiFast, PictureOrderWhateverTheRowOrder) {
  LImageBuffer top(LImageFormat(LPF_B8G8R8A8, 37, 23));
  qmtest::FillPattern(top, 3);
  LImageBuffer bottom(LImageFormat(LPF_B8G8R8A8, 37, 23, true));
  LImageBufferCopy(bottom, top);
  // Each size reduces one axis and enlarges the other.
  for (auto [dw, dh] : {std::pair{20, 50}, std::pair{80, 9}}) {
    LImageBuffer a(LImageFormat(LPF_B8G8R8A8, dw, dh));
    LImageBuffer b(LImageFormat(LPF_B8G8R8A8, dw, dh, true));
    ASSERT_TRUE(LImgProScaleBiFast().ScaleBiB8G8R8A8(a, top));
    ASSERT_TRUE(LImgProScaleBiFast().ScaleBiB8G8R8A8(b, bottom));
    EXPECT_EQ(qmtest::PictureBytes(a), qmtest::PictureBytes(b)) << dw << " x " << dh;
  }
}

TEST(ScaleBiFast, OneRowHighIsRefusedUntouched) {
  // The first case has the single row in the source, the second in the destination.
  for (auto [sw, sh, dw, dh] : {std::array{8, 1, 16, 16}, std::array{8, 8, 16, 1}}) {
    LImageBuffer source(LImageFormat(LPF_B8G8R8A8, sw, sh));
    qmtest::FillPattern(source, 1);
    LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, dw, dh));
    qmtest::FillPattern(destination, 2);
    const std::vector<uint8_t> before = qmtest::PictureBytes(destination);
    EXPECT_FALSE(LImgProScaleBiFast().ScaleBiB8G8R8A8(destination, source));
    EXPECT_EQ(qmtest::PictureBytes(destination), before);
  }
  LImageBuffer rgb(LImageFormat(LPF_B8G8R8, 8, 8)), bgra(LImageFormat(LPF_B8G8R8A8, 8, 8));
  EXPECT_FALSE(LImgProScaleBiFast().ScaleBiB8G8R8A8(bgra, rgb));
}

TEST(ScaleBiFast, OnePixelWideSourceFillsItsRows) {
  // Rows exactly one pixel long, so that a read past one would leave the store.
  LImageFormat narrow(LPF_B8G8R8A8, 1, 3);
  narrow.stride = 4;
  LImageBuffer source(narrow);
  for (int y = 0; y < 3; ++y)
    source.GetPictureRowAs<LPFB8G8R8A8>(y)[0] = Pixel(10 * y, 20 * y, 30 * y, 255);
  // With equal heights each row has weight 0 and is filled directly, and nine columns keep the
  // picture off the narrow path.
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, 9, 3));
  ASSERT_TRUE(LImgProScaleBiFast().ScaleBiB8G8R8A8(destination, source));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_TRUE(Same(destination.GetPictureRowAs<LPFB8G8R8A8>(y)[x],
                       source.GetPictureRowAs<LPFB8G8R8A8>(y)[0]));
}

TEST(ScaleBiFast, NarrowDestinationsTakeEdgePixelsOfRowsTheWalkReaches) {
  LImageBuffer source(LImageFormat(LPF_B8G8R8A8, 5, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) source.GetPictureRowAs<LPFB8G8R8A8>(y)[x] = Pixel(x, y, 0, 255);
  // Enlarging: every row written, the first included, each from one source row.
  LImageBuffer tall(LImageFormat(LPF_B8G8R8A8, 2, 10));
  qmtest::FillPattern(tall, 5);
  ASSERT_TRUE(LImgProScaleBiFast().ScaleBiB8G8R8A8(tall, source));
  // Blue holds the source column and green the source row. The error term gives the ten rows
  // source rows 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, so green must not fall on the way down.
  int previous = 0;
  for (int y = 0; y < 10; ++y) {
    const LPFB8G8R8A8* row = tall.GetPictureRowAs<LPFB8G8R8A8>(y);
    EXPECT_EQ(row[0].b, 0);
    EXPECT_EQ(row[1].b, 4);
    EXPECT_EQ(row[0].g, row[1].g);
    EXPECT_GE(row[0].g, previous);
    previous = row[0].g;
  }
  EXPECT_EQ(tall.GetPictureRowAs<LPFB8G8R8A8>(0)[0].g, 0);
  EXPECT_EQ(tall.GetPictureRowAs<LPFB8G8R8A8>(9)[0].g, 3);
  // Reducing: the last source row stepped onto a destination row wins.
  LImageBuffer small(LImageFormat(LPF_B8G8R8A8, 1, 2));
  // Source row 1 overwrites row 0 of the destination, then rows 2 and 3 both land on row 1, where
  // the later write stays.
  ASSERT_TRUE(LImgProScaleBiFast().ScaleBiB8G8R8A8(small, source));
  EXPECT_EQ(small.GetPictureRowAs<LPFB8G8R8A8>(1)[0].g, 3);
}

}  // namespace
