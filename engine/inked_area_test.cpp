// The inked part of a picture and its crop.
#include "engine/inked_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pixel to be drawn, with the alpha it gets.
struct Dot {
  int x, y, alpha;
};

LImageBuffer Picture(int width, int height, const std::vector<Dot>& dots) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, width, height));
  // The background has colour but alpha 0, so a search that looked at colour would take the whole
  // picture as inked.
  image.Clear(LPixelColour(7, 7, 7, 0));
  for (const Dot& d : dots) {
    unsigned char* p = image.GetPictureRow(d.y) + d.x * 4;
    // Blue and green hold the position plus 1, so a crop shifted by a pixel shows up as different
    // bytes.
    p[0] = (unsigned char)(d.x + 1);
    p[1] = (unsigned char)(d.y + 1);
    p[3] = (unsigned char)d.alpha;
  }
  return image;
}

// Right and bottom are exclusive, so a single dot at 3,2 reads "3,2 4,3".
std::string Box(const LBoundingBox2T<int>& b) {
  return b.IsEmpty() ? "empty" : std::to_string(b.x1) + "," + std::to_string(b.y1) + " " + std::to_string(b.x2) + "," +
                                     std::to_string(b.y2);
}

TEST(InkedArea, TheSmallestBoxHoldingEveryPixelWithAlpha) {
  const struct {
    int width, height;
    std::vector<Dot> dots;
    const char* want;
  } cases[] = {
      {8, 6, {}, "empty"},
      {8, 6, {{3, 2, 1}}, "3,2 4,3"},
      {8, 6, {{0, 0, 255}, {7, 5, 9}}, "0,0 8,6"},
      // An odd width: the last pixel of a row is checked alone.
      {7, 3, {{6, 1, 128}}, "6,1 7,2"},
      {9, 5, {{4, 0, 2}, {1, 3, 2}, {6, 3, 2}}, "1,0 7,4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Box(QMGetInkedArea(Picture(c.width, c.height, c.dots))), c.want) << c.width << "x" << c.height;
  }
  // A format without alpha and an invalid picture must both give an empty box.
  LImageBuffer rgb(LImageFormat(LPF_B8G8R8, 4, 4));
  EXPECT_EQ(Box(QMGetInkedArea(rgb)), "empty");
  EXPECT_EQ(Box(QMGetInkedArea(LImageBuffer())), "empty");
}

// Dots at 4,1 and 6,3 give the box 4,1 to 7,4, hence a 3x3 crop whose pixel 0,0 is the picture's
// 4,1.
TEST(InkedArea, TheCropKeepsTheBoxsPixels) {
  const LImageBuffer picture = Picture(9, 5, {{4, 1, 200}, {6, 3, 50}});
  const LBoundingBox2T<int> box = QMGetInkedArea(picture);
  const LImageBuffer cropped = QMCropImage(picture, box);
  ASSERT_TRUE(cropped.IsValid());
  ASSERT_EQ(cropped.GetWidth(), 3);
  ASSERT_EQ(cropped.GetHeight(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cropped.GetPictureRow(y)[x * 4 + i], picture.GetPictureRow(y + 1)[(x + 4) * 4 + i]) << x << " " << y;
  // An empty box gives an invalid picture, not one of size 0.
  EXPECT_FALSE(QMCropImage(picture, LBoundingBox2T<int>()).IsValid());
}

}  // namespace
