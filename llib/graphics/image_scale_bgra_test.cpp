/*
 * Holds the table-driven BGRA scaler to the exact bytes of the pixel-by-pixel walk. For each size
 * a random source is scaled once by WalkedPixels, then by LScaleBiBGRA with each available set of
 * row kernels, and last through LImgProScaleBi. Both sides share the same walk templates, so the
 * comparison tests how rows are built from taps, not the walk itself.
 */
#include "llib/graphics/image_scale_bgra.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "llib/graphics/image_scale.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/graphics/scale_walk.h"

namespace {

using qmtest::PictureBytes;

// The pixel-by-pixel walk: each placed row scaled by the row walk, the rows between
// mixed byte by byte.
std::vector<uint8_t> WalkedPixels(const LImageBuffer& source, int width, int height) {
  LImageBuffer out(LImageFormat(LPF_B8G8R8A8, width, height));
  const LImgProScaleBi scaler;
  const int D = width - 1, S = source.GetWidth() - 1;
  LScaleBiWalkRows(
      LScaleBiHelperGetDivTable(), height - 1, source.GetHeight() - 1,
      [&](int dy, int sy) {
        // DrawLine is called directly because the scaler's ProcessImage would take the table path
        // for BGRA and the test would compare that path with itself.
        scaler.DrawLine(out.GetPictureRowAs<LPFB8G8R8A8>(dy),
                        source.GetPictureRowAs<LPFB8G8R8A8>(sy), D, S);
      },
      [&](int o, int a, int b, int w) {
        for (int i = 0; i < 4 * width; ++i)
          out.GetPictureRow(o)[i] =
              uint8_t(LScaleBiMix(out.GetPictureRow(a)[i], out.GetPictureRow(b)[i], w));
      });
  return PictureBytes(out);
}

LImageBuffer RandomImage(std::mt19937& random, int width, int height, bool bottomUp) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height, bottomUp));
  std::vector<uint8_t> bytes(size_t(width) * height * 4);
  // Without the shift each byte would come from the lowest bits of the generator's output.
  for (uint8_t& b : bytes) b = uint8_t(random() >> 5);
  qmtest::SetPictureBytes(image, bytes);
  return image;
}

// Odd sizes both ways and along both axes, a bottom-up source, same size, and an
// enlargement beyond the 8-bit weights' range.
TEST(ScaleBiBGRA, GivesTheBytesOfThePixelWalkAtEveryLevel) {
  // Every side is at least 2, as the scaler refuses one-pixel sides.
  struct Case {
    int sw, sh, dw, dh;
  } cases[] = {{2, 2, 3, 3},      {7, 5, 3, 2},      {33, 17, 65, 9},
               {101, 63, 37, 41}, {64, 48, 64, 48},  {19, 3, 1000, 7},
               {3, 600, 5, 299},  {256, 9, 129, 20}, {45, 31, 46, 30}};
  // The fixed seed gives the same images on every run, so a failure can be repeated.
  std::mt19937 random(11);
  for (const Case& c : cases) {
    // An odd sum picks bottom-up storage, here for 3 x 600 and 256 x 9.
    const LImageBuffer source = RandomImage(random, c.sw, c.sh, (c.sw + c.sh) % 2 == 1);
    const std::vector<uint8_t> expected = WalkedPixels(source, c.dw, c.dh);
    for (int level : {kLBgraRowsScalar, kLBgraRowsSSE2, kLBgraRowsAVX2}) {
      const LBgraRowKernels* rows = LBgraRowKernelsFor(level);
      if (!rows) continue;  // no AVX2 on this processor; the other levels still ran
      LImageBuffer destination(LImageFormat(LPF_B8G8R8A8, c.dw, c.dh));
      ASSERT_TRUE(LScaleBiBGRA(destination, source, LScaleBiHelperGetDivTable(), *rows));
      ASSERT_EQ(PictureBytes(destination), expected)
          << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " at level " << level;
    }
    // The public path chooses its own kernels and must give the same bytes.
    LImageBuffer viaScaler(LImageFormat(LPF_B8G8R8A8, c.dw, c.dh));
    ASSERT_EQ(LImgProScaleBi().ProcessImage(viaScaler, source), kLProcessCompleted);
    EXPECT_EQ(PictureBytes(viaScaler), expected);
  }
}

}  // namespace
