/*
 * Exercises the static picture operations of LImage: resizing, rotating, copying, alpha blending
 * and loading. Sources are seeded patterns, random bytes or flat colours, and results go to a
 * separate image except in the test that blends a picture onto itself. Some expectations are
 * worked out by hand; others come from a second route to the same picture, such as turning it
 * back, blending through another format or repeating the blend on a plain array. The tests share
 * only the small helpers at the top and no state.
 */
#include "llib/graphics/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "llib/graphics/image_test_support.h"
#include "llib/graphics/still_image_test_support.h"

namespace {

using qmtest::PictureBytes;

LImageBuffer Pattern(int32_t pf, int w, int h, uint32_t seed = 1) {
  LImageBuffer image(LImageFormat(pf, w, h));
  qmtest::FillPattern(image, seed);
  return image;
}

// Reads four bytes per pixel, so it suits only the 32-bit formats; the three-byte case further
// down reads its bytes directly. Row 0 is the top of the picture.
LPixelColour At(const LImageBuffer& image, int x, int y) { return image.GetPictureRowAs<LPixelColour>(y)[x]; }

TEST(ImageResize, KeepAspectKeepsAShortSideOfOnePixel) {
  // ew and eh are the expected sides. With keep set, the smaller of the two ratios counts: 200 x
  // 100 into 50 x 50 scales by 0.25 and gives 50 x 25. A short side below one pixel is raised to 1
  // and the long side follows the aspect ratio, even beyond the box asked for. Without keep, the
  // sides are taken as given.
  struct Case {
    int sw, sh, w, h;
    bool keep;
    int ew, eh;
  } cases[] = {
      {1000, 10, 50, 50, true, 100, 1},  // 50 x 0.5 becomes 100 x 1
      {10, 1000, 50, 50, true, 1, 100},
      {200, 100, 50, 50, true, 50, 25},
      {200, 100, 80, 30, false, 80, 30},
  };
  for (const Case& c : cases) {
    for (int32_t filter : {LImage::kResizeNearest, LImage::kResizeBilinear}) {
      LImageBuffer source = Pattern(LPF_B8G8R8A8, c.sw, c.sh), destination;
      // Two different values, so that a lost resolution and a swapped pair both show.
      source.SetResolution(11, 12);
      ASSERT_EQ(LImage::Resize(source, destination, c.w, c.h, c.keep, filter), kLProcessCompleted);
      EXPECT_EQ(destination.GetWidth(), c.ew);
      EXPECT_EQ(destination.GetHeight(), c.eh);
      EXPECT_EQ(destination.GetFormat().xResolution, 11);
      EXPECT_EQ(destination.GetFormat().yResolution, 12);
    }
  }
  // The destination starts out valid, so the check below sees that it was really emptied. A side
  // of 0 counts as completed, not as failed.
  LImageBuffer source = Pattern(LPF_B8G8R8, 20, 10), destination = Pattern(LPF_B8G8R8, 4, 4);
  EXPECT_EQ(LImage::Resize(source, destination, 0, 10, false, LImage::kResizeBilinear), kLProcessCompleted);
  EXPECT_FALSE(destination.IsValid()) << "a side of 0 empties the destination";
}

// Angles are in turns, not degrees. The 5 x 3 source has unequal sides, so a result that failed to
// swap them would be noticed.
TEST(ImageRotate, QuarterTurnsInEveryPackedFormat) {
  for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8, LPF_B5G6R5, LPF_R8G8B8A8}) {
    LImageBuffer source = Pattern(pf, 5, 3, uint32_t(pf + 2));
    LImageBuffer quarter, back, minus, wrapped;
    ASSERT_EQ(LImage::Rotate(source, quarter, 0.25), kLProcessCompleted) << pf;
    EXPECT_EQ(quarter.GetWidth(), 3);
    EXPECT_EQ(quarter.GetHeight(), 5);
    ASSERT_EQ(LImage::Rotate(source, wrapped, 1.25), kLProcessCompleted);
    EXPECT_EQ(PictureBytes(wrapped), PictureBytes(quarter)) << "1.25 turns are a quarter";
    ASSERT_EQ(LImage::Rotate(source, minus, -0.25), kLProcessCompleted);
    LImageBuffer threeQuarters;
    ASSERT_EQ(LImage::Rotate(source, threeQuarters, 0.75), kLProcessCompleted);
    EXPECT_EQ(PictureBytes(minus), PictureBytes(threeQuarters));
    // A quarter and then three quarters make a full turn, which must give back every byte: these
    // turns move pixels without mixing them.
    ASSERT_EQ(LImage::Rotate(quarter, back, 0.75), kLProcessCompleted);
    EXPECT_EQ(PictureBytes(back), PictureBytes(source)) << pf;
  }
  // Clockwise: the top-left pixel goes to the top right.
  LImageBuffer source = Pattern(LPF_B8G8R8A8, 4, 2), turned;
  ASSERT_EQ(LImage::Rotate(source, turned, 0.25), kLProcessCompleted);
  // The 4 x 2 source becomes 2 x 4, so x = 1 is the last column. The source's bottom left pixel
  // moves to the top left.
  EXPECT_EQ(At(turned, 1, 0), At(source, 0, 0));
  EXPECT_EQ(At(turned, 0, 0), At(source, 0, 1));
}

TEST(ImageRotate, AnyAngleOnTransparentBlack) {
  LImageBuffer bgr = Pattern(LPF_B8G8R8, 6, 4), out;
  EXPECT_EQ(LImage::Rotate(bgr, out, 0.1), kLProcessFailed) << "other angles take BGRA only";
  LImageBuffer source(LImageFormat(LPF_B8G8R8A8, 40, 20));
  // The arguments are blue, green, red and alpha, so this is opaque red.
  source.Clear(LPixelColour(0, 0, 255, 255));
  ASSERT_EQ(LImage::Rotate(source, out, 0.125), kLProcessCompleted);
  // 40 x 20 turned by 45 degrees: each side 60 / sqrt(2), rounded up.
  EXPECT_EQ(out.GetWidth(), 43);
  EXPECT_EQ(out.GetHeight(), 43);
  EXPECT_EQ(At(out, 21, 21), LPixelColour(0, 0, 255, 255)) << "the centre stays";
  EXPECT_EQ(At(out, 0, 0), LPixelColour(0, 0, 0, 0)) << "corners are transparent black";
  EXPECT_EQ(At(out, 42, 42), LPixelColour(0, 0, 0, 0));
  // Clockwise on screen: the source's right end now points down to the right.
  EXPECT_EQ(At(out, 30, 30).alpha, 255);
  // The point lies 9 right of and 9 above the centre, about 12.7 pixels along the source's short
  // axis, where the picture reaches only 10. The point before it is equally far out along the long
  // axis, which reaches 20.
  EXPECT_EQ(At(out, 30, 12).alpha, 0);
}

TEST(ImageCopy, RectanglesAreCutToBothImages) {
  LImageBuffer source = Pattern(LPF_B8G8R8A8, 10, 8), destination(LImageFormat(LPF_B8G8R8A8, 6, 5));
  // A flat colour marks the pixels that no copy has touched.
  destination.Clear(LPixelColour(1, 2, 3, 4));
  const auto before = PictureBytes(destination);
  // The arguments after the images are the target position, the source position and the size.
  // Source position 20, 20 lies outside 10 x 8, and having nothing to copy still counts as
  // completed.
  EXPECT_EQ(LImage::Copy(source, destination, 0, 0, 20, 20, 5, 5), kLProcessCompleted);
  EXPECT_EQ(PictureBytes(destination), before) << "wholly outside the source";
  // Of the 9 x 9 pixels asked for at 4, 3, only 2 x 2 fit into the 6 x 5 destination. The checks
  // take both corners of that piece and the pixel just left of it.
  ASSERT_EQ(LImage::Copy(source, destination, 4, 3, 1, 2, 9, 9), kLProcessCompleted);
  EXPECT_EQ(At(destination, 4, 3), At(source, 1, 2));
  EXPECT_EQ(At(destination, 5, 4), At(source, 2, 3));
  EXPECT_EQ(At(destination, 3, 3), LPixelColour(1, 2, 3, 4));
  // Reaching left of the destination: only the part inside lands.
  ASSERT_EQ(LImage::Copy(source, destination, -2, 0, 0, 0, 4, 1), kLProcessCompleted);
  // Cutting two columns off the left moves the source start along with it, from 0 to 2.
  EXPECT_EQ(At(destination, 0, 0), At(source, 2, 0));
  // Across formats through the colour of each pixel.
  LImageBuffer bgr(LImageFormat(LPF_B8G8R8, 6, 5));
  ASSERT_EQ(LImage::Copy(source, bgr, 0, 0, 3, 3, 2, 2), kLProcessCompleted);
  // Byte 3 of row 1 is the second pixel, 1, 1, which came from 4, 4 in the source. Blue is the
  // first byte and red the third; alpha has no place in this format.
  const uint8_t* p = bgr.GetPictureRow(1) + 3;
  EXPECT_EQ(p[0], At(source, 4, 4).blue);
  EXPECT_EQ(p[2], At(source, 4, 4).red);
}

TEST(ImageCopy, AlphaBlend) {
  LImageBuffer source(LImageFormat(LPF_B8G8R8A8, 3, 1)), destination(LImageFormat(LPF_B8G8R8A8, 3, 1));
  LPixelColour* s = source.GetPictureRowAs<LPixelColour>(0);
  s[0] = LPixelColour(200, 100, 50, 0);
  s[1] = LPixelColour(200, 100, 50, 255);
  s[2] = LPixelColour(200, 100, 50, 128);
  destination.Clear(LPixelColour(10, 20, 30, 100));
  LImage::CopyAlphaBlend(source, destination, 0, 0, 0, 0, 3, 1);
  EXPECT_EQ(At(destination, 0, 0), LPixelColour(10, 20, 30, 100)) << "alpha 0 keeps the destination";
  EXPECT_EQ(At(destination, 1, 0), LPixelColour(200, 100, 50, 255));
  // Colours are weighted by the source alpha and the division drops the remainder: blue is (1270 +
  // 25600) / 255 = 105. The alphas are added instead, 100 + 128 = 228.
  EXPECT_EQ(At(destination, 2, 0),
            LPixelColour((10 * 127 + 200 * 128) / 255, (20 * 127 + 100 * 128) / 255, (30 * 127 + 50 * 128) / 255, 228));
}

// Whole rows of BGRA and RGBA go through the vector loops; the same blend from an RGBA
// source onto a BGRA destination still walks pixel by pixel, and must agree.
TEST(ImageCopy, AlphaBlendOfWholeRowsEqualsThePixelWalk) {
  // A fixed seed repeats the same pictures in every run, so a failure can be reproduced.
  std::mt19937 random(5);
  auto randomImage = [&](int32_t pf, int w, int h, bool bottomUp) {
    LImageBuffer image(LImageFormat(pf, w, h, bottomUp));
    std::vector<uint8_t> bytes(size_t(w) * h * 4);
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned r = random();
      // Every fourth byte is an alpha. About a third of them become 0, a third 255 and the rest
      // random, so the two end values turn up often among the partial ones.
      bytes[i] = i % 4 == 3 && r % 3 != 0 ? uint8_t(r % 3 == 1 ? 0 : 255) : uint8_t(r >> 8);
    }
    qmtest::SetPictureBytes(image, bytes);
    return image;
  };
  // Exchanging bytes 0 and 2 while also changing the format leaves each pixel's colour as it was;
  // only the storage differs.
  auto swapRedBlue = [](const LImageBuffer& image, int32_t pf) {
    LImageBuffer other(LImageFormat(pf, image.GetWidth(), image.GetHeight()));
    std::vector<uint8_t> bytes = PictureBytes(image);
    for (size_t i = 0; i < bytes.size(); i += 4) std::swap(bytes[i], bytes[i + 2]);
    qmtest::SetPictureBytes(other, bytes);
    return other;
  };
  // The source is 37 x 23 and the destination 41 x 29. The cases cover a full copy, an inner part,
  // overhang at the left and at the top, a source start that leaves one pixel, and a target start
  // that leaves a 2 x 2 corner.
  struct Case {
    int dx, dy, sx, sy, w, h;
  } cases[] = {{0, 0, 0, 0, 37, 23}, {3, 5, 1, 2, 30, 11}, {-4, 7, 0, 3, 41, 29},
               {20, -3, 5, 0, 9, 9}, {1, 1, 36, 22, 5, 5}, {39, 27, 0, 0, 17, 3}};
  for (const Case& c : cases) {
    for (int32_t pf : {LPF_B8G8R8A8, LPF_R8G8B8A8}) {
      // An odd width makes the source bottom-up, which holds for every case but the one 30 wide.
      const LImageBuffer source = randomImage(pf, 37, 23, c.w % 2 == 1);
      LImageBuffer fast = randomImage(pf, 41, 29, c.h % 2 == 0);
      const int32_t other = pf == LPF_B8G8R8A8 ? LPF_R8G8B8A8 : LPF_B8G8R8A8;
      LImageBuffer walked(LImageFormat(pf, 41, 29));
      // Both destinations must start from the same picture, since the blend keeps part of what was
      // there.
      qmtest::SetPictureBytes(walked, PictureBytes(fast));
      LImage::CopyAlphaBlend(source, fast, c.dx, c.dy, c.sx, c.sy, c.w, c.h);
      LImage::CopyAlphaBlend(swapRedBlue(source, other), walked, c.dx, c.dy, c.sx, c.sy, c.w, c.h);
      ASSERT_EQ(PictureBytes(fast), PictureBytes(walked))
          << c.dx << "," << c.dy << " format " << pf;
    }
  }
}

// An image blended onto itself is read and written pixel by pixel in picture order.
TEST(ImageCopy, AlphaBlendOntoItselfKeepsThePixelOrder) {
  // Moving right or down makes a pixel just written the source of a later step, so changes build
  // up along the way. Moving up and left writes only to pixels that have already been read.
  for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, -1}}) {
    LImageBuffer image = Pattern(LPF_B8G8R8A8, 9, 7, 3);
    std::vector<LPixelColour> pixels;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) pixels.push_back(At(image, x, y));
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 9; ++x) {
        const int tx = x + dx, ty = y + dy;
        // Targets outside the picture are skipped, as the cut to the destination does in the real
        // call.
        if (tx < 0 || ty < 0 || tx >= 9 || ty >= 7) continue;
        const LPixelColour s = pixels[size_t(y * 9 + x)];
        // Has to be a reference: the blended value goes back into the array, where a later step
        // may read it as its source.
        LPixelColour& d = pixels[size_t(ty * 9 + tx)];
        d.blue = uint8_t((d.blue * (255 - s.alpha) + s.blue * s.alpha) / 255);
        d.green = uint8_t((d.green * (255 - s.alpha) + s.green * s.alpha) / 255);
        d.red = uint8_t((d.red * (255 - s.alpha) + s.red * s.alpha) / 255);
        // The sum is formed as an int and capped, so 200 + 100 gives 255 rather than wrapping to
        // 44.
        d.alpha = uint8_t(std::min(255, d.alpha + s.alpha));
      }
    }
    LImage::CopyAlphaBlend(image, image, dx, dy, 0, 0, 9, 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x)
        ASSERT_EQ(At(image, x, y), pixels[size_t(y * 9 + x)]) << dx << "," << dy;
  }
}

// Failure shows in two ways: LoadResource returns false, for an encoding it does not take or a
// number without a picture, and Load returns 0, for empty data or an unknown encoding.
TEST(ImageResource, OnlyTheFourResourceFormats) {
  LImageBuffer image;
  EXPECT_FALSE(LImage::LoadResource(image, 1, LImage::kEncodingPCX));
  EXPECT_FALSE(LImage::LoadResource(image, 987654, LImage::kEncodingPNG));
  EXPECT_EQ(LImage::Load(image, nullptr, 0, LImage::kEncodingPNG), 0);
  EXPECT_EQ(LImage::Load(image, reinterpret_cast<const unsigned char*>("x"), 1, 99), 0);
}

// A program run from the build tree has no installed folder: shipped pictures and masks
// come from the source tree's resources, as the window layer's do.
TEST(ImageResource, ShippedPicturesAreFoundOutsideAnInstall) {
  LImageBuffer image;
  ASSERT_TRUE(LImage::LoadResource(image, 362, LImage::kEncodingJPEG));
  EXPECT_EQ(image.GetWidth(), 384);
  // The image still holds the first picture here. Stopping at a failed load keeps the width check
  // from passing on what that picture left behind.
  ASSERT_TRUE(LImage::LoadResource(image, 604, LImage::kEncodingPNG));
  EXPECT_GT(image.GetWidth(), 0);
}

}  // namespace
