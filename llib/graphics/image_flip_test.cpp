/*
 * Tests the flips by three measures: flipping twice restores the picture, small numbered images
 * land as listed, and the two-image form agrees with the in-place form. The last test covers
 * refused formats, modes and sizes, images without pixels, and stop requests.
 */
#include "llib/graphics/image_flip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "llib/graphics/image_test_support.h"

namespace {

using qmtest::PictureBytes;

// These are the formats that LImgProFlip::ProcessImage has a case for; one added there belongs
// here too.
const int32_t kFlippable[] = {LPF_B8G8R8A8, LPF_B8G8R8,  LPF_B5G6R5,  LPF_B5G5R5A1,
                              LPF_B5G5R5X1, LPF_YUV420P, LPF_YUVJ420P};

LImageBuffer Image(int32_t pf, int w, int h, bool bottomUp, uint32_t seed) {
  LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
  qmtest::FillPattern(image, seed);
  return image;
}

TEST(Flip, TwiceInPlaceIsTheIdentityInEveryFormat) {
  // The sizes cover a single pixel, a single column, a single row, and odd and even dimensions, so
  // that the middle row or column is present in some and absent in others.
  struct Size {
    int w, h;
  } sizes[] = {{1, 1}, {1, 5}, {6, 1}, {7, 5}, {8, 6}};
  for (int32_t pf : kFlippable) {
    for (int mode = 0; mode <= 3; ++mode) {
      for (const Size& s : sizes) {
        for (bool bottomUp : {false, true}) {
          LImageBuffer image = Image(pf, s.w, s.h, bottomUp, uint32_t(pf * 10 + mode));
          const std::vector<uint8_t> before = PictureBytes(image);
          LProcessInterfaceVoid process;
          ASSERT_EQ(LImgProFlip(mode).ProcessImage(process, image), kLProcessCompleted);
          // A flip can leave a thin image as it was, for instance a 1 x 5 image mirrored left to
          // right. A change is therefore demanded only when both dimensions exceed 1.
          if (mode != 0 && s.w > 1 && s.h > 1) {
            EXPECT_NE(PictureBytes(image), before) << pf << " mode " << mode;
          }
          ASSERT_EQ(LImgProFlip(mode).ProcessImage(process, image), kLProcessCompleted);
          EXPECT_EQ(PictureBytes(image), before) << pf << " mode " << mode << " " << s.w << "x" << s.h;
        }
      }
    }
  }
}

// Pixel (x, y) of the result for each mode, on a numbered 3 x 3 BGR image
// (pixel value 3y + x), in place and into another image.
TEST(Flip, PackedModesMoveEachPixelWhereExpected) {
  const std::vector<uint8_t> expected[] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8},
      {2, 1, 0, 5, 4, 3, 8, 7, 6},
      {6, 7, 8, 3, 4, 5, 0, 1, 2},
      {8, 7, 6, 5, 4, 3, 2, 1, 0},  // the middle row of an odd height is mirrored too
  };
  for (int32_t pf : {LPF_B8G8R8, LPF_B8G8R8A8}) {
    for (int mode = 0; mode <= 3; ++mode) {
      for (bool copy : {false, true}) {
        LImageBuffer image(LImageFormat(pf, 3, 3, true));
        const int b = LPixelFormatBytesPerPixel(pf);
        // All bytes of a pixel get the same number, so reading its first byte back is enough to
        // tell which pixel arrived, whether it has three bytes or four.
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < 3; ++x) std::memset(image.GetPictureRow(y) + b * x, 3 * y + x, size_t(b));
        LImageBuffer out(LImageFormat(pf, 3, 3, true));
        // When result refers to image itself, the call below receives the same address twice and
        // takes the in-place path.
        LImageBuffer& result = copy ? out : image;
        EXPECT_EQ(LImgProFlip(mode).ProcessImage(result, image), kLProcessCompleted);
        std::vector<uint8_t> got;
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < 3; ++x) got.push_back(result.GetPictureRow(y)[b * x]);
        EXPECT_EQ(got, expected[mode]) << pf << " mode " << mode << (copy ? " copy" : " in place");
      }
    }
  }
}

TEST(Flip, IntoAnotherImageEqualsInPlace) {
  for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8, LPF_B5G6R5, LPF_B5G5R5A1, LPF_B5G5R5X1}) {
    for (int mode = 0; mode <= 3; ++mode) {
      LImageBuffer source = Image(pf, 7, 5, false, 4);
      LImageBuffer copy(LImageFormat(pf, 7, 5));
      EXPECT_EQ(LImgProFlip(mode).ProcessImage(copy, source), kLProcessCompleted);
      LProcessInterfaceVoid process;
      // The source is flipped only after the copy was made from it; from here on it serves as the
      // expected picture.
      LImgProFlip(mode).ProcessImage(process, source);
      EXPECT_EQ(PictureBytes(copy), PictureBytes(source)) << pf << " mode " << mode;
    }
  }
}

TEST(Flip, PlanarPlanesFlipEachByThemselves) {
  LImageBuffer image(LImageFormat(LPF_YUV420P, 5, 2));
  // Ten luma bytes in two rows of 5, then 3 bytes of each chroma plane: 5 x 2 pixels give chroma
  // planes of 3 x 1.
  std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 22, 30, 31, 32};
  qmtest::SetPictureBytes(image, bytes);
  LProcessInterfaceVoid process;
  EXPECT_EQ(LImgProFlip(LImgProFlip::kHorizontal).ProcessImage(process, image), kLProcessCompleted);
  EXPECT_EQ(PictureBytes(image), (std::vector<uint8_t>{5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 22, 21, 20, 32, 31, 30}));

  // Vertically into another image is done; horizontally it is refused.
  LImageBuffer out(LImageFormat(LPF_YUV420P, 5, 2));
  EXPECT_EQ(LImgProFlip(LImgProFlip::kVertical).ProcessImage(out, image), kLProcessCompleted);
  // The source is already mirrored, so the luma rows trade places in that state. A chroma plane
  // has a single row here and comes out unchanged.
  EXPECT_EQ(PictureBytes(out), (std::vector<uint8_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 22, 21, 20, 32, 31, 30}));
  EXPECT_EQ(LImgProFlip(LImgProFlip::kHorizontal).ProcessImage(out, image), kLProcessFailed);
  EXPECT_EQ(LImgProFlip(LImgProFlip::kBoth).ProcessImage(out, image), kLProcessFailed);
  // The copy replaces whatever the calls before left in out, so the comparison shows that all
  // planes were written.
  EXPECT_EQ(LImgProFlip(LImgProFlip::kNone).ProcessImage(out, image), kLProcessCompleted);
  EXPECT_EQ(PictureBytes(out), PictureBytes(image));
  EXPECT_EQ(LImgProFlip(7).ProcessImage(process, image), kLProcessCompleted);  // planar ignores it
}

TEST(Flip, RefusalsAndStops) {
  LImageBuffer yuyv = Image(LPF_YUYV422, 4, 4, false, 1);
  LProcessInterfaceVoid process;
  EXPECT_EQ(LImgProFlip(1).ProcessImage(process, yuyv), kLProcessFailed);
  LImageBuffer bgr = Image(LPF_B8G8R8, 4, 4, false, 2);
  // Mode 4 is the first value above kBoth; packed images refuse it.
  EXPECT_EQ(LImgProFlip(4).ProcessImage(process, bgr), kLProcessFailed);
  LImageBuffer smaller(LImageFormat(LPF_B8G8R8, 4, 3));
  EXPECT_EQ(LImgProFlip(1).ProcessImage(smaller, bgr), kLProcessFailed);
  LImageBuffer refused;  // keeps its format, has no pixels
  // The request comes to 65536 * 30000 * 3 = 5,898,240,000 bytes, more than 32 bits can count.
  refused.AllocateNewBuffer(LImageFormat(LPF_B8G8R8, 65536, 30000));
  // The kept format leads to the packed path, where an image without pixels counts as done. The
  // default image below has no format that can be flipped and fails before that check.
  EXPECT_EQ(LImgProFlip(1).ProcessImage(process, refused), kLProcessCompleted);
  LImageBuffer empty;
  EXPECT_EQ(LImgProFlip(1).ProcessImage(process, empty), kLProcessFailed);

  // A stop at once leaves a 24-bit image untouched; 32-bit images are
  // flipped whole without asking.
  qmtest::StopAtOnce stop;
  const std::vector<uint8_t> before = PictureBytes(bgr);
  // The stop is asked before the first row is touched, so the same image can serve all three modes
  // without being refilled.
  for (int mode = 1; mode <= 3; ++mode) {
    EXPECT_EQ(LImgProFlip(mode).ProcessImage(stop, bgr), kLProcessStopped);
    EXPECT_EQ(PictureBytes(bgr), before);
  }
  LImageBuffer bgra = Image(LPF_B8G8R8A8, 4, 4, false, 3);
  const std::vector<uint8_t> original = PictureBytes(bgra);
  EXPECT_EQ(LImgProFlip(LImgProFlip::kVertical).ProcessImage(stop, bgra), kLProcessCompleted);
  EXPECT_NE(PictureBytes(bgra), original);
  LImageBuffer planar = Image(LPF_YUV420P, 4, 4, false, 5);
  // The vertical direction is chosen because the planar in-place flip asks to stop only in that
  // pass.
  EXPECT_EQ(LImgProFlip(LImgProFlip::kVertical).ProcessImage(stop, planar), kLProcessStopped);
}

}  // namespace
