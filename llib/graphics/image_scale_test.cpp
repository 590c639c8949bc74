/*
 * Pins down the results of the general scalers: bilinear and nearest for packed pixels, and
 * bilinear for planar YUV. Small rows are compared with exact expected numbers, which fix the walk
 * and the rounding, while larger sweeps check that output stays within the source's range and that
 * each byte is written. Destinations are often prefilled with a marker value, so that an unwritten
 * pixel, or a write by a call that should refuse, becomes visible. The YUV part also holds the
 * scaler's own code against its library path, allowing a difference of one level.
 */
#include "llib/graphics/image_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "llib/graphics/image_scale_yuv.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_classes.h"

namespace {

using qmtest::PictureBytes;

// Runs one row of plain numbers through DrawLine by putting each number in all four channels, then
// checks that the channels still agree and returns one of them. Values must fit in a byte.
std::vector<int> ScaleRow(const std::vector<int>& row, int width) {
  std::vector<LPFB8G8R8A8> source(row.size());
  std::vector<LPFB8G8R8A8> destination(static_cast<size_t>(width));
  for (size_t i = 0; i < row.size(); ++i) source[i].b = source[i].g = source[i].r = source[i].a = uint8_t(row[i]);
  // This DrawLine takes the index of the last pixel on each side, one less than the width, whereas
  // the fast scaler's takes the widths themselves.
  LImgProScaleBi().DrawLine(destination.data(), source.data(), width - 1, int(row.size()) - 1);
  std::vector<int> out;
  for (const LPFB8G8R8A8& p : destination) {
    EXPECT_TRUE(p.b == p.g && p.g == p.r && p.r == p.a);
    out.push_back(p.b);
  }
  return out;
}

// The first pixel is kept, but the last need not be reached: {0, 50, 100} reduced to two ends at
// 50. Mixes round down, which makes direction matter. The second sample of {0, 100} at width 4 is
// 100 x 127 >> 8 = 49, while {100, 0} gives 100 x 129 >> 8 = 50.
TEST(ScaleBi, RowsByTheErrorTermWalk) {
  struct Case {
    std::vector<int> row;
    int width;
    std::vector<int> out;
  } cases[] = {
      {{0, 100}, 3, {0, 100, 100}},   {{0, 100}, 4, {0, 49, 100, 100}}, {{0, 100}, 7, {0, 33, 66, 100, 100, 100, 100}},
      {{0, 50, 100}, 2, {0, 50}},     {{0, 33, 66, 100}, 2, {0, 82}},   {{5, 9, 200}, 3, {5, 9, 200}},
      {{100, 0}, 4, {100, 50, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ScaleRow(c.row, c.width), c.out) << c.width;
}

LImageBuffer Image(int32_t pf, int w, int h, uint32_t seed, bool bottomUp = false) {
  LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
  qmtest::FillPattern(image, seed);
  return image;
}

// Formats the bilinear scaler is expected to complete; the refusal test below lists ones it must
// fail.
const int32_t kPacked[] = {LPF_B8G8R8A8, LPF_B8G8R8, LPF_B5G6R5, LPF_B5G5R5A1, LPF_B5G5R5X1};

TEST(ScaleBi, SameSizeCopiesAndEveryRowIsWritten) {
  for (int32_t pf : kPacked) {
    // The source is stored bottom-up and the destination top-down, so a plain copy of memory would
    // not pass; the bytes are compared in picture order.
    LImageBuffer source = Image(pf, 9, 7, 3, true);
    LImageBuffer destination(LImageFormat(pf, 9, 7));
    EXPECT_EQ(LImgProScaleBi().ProcessImage(destination, source), kLProcessCompleted);
    EXPECT_EQ(PictureBytes(destination), PictureBytes(source)) << pf;
  }
  // Two rows enlarged to three: source rows 0, 1 and 1.
  LImageBuffer two = Image(LPF_B8G8R8, 4, 2, 8);
  LImageBuffer three(LImageFormat(LPF_B8G8R8, 4, 3));
  std::memset(three.GetData(), 0xEE, three.GetFormat().CalculateBufferSize());
  EXPECT_EQ(LImgProScaleBi().ProcessImage(three, two), kLProcessCompleted);
  // Twelve bytes are the four pixels of a row at three bytes each, leaving out any padding after
  // them.
  EXPECT_EQ(std::memcmp(three.GetPictureRow(0), two.GetPictureRow(0), 12), 0);
  EXPECT_EQ(std::memcmp(three.GetPictureRow(1), two.GetPictureRow(1), 12), 0);
  EXPECT_EQ(std::memcmp(three.GetPictureRow(2), two.GetPictureRow(1), 12), 0);
}

// Every size pair within a range, both ways: no access outside either image
// (the sanitizer watches), every destination pixel written, and values
// between the smallest and largest source value; also past a factor of 256,
// where the 8-bit weights no longer interpolate well.
TEST(ScaleBi, WalksStayInsideAndFillEverything) {
  for (int sw : {2, 3, 5, 16, 33}) {
    for (int sh : {2, 3, 7}) {
      LImageBuffer source(LImageFormat(LPF_B8G8R8A8, sw, sh));
      std::vector<uint8_t> bytes(PictureBytes(source).size());
      // The values run from 10 to 99, so the 0xFF put in the destination below lies outside the
      // accepted range and an unwritten byte fails the check.
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(10 + (i * 7) % 90);
      qmtest::SetPictureBytes(source, bytes);
      // Going from 2 to 600 columns is a factor of 300, the case past 256.
      for (int dw : {2, 3, 4, 5, 8, 13, 29, 32, 33, 50, 67, 70, 600}) {
        for (int dh : {2, 3, 5, 8, 11, 20, 300}) {
          LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, dw, dh));
          std::memset(destination.GetData(), 0xFF, destination.GetFormat().CalculateBufferSize());
          ASSERT_EQ(LImgProScaleBi().ProcessImage(destination, source), kLProcessCompleted);
          for (uint8_t b : PictureBytes(destination))
            ASSERT_TRUE(b >= 10 && b < 100) << sw << "x" << sh << " to " << dw << "x" << dh;
        }
      }
    }
  }
}

TEST(ScaleBi, RefusesOnePixelSidesAndOtherFormats) {
  struct Case {
    int sw, sh, dw, dh;
  } cases[] = {{1, 5, 4, 4}, {5, 1, 4, 4}, {5, 5, 1, 4}, {5, 5, 4, 1}};
  for (const Case& c : cases) {
    LImageBuffer source = Image(LPF_B8G8R8A8, c.sw, c.sh, 1);
    LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, c.dw, c.dh));
    std::memset(destination.GetData(), 0xEE, destination.GetFormat().CalculateBufferSize());
    // This process asks to stop straight away, yet the expected result is failed and not stopped,
    // so for the nearest scaler the refusal has to come before the stop request is heeded.
    qmtest::StopAtOnce process;
    EXPECT_EQ(LApplyImageProcess(destination, source, LImgProScaleBi(), process), kLProcessFailed);
    for (uint8_t b : PictureBytes(destination)) ASSERT_EQ(b, 0xEE);
  }
  for (int32_t pf : {LPF_R8G8B8A8, LPF_YUYV422, LPF_YUV420P, LPF_I8}) {
    LImageBuffer source = Image(pf, 4, 4, 2);
    LImageBuffer destination(LImageFormat(pf, 8, 8));
    qmtest::StopAtOnce process;
    EXPECT_EQ(LApplyImageProcess(destination, source, LImgProScaleBi(), process), kLProcessFailed) << pf;
    EXPECT_EQ(LApplyImageProcess(destination, source, LImgProScaleNe(), process), kLProcessFailed) << pf;
  }
  // A destination of another format would be overrun; it is refused.
  LImageBuffer source = Image(LPF_B8G8R8A8, 4, 4, 2);
  LImageBuffer narrow(LImageFormat(LPF_B5G6R5, 8, 8));
  // ProcessImage is called directly here, so the scaler itself has to compare the two formats.
  EXPECT_EQ(LImgProScaleBi().ProcessImage(narrow, source), kLProcessFailed);
}

TEST(ScaleBi, SixteenBitMixesAndTheUnusedBit) {
  LImageBuffer source(LImageFormat(LPF_B5G5R5X1, 2, 2));
  const uint16_t words[4] = {0x0000, 0x7FFF, 0x0000, 0x7FFF};  // top bit clear
  std::memcpy(source.GetData(), words, 4);
  // The second row is reached through GetPictureRow because the stride may be longer than the four
  // bytes of pixels.
  std::memcpy(source.GetPictureRow(1), words + 2, 4);
  LImageBuffer destination(LImageFormat(LPF_B5G5R5X1, 4, 2));
  ASSERT_EQ(LImgProScaleBi().ProcessImage(destination, source), kLProcessCompleted);
  uint16_t mixed;
  std::memcpy(&mixed, destination.GetData() + 2, 2);
  // The top bit is expected to be set although it is clear in both source pixels, so the unused
  // bit is written as one and not mixed.
  EXPECT_EQ(mixed, 0x8000 | (15 << 10) | (15 << 5) | 15);  // mix(0, 255, 127) = 126, top 5 bits 15

  LImageBuffer alpha(LImageFormat(LPF_B5G5R5A1, 2, 2));
  // Both pixels are black and differ only in the top bit, which is the alpha of this format.
  const uint16_t a[2] = {0x0000, 0x8000};
  std::memcpy(alpha.GetData(), a, 4);
  std::memcpy(alpha.GetPictureRow(1), a, 4);
  LImageBuffer wide(LImageFormat(LPF_B5G5R5A1, 4, 2));
  ASSERT_EQ(LImgProScaleBi().ProcessImage(wide, alpha), kLProcessCompleted);
  uint16_t w[4];
  std::memcpy(w, wide.GetData(), 8);
  EXPECT_EQ(w[1] & 0x8000, 0);  // alpha mix 126: below half
  EXPECT_EQ(w[3] & 0x8000, 0x8000);
}

TEST(ScaleNe, TakesThePixelThatHoldsEachCentre) {
  struct Case {
    int sw, dw;
    std::vector<int> columns;
  } cases[] = {{4, 2, {1, 3}}, {2, 4, {0, 0, 1, 1}}, {3, 3, {0, 1, 2}}};
  for (const Case& c : cases) {
    // Each pixel is filled with 10 x row + column, so a single byte of the result tells which
    // source pixel it came from, even with the source stored bottom-up.
    LImageBuffer source(LImageFormat(LPF_B8G8R8, c.sw, 2, true));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < c.sw; ++x) std::memset(source.GetPictureRow(y) + 3 * x, 10 * y + x, 3);
    LImageBuffer destination(LImageFormat(LPF_B8G8R8, c.dw, 2));
    LProcessInterfaceVoid process;
    ASSERT_EQ(LApplyImageProcess(destination, source, LImgProScaleNe(), process), kLProcessCompleted);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < c.dw; ++x) EXPECT_EQ(destination.GetPictureRow(y)[3 * x], 10 * y + c.columns[size_t(x)]);
  }
  // A rectangle is cut at the source's edge, and one beyond it stays inside.
  LImageBuffer source(LImageFormat(LPF_B8G8R8, 4, 1));
  for (int x = 0; x < 4; ++x) std::memset(source.GetData() + 3 * x, x, 3);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8, 2, 1));
  LProcessInterfaceVoid process;
  // The arguments are left, top, width and height. From column 2 only columns 2 and 3 remain after
  // the cut, one for each destination pixel.
  LApplyImageProcess(destination, source, LImgProScaleNe(2, 0, 100, 100), process);
  EXPECT_EQ(destination.GetData()[0], 2);
  EXPECT_EQ(destination.GetData()[3], 3);
  // This rectangle lies wholly left of the source and falls back to column 0. The byte checked
  // held 3 from the run before, so the 0 must be newly written.
  LApplyImageProcess(destination, source, LImgProScaleNe(-50, 0, 10, 1), process);
  EXPECT_EQ(destination.GetData()[3], 0);
  // Wholly right of the source, the rectangle falls back to the last column.
  LApplyImageProcess(destination, source, LImgProScaleNe(90, 0, 10, 1), process);
  EXPECT_EQ(destination.GetData()[0], 3);
}

TEST(ScaleNe, StopsBeforeTheFirstRowWhileScaleBiCompletes) {
  LImageBuffer source = Image(LPF_B8G8R8A8, 4, 4, 6);
  LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, 8, 8));
  // 256 bytes are the whole 8 x 8 picture at four bytes a pixel.
  std::memset(destination.GetData(), 0xEE, 256);
  qmtest::StopAtOnce stop;
  EXPECT_EQ(LApplyImageProcess(destination, source, LImgProScaleNe(), stop), kLProcessStopped);
  for (uint8_t b : PictureBytes(destination)) ASSERT_EQ(b, 0xEE);
  // The same stop request does not interrupt the bilinear scaler, which runs to the end.
  EXPECT_EQ(LApplyImageProcess(destination, source, LImgProScaleBi(), stop), kLProcessCompleted);
  // The bilinear walk keeps the first pixel, so this relies on the pattern for seed 6 not starting
  // with 0xEE.
  EXPECT_NE(PictureBytes(destination)[0], 0xEE);
}

// --- Planar YUV -----------------------------------------------------------

// Gentle gradients, each along one axis (about a fifth of a level per
// sample): the walk places a reduced sample about a source pixel before where
// the library centres it, and mixes round down where the library rounds, so
// a steep or diagonal gradient would show those rules rather than a fault.
LImageBuffer Gradient(int32_t pf, int w, int h) {
  LImageBuffer image(LImageFormat(pf, w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.GetPictureRow(y)[x] = uint8_t(16 + x * 60 / w);
  const int cw = image.GetFormat().GetChromaWidth(), ch = image.GetFormat().GetChromaHeight();
  for (int y = 0; y < ch; ++y) {
    for (int x = 0; x < cw; ++x) {
      // U rises down the picture from 60 to at most 89, and V falls across it from 200 to no less
      // than 171. The ranges do not meet, so if one scaler swapped the planes the difference would
      // be far above the tolerance.
      image.GetFirstScanLineU()[y * image.GetStrideU() + x] = uint8_t(60 + y * 30 / ch);
      image.GetFirstScanLineV()[y * image.GetStrideV() + x] = uint8_t(200 - x * 30 / cw);
    }
  }
  return image;
}

TEST(ScaleBiYUV420P, LibraryAndOwnScalerAgreeOnAGradient) {
  struct Case {
    int sw, sh, dw, dh;
  } cases[] = {
      {320, 240, 480, 360}, {320, 240, 160, 120}, {321, 241, 200, 151}, {200, 100, 300, 300}, {256, 64, 255, 63}};
  for (int32_t pf : {LPF_YUV420P, LPF_YUVJ420P}) {
    for (const Case& c : cases) {
      LImageBuffer source = Gradient(pf, c.sw, c.sh);
      LImageBuffer library(LImageFormat(pf, c.dw, c.dh)), own(LImageFormat(pf, c.dw, c.dh));
      LImgProScaleBiYUV420P scaler;
      // ProcessImage takes the library path and ScaleBiYUVP the scaler's own; both read the same
      // source, and the largest difference of any byte decides.
      scaler.ProcessImage(library, source);
      scaler.ScaleBiYUVP(own, source);
      std::vector<uint8_t> a = PictureBytes(library), b = PictureBytes(own);
      int worst = 0;
      for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
      EXPECT_LE(worst, 1) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
    }
  }
}

TEST(ScaleBiYUV420P, OwnScalerNeedsMatchingImages) {
  LImageBuffer source = Gradient(LPF_YUV420P, 16, 16);
  LImageBuffer other(LImageFormat(LPF_YUVJ420P, 8, 8));
  std::memset(other.GetData(), 0xEE, other.GetFormat().CalculateBufferSize());
  LImgProScaleBiYUV420P().ScaleBiYUVP(other, source);
  for (uint8_t b : PictureBytes(other)) ASSERT_EQ(b, 0xEE);
  // Format and size suit the own scaler here; the bottom-up row order alone has to make it refuse.
  LImageBuffer flipped(LImageFormat(LPF_YUV420P, 8, 8, true));
  std::memset(flipped.GetData(), 0xEE, flipped.GetFormat().CalculateBufferSize());
  LImgProScaleBiYUV420P().ScaleBiYUVP(flipped, source);
  for (uint8_t b : PictureBytes(flipped)) ASSERT_EQ(b, 0xEE);
  // Through the library a bottom-up luma plane stays upright.
  LImgProScaleBiYUV420P().ProcessImage(flipped, source);
  // PictureBytes reads both images from the top of the picture, so the flipped and the upright
  // result can be compared directly.
  LImageBuffer upright(LImageFormat(LPF_YUV420P, 8, 8));
  LImgProScaleBiYUV420P().ProcessImage(upright, source);
  EXPECT_EQ(PictureBytes(flipped), PictureBytes(upright));
}

// Short runs between placed samples round differently from the packed scaler, which gives 49 where
// this one gives 50. The run of three in the width 9 case fits weights 63, 126 and 189 of 256,
// rounded down: 24, 49 and 73.
TEST(ScaleBiYUV420P, GrayscaleRowsAndSweep) {
  LImgProScaleBiYUV420P scaler;
  struct Case {
    std::vector<uint8_t> row;
    int width;
    std::vector<uint8_t> out;
  } cases[] = {
      {{0, 100}, 3, {0, 100, 100}},
      {{0, 100, 200}, 4, {0, 100, 150, 200}},          // up to twice: an unplaced sample averages
      {{0, 100}, 4, {0, 50, 100, 100}},                // a run of one: the average
      {{0, 100}, 7, {0, 25, 75, 100, 100, 100, 100}},  // a run of two: p + h -+ h / 2
      {{0, 100}, 9, {0, 24, 49, 73, 100, 100, 100, 100, 100}},
      {{0, 33, 66, 100}, 2, {0, 82}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(size_t(c.width));
    // Last indices are passed here too, not widths.
    scaler.DrawLineGrayscale(out.data(), c.row.data(), c.width - 1, int(c.row.size()) - 1);
    EXPECT_EQ(out, c.out) << c.width;
  }
  for (int s = 1; s <= 20; ++s) {
    for (int d = 1; d <= 60; ++d) {
      // Any mix of equal values must give 77 again, so the zeros in out reveal samples that were
      // never written. The vectors have exactly the needed length, which lets a sanitizer catch a
      // step outside them, and both sizes start at one, a side the packed bilinear scaler refuses.
      std::vector<uint8_t> source(size_t(s), 77), out(size_t(d), 0);
      scaler.ScaleBiGrayscale(out.data(), d, uint32_t(d), 1, source.data(), s, uint32_t(s), 1);
      for (uint8_t v : out) ASSERT_EQ(v, 77) << s << " to " << d;
    }
  }
}

}  // namespace
