#include "engine/image_constant_alpha.h"

#include <gtest/gtest.h>

#include <cstring>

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

// Rows longer than the walk's blocks: one alpha anywhere, in a block or after the last
// whole block, tells; the colour bytes never do.
TEST(ImageConstantAlpha, OneAlphaTellsAnywhereInALongRow) {
  constexpr int kWidth = 131, kHeight = 3;  // two blocks of 64 and 3 pixels after
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
  ASSERT_TRUE(image.IsValid());
  auto fill = [&] {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        unsigned char* pixel = image.GetPictureRow(y) + 4 * x;
        pixel[0] = (unsigned char)(x * 7 + y);
        pixel[1] = (unsigned char)(255 - x);
        pixel[2] = x % 2 ? 255 : 0;
        pixel[3] = 255;
      }
    }
  };
  fill();
  EXPECT_TRUE(QMIsImageConstantAlphaValue(image, 255));
  EXPECT_EQ(QMGetImageConstantAlphaValue(image.GetData(), unsigned(image.GetRowStride()) * kHeight), 255);
  const struct {
    int x, y;
  } odd[] = {{0, 0}, {37, 0}, {63, 1}, {64, 1}, {127, 2}, {128, 2}, {130, 2}};
  for (const auto& at : odd) {
    fill();
    image.GetPictureRow(at.y)[4 * at.x + 3] = 254;
    EXPECT_FALSE(QMIsImageConstantAlphaValue(image, 255)) << at.x << "," << at.y;
    EXPECT_EQ(QMGetImageConstantAlphaValue(image.GetPictureRow(at.y), 4 * kWidth), -1) << at.x << "," << at.y;
  }
}

// The copy of an opaque picture is the picture, whatever the destination's row stride;
// an alpha that differs anywhere, or another size, refuses it.
TEST(ImageConstantAlpha, OnlyAnOpaquePictureIsCopied) {
  constexpr int kWidth = 131, kHeight = 4;
  LImageBuffer source(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
  ASSERT_TRUE(source.IsValid());
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* pixel = source.GetPictureRow(y) + 4 * x;
      pixel[0] = (unsigned char)(x + y);
      pixel[1] = (unsigned char)(3 * x);
      pixel[2] = (unsigned char)(255 - y);
      pixel[3] = 255;
    }
  }
  LImageFormat wide(LPF_B8G8R8A8, kWidth, kHeight);
  wide.stride = 4 * kWidth + 12;
  LImageBuffer copy(wide);
  ASSERT_TRUE(copy.IsValid());
  ASSERT_EQ(copy.GetRowStride(), wide.stride);
  ASSERT_TRUE(QMCopyIfConstantAlphaValue(copy, source, 255));
  for (int y = 0; y < kHeight; ++y)
    EXPECT_EQ(memcmp(copy.GetPictureRow(y), source.GetPictureRow(y), 4 * kWidth), 0) << "row " << y;

  EXPECT_FALSE(QMCopyIfConstantAlphaValue(copy, source, 128));
  source.GetPictureRow(kHeight - 1)[4 * (kWidth - 1) + 3] = 254;
  EXPECT_FALSE(QMCopyIfConstantAlphaValue(copy, source, 255));
  LImageBuffer smaller(LImageFormat(LPF_B8G8R8A8, kWidth - 1, kHeight));
  source.GetPictureRow(kHeight - 1)[4 * (kWidth - 1) + 3] = 255;
  EXPECT_FALSE(QMCopyIfConstantAlphaValue(smaller, source, 255));
  LImageBuffer yuv(LImageFormat(LPF_YUVJ420P, kWidth + 1, kHeight));
  EXPECT_FALSE(QMCopyIfConstantAlphaValue(yuv, source, 255));
}

}  // namespace
