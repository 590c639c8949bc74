#include "llib/gui/image_draw.h"

#include <gtest/gtest.h>

#include "llib/gui/paint_test_support.h"

namespace {

using painttest::At;
using painttest::BufferCanvas;
using painttest::White;

TEST(ImageDraw, OpaqueOrBlendedAtTheTopLeftPixel) {
  // Red at half alpha, and a blue pixel the alpha hides completely.
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 2, 1));
  image.GetPictureRowAs<LPixelColour>(0)[0] = LPixelColour(0, 0, 255, 128);
  image.GetPictureRowAs<LPixelColour>(0)[1] = LPixelColour(255, 0, 0, 0);
  struct Case {
    const char* name;
    bool blend;
    double opacity;
    LPixelColour left, right;  // what lands at (3, 2) and (4, 2)
    int tolerance;
  } cases[] = {
      {"plain: alpha ignored", false, 1, LPixelColour(0, 0, 255, 255), LPixelColour(255, 0, 0, 255), 0},
      {"by alpha", true, 1, LPixelColour(127, 127, 255, 255), White(), 2},
      {"by alpha and half opacity", true, 0.5, LPixelColour(191, 191, 255, 255), White(), 2},
  };
  for (const Case& c : cases) {
    BufferCanvas canvas(8, 5);
    if (c.blend) {
      LImageAlphaDraw(canvas.ctx().target, image, 3, 2, c.opacity);
    } else {
      LImageDraw(canvas.ctx().target, image, 3, 2);
    }
    LImageBuffer& pixels = canvas.Finish();
    for (auto [x, expected] : {std::pair{3, c.left}, std::pair{4, c.right}}) {
      const LPixelColour got = At(pixels, x, 2);
      EXPECT_NEAR(got.blue, expected.blue, c.tolerance) << c.name << " x " << x;
      EXPECT_NEAR(got.green, expected.green, c.tolerance) << c.name << " x " << x;
      EXPECT_NEAR(got.red, expected.red, c.tolerance) << c.name << " x " << x;
    }
    EXPECT_EQ(At(pixels, 2, 2), White()) << c.name;
    EXPECT_EQ(At(pixels, 3, 1), White()) << c.name;
    EXPECT_EQ(At(pixels, 5, 2), White()) << c.name;
  }

  // A buffer the painting layer has no picture for draws nothing.
  LImageBuffer yuv(LImageFormat(LPF_YUV420P, 4, 4));
  BufferCanvas canvas(8, 5);
  LImageDraw(canvas.ctx().target, yuv, 0, 0);
  std::string blank;
  for (int y = 0; y < 5; ++y) blank += "........\n";
  EXPECT_EQ(painttest::Mask(canvas.Finish()), blank);
}

}  // namespace
