// Stacking two images into one: pixels land in display order, and destinations of the
// wrong size or format are left as they were.
#include "llib/graphics/image_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_classes.h"

namespace {

using qmtest::OriginPattern;
using qmtest::SameBGRAArea;


// Accepted calls are checked through the pixels they moved, refused ones by comparing the whole
// picture with a copy of its bytes taken beforehand.
TEST(ImageStack, StacksOnlyIntoADestinationOfTheSummedSize) {
  LImageBuffer top = OriginPattern(100, 50, false, 1), bottom = OriginPattern(100, 40, true, 2);
  LImageBuffer fits = OriginPattern(100, 90, false, 3), tooShort = OriginPattern(100, 80, false, 3);
  // Must be taken before the calls: 50 + 40 rows do not make 80, so the bytes have to be the same
  // afterwards.
  const std::vector<uint8_t> shortBefore = qmtest::PictureBytes(tooShort);
  LImageBufferStackVertical(fits, top, bottom);
  LImageBufferStackVertical(tooShort, top, bottom);
  EXPECT_TRUE(SameBGRAArea(fits, 0, 0, top, 0, 0, 100, 50));
  EXPECT_TRUE(SameBGRAArea(fits, 0, 50, bottom, 0, 0, 100, 40));
  EXPECT_EQ(qmtest::PictureBytes(tooShort), shortBefore);

  LImageBuffer wide = OriginPattern(200, 40, false, 4);
  LImageBufferStackHorizontal(wide, top, bottom);  // heights differ: rows up to the shorter
  // The right part starts at x = 100, the width of the left one.
  EXPECT_TRUE(SameBGRAArea(wide, 100, 0, bottom, 0, 0, 100, 40));
  // Three-byte rows padded to four bytes: the views' strides add up to more than the
  // destination's.
  LImageBuffer narrowLeft(LImageFormat(LPF_B8G8R8, 3, 2)), narrowRight(LImageFormat(LPF_B8G8R8, 3, 2)),
      narrow(LImageFormat(LPF_B8G8R8, 6, 2));
  narrowLeft.Clear(LPixelColour(1, 2, 3, 255));
  narrowRight.Clear(LPixelColour(7, 8, 9, 255));
  // Guards the premise of this case: each part has 9 bytes of pixels padded to 12, the destination
  // 18 padded to 20, and 20 is less than 24. Copying whole strides would fail here.
  ASSERT_LT(narrow.GetRowStride(), 2 * narrowLeft.GetRowStride());
  EXPECT_TRUE(LImageBufferStackHorizontal(narrow, narrowLeft, narrowRight));
  EXPECT_EQ(qmtest::PictureBytes(narrow),
            std::vector<uint8_t>({1, 2, 3, 1, 2, 3, 1, 2, 3, 7, 8, 9, 7, 8, 9, 7, 8, 9,
                                  1, 2, 3, 1, 2, 3, 1, 2, 3, 7, 8, 9, 7, 8, 9, 7, 8, 9}));
  // The size suits a side-by-side join of the two pictures, 100 + 100 by 40, so the format is the
  // only ground for refusal.
  LImageBuffer otherFormat(LImageFormat(LPF_B8G8R8, 200, 40));
  otherFormat.Clear(LPixelColour(1, 2, 3, 4));
  const std::vector<uint8_t> otherBefore = qmtest::PictureBytes(otherFormat);
  LImageBufferStackHorizontal(otherFormat, top, bottom);
  EXPECT_EQ(qmtest::PictureBytes(otherFormat), otherBefore);
}

TEST(ImageStack, StacksTheChromaPlanesOfPlanarPictures) {
  // Every plane gets one constant value, so a single sample tells which picture and which plane it
  // came from.
  auto planar = [](int w, int h, uint8_t y, uint8_t u, uint8_t v) {
    LImageBuffer image(LImageFormat(LPF_YUV420P, w, h));
    for (int row = 0; row < h; ++row) std::memset(image.GetPictureRow(row), y, size_t(w));
    for (int row = 0; row < h / 2; ++row) {
      std::memset(image.GetFirstScanLineU() + row * image.GetStrideU(), u, size_t(w / 2));
      std::memset(image.GetFirstScanLineV() + row * image.GetStrideV(), v, size_t(w / 2));
    }
    return image;
  };
  LImageBuffer a = planar(16, 8, 10, 20, 30), b = planar(16, 8, 40, 50, 60), tall = planar(16, 16, 0, 0, 0),
               wide = planar(32, 8, 0, 0, 0);
  LImageBufferStackVertical(tall, a, b);
  // The first picture fills luma rows 0 to 7, so row 12 is row 4 of the second.
  EXPECT_EQ(tall.GetPictureRow(12)[3], 40);
  EXPECT_EQ(tall.GetFirstScanLineU()[0], 20);
  // Each picture brings four chroma rows, so row 6 is row 2 of the second picture's V plane.
  EXPECT_EQ((tall.GetFirstScanLineV() + 6 * tall.GetStrideV())[7], 60);
  LImageBufferStackHorizontal(wide, a, b);
  EXPECT_EQ(wide.GetPictureRow(7)[20], 40);
  // Chroma is 8 samples wide per picture, so column 9 is column 1 of the second one.
  EXPECT_EQ((wide.GetFirstScanLineU() + 3 * wide.GetStrideU())[9], 50);
  EXPECT_EQ(wide.GetFirstScanLineV()[2], 30);
}

}  // namespace
