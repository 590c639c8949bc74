/*
 * Checks the size arithmetic with worked numbers: cropping from a table of cases, then stretching,
 * then the split of side-by-side and over-and-under pictures. Ratios with a zero term and a format
 * number that is not split cover the paths that leave the size alone.
 */
#include "project/frame_size.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameSize, CroppedToARatio) {
  struct Case {
    int width, height;
    LAspectRatio ratio;
    // 1920x1080 is wider than 4:3 and loses width, 1080 * 4 / 3 = 1440; 1080x1920 is narrower than
    // 1:1 and loses height.
    int outWidth, outHeight;
  } cases[] = {{1920, 1080, {4, 3}, 1440, 1080}, {1920, 1080, {16, 9}, 1920, 1080}, {720, 576, {16, 9}, 720, 405},
               {1920, 1080, {0, 0}, 1920, 1080}, {1920, 1080, {16, 0}, 1920, 1080}, {1080, 1920, {1, 1}, 1080, 1080}};
  for (const Case& c : cases) {
    int w = c.width, h = c.height;
    QMGetCroppedFrameSize(w, h, c.ratio);
    EXPECT_EQ(w, c.outWidth) << c.width << "x" << c.height << " " << c.ratio.num << ":" << c.ratio.den;
    EXPECT_EQ(h, c.outHeight) << c.width << "x" << c.height << " " << c.ratio.num << ":" << c.ratio.den;
  }
}

TEST(FrameSize, StretchedWidth) {
  // The height stays, so the width becomes 576 * 16 / 9 = 1024.
  EXPECT_EQ(QMGetStretchedFrameWidth(720, 576, LAspectRatio(16, 9)), 1024);
  EXPECT_EQ(QMGetStretchedFrameWidth(720, 576, LAspectRatio(0, 1)), 720);
  EXPECT_EQ(QMGetStretchedFrameWidth(720, 576, LAspectRatio(4, 3)), 768);
}

TEST(FrameSize, OneViewOfAStereoscopicPicture) {
  LVideoFormat sideBySide(LImageFormat(LPF_B8G8R8A8, 3840, 1080), 25);
  LVideoFormat view = QMGetDemuxedStereoscopicFrameSize(3, false, sideBySide);
  EXPECT_EQ(view.imageFormat.width, 1920);
  EXPECT_EQ(view.imageFormat.height, 1080);
  EXPECT_EQ(view.aspectRatio.num, 16);
  EXPECT_EQ(view.aspectRatio.den, 9);
  LVideoFormat overUnder(LImageFormat(LPF_B8G8R8A8, 1920, 2160), 25);
  view = QMGetDemuxedStereoscopicFrameSize(5, false, overUnder);
  EXPECT_EQ(view.imageFormat.height, 1080);
  EXPECT_EQ(view.imageFormat.width, 1920);
  view = QMGetDemuxedStereoscopicFrameSize(5, true, overUnder);
  EXPECT_EQ(view.imageFormat.height, 2160);
  // The stretched case returns before a ratio is computed, so the format keeps the 0 it was built
  // with.
  EXPECT_EQ(view.aspectRatio.num, 0);
  view = QMGetDemuxedStereoscopicFrameSize(6, false, sideBySide);
  EXPECT_EQ(view.imageFormat.width, 3840);
  // Format 6 halves neither side but still gets a ratio: 3840:1080 divided by 120 is 32:9.
  EXPECT_EQ(view.aspectRatio.num, 32);
}

}  // namespace
