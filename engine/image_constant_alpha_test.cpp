#include "engine/image_constant_alpha.h"

#include <gtest/gtest.h>

namespace {

// Every pixel counts, the last one too: a frame whose alpha differs only there is not
// opaque, or the cache would store it as one byte and lose that pixel's alpha.
TEST(ImageConstantAlpha, EveryPixelCountsTheLastOneToo) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, 5, 3));
  ASSERT_TRUE(image.IsValid());
  auto setAlpha = [&](unsigned char alpha) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) image.GetPictureRow(y)[4 * x + 3] = alpha;
    }
  };
  const unsigned bytes = image.GetRowStride() * 3;
  setAlpha(255);
  EXPECT_TRUE(QMIsImageConstantAlphaValue(image, 255));
  EXPECT_FALSE(QMIsImageConstantAlphaValue(image, 128));
  EXPECT_EQ(QMGetImageConstantAlphaValue(image.GetData(), bytes), 255);
  image.GetPictureRow(2)[4 * 4 + 3] = 254;
  EXPECT_FALSE(QMIsImageConstantAlphaValue(image, 255));
  EXPECT_EQ(QMGetImageConstantAlphaValue(image.GetData(), bytes), -1);
  setAlpha(128);
  EXPECT_EQ(QMGetImageConstantAlphaValue(image.GetData(), bytes), 128);
  EXPECT_EQ(QMGetImageConstantAlphaValue(nullptr, bytes), -1);

  LImageBuffer yuv(LImageFormat(LPF_YUVJ420P, 4, 4));
  EXPECT_FALSE(QMIsImageConstantAlphaValue(yuv, 255));
}

}  // namespace
