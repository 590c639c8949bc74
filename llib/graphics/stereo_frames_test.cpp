// Splitting stereoscopic frames into views and combining views, checked pixel by pixel
// against where each view sits in the layout.
#include "llib/graphics/stereo_frames.h"

#include <gtest/gtest.h>

#include "llib/graphics/image_stack.h"
#include <cstring>

#include "llib/graphics/image_scale.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/graphics/pixel_format_convert.h"

namespace {

// Every pixel tells where it came from.
LImageBuffer Pattern(int w, int h, bool bottomUp = false, int seed = 0) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h, bottomUp));
  for (int y = 0; y < h; ++y) {
    auto* row = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < w; ++x) {
      row[x].b = uint8_t(x * 7 + seed);
      row[x].g = uint8_t(y * 3 + x / 256);
      row[x].r = uint8_t(x + y + seed * 5);
      row[x].a = 200;
    }
  }
  return image;
}

LPFB8G8R8A8 At(const LImageBuffer& image, int x, int y) { return image.GetPictureRowAs<LPFB8G8R8A8>(y)[x]; }

bool SameArea(const LImageBuffer& a, int ax, int ay, const LImageBuffer& b, int bx, int by, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      LPFB8G8R8A8 p = At(a, ax + x, ay + y), q = At(b, bx + x, by + y);
      if (p.b != q.b || p.g != q.g || p.r != q.r || p.a != q.a) return false;
    }
  return true;
}

TEST(StereoFrames, SplitsEachBlockLayoutIntoItsViewsInDisplayOrder) {
  struct Case {
    stereoformat_t layout;
    int w, h;
    int viewW, viewH;
    bool rightFirst;
  };
  for (const Case& c : {Case{2, 1920, 1080, 960, 1080, true}, Case{3, 64, 10, 32, 10, false},
                        Case{4, 40, 30, 40, 15, true}, Case{5, 40, 30, 40, 15, false}}) {
    for (bool bottomUp : {false, true}) {
      SCOPED_TRACE(testing::Message() << "layout " << c.layout << " bottomUp " << bottomUp);
      LImageBuffer frame = Pattern(c.w, c.h, bottomUp);
      LIPStereo stereo;
      stereo.inputFormat = c.layout;
      LImageBuffer left, right;
      ASSERT_TRUE(stereo.ReadLeftRight(frame, left, right));
      ASSERT_EQ(left.GetWidth(), c.viewW);
      ASSERT_EQ(left.GetHeight(), c.viewH);
      ASSERT_EQ(right.GetFormat(), left.GetFormat());
      const int sx = c.w - c.viewW, sy = c.h - c.viewH;
      const LImageBuffer& first = c.rightFirst ? right : left;
      const LImageBuffer& second = c.rightFirst ? left : right;
      EXPECT_TRUE(SameArea(first, 0, 0, frame, 0, 0, c.viewW, c.viewH));
      EXPECT_TRUE(SameArea(second, 0, 0, frame, sx, sy, c.viewW, c.viewH));
    }
  }
}

TEST(StereoFrames, CombinesViewsByLayoutAndRoundTripsTheSplit) {
  LImageBuffer left = Pattern(960, 1080, false, 1), right = Pattern(960, 1080, false, 2);
  LIPStereo stereo;
  stereo.outputFormat = 4;
  LImageBuffer frame;
  ASSERT_TRUE(stereo.MultiplexBuffers(frame, left, right));
  ASSERT_EQ(frame.GetWidth(), 960);
  ASSERT_EQ(frame.GetHeight(), 2160);
  EXPECT_TRUE(SameArea(frame, 0, 0, right, 0, 0, 960, 1080));
  EXPECT_TRUE(SameArea(frame, 0, 1080, left, 0, 0, 960, 1080));

  for (stereoformat_t layout : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(layout);
    LImageBuffer l = Pattern(30, 20, false, 3), r = Pattern(30, 20, true, 4), joined, l2, r2;
    stereo.outputFormat = stereo.inputFormat = layout;
    ASSERT_TRUE(stereo.MultiplexBuffers(joined, l, r));
    if (layout == 0 || layout == 1) {
      EXPECT_TRUE(SameArea(joined, 0, 0, layout == 0 ? r : l, 0, 0, 30, 20));
      continue;
    }
    ASSERT_TRUE(stereo.ReadLeftRight(joined, l2, r2));
    EXPECT_TRUE(SameArea(l2, 0, 0, l, 0, 0, 30, 20));
    EXPECT_TRUE(SameArea(r2, 0, 0, r, 0, 0, 30, 20));
  }
}

TEST(StereoFrames, AnaglyphSplitThenMergeGivesTheSourceColoursOpaque) {
  for (stereoformat_t layout : {6, 7}) {
    for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8}) {
      SCOPED_TRACE(testing::Message() << "layout " << layout << " pf " << pf);
      LImageBuffer source = Pattern(33, 17);
      LImageBuffer frame(LImageFormat(pf, 33, 17));
      LConvertPixelFormat(frame, source);
      LIPStereo stereo;
      stereo.inputFormat = stereo.outputFormat = layout;
      LImageBuffer left, right, merged;
      ASSERT_TRUE(stereo.ReadLeftRight(frame, left, right));
      EXPECT_EQ(left.GetPixelFormat(), pf);
      ASSERT_TRUE(stereo.MultiplexBuffers(merged, left, right));
      LImageBuffer back(LImageFormat(LPF_B8G8R8A8, 33, 17));
      LConvertPixelFormat(back, merged);
      for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x) {
          LPFB8G8R8A8 p = At(back, x, y), q = At(source, x, y);
          ASSERT_EQ(p.b, q.b);
          ASSERT_EQ(p.g, q.g);
          ASSERT_EQ(p.r, q.r);
          ASSERT_EQ(p.a, 255);
        }
      // The red eye holds only red.
      const LImageBuffer& red = layout == 6 ? right : left;
      if (pf == LPF_B8G8R8A8) {
        EXPECT_EQ(At(red, 5, 5).b, 0);
        EXPECT_EQ(At(red, 5, 5).r, At(source, 5, 5).r);
      }
    }
  }
}

TEST(StereoFrames, RefusesUnknownLayoutsAndMismatchedBuffersWithoutWriting) {
  LImageBuffer frame = Pattern(40, 20), l = Pattern(20, 20), r = Pattern(20, 20);
  const std::vector<uint8_t> before = qmtest::PictureBytes(frame);
  LIPStereo stereo;
  for (stereoformat_t layout : {-1, 8, 100}) {
    stereo.inputFormat = stereo.outputFormat = layout;
    LImageBuffer a, b;
    EXPECT_FALSE(stereo.ReadLeftRight(frame, a, b));
    EXPECT_FALSE(stereo.MultiplexBuffers(frame, l, r));
  }
  // Views of different sizes, and an output that is valid but too small, are refused.
  stereo.outputFormat = 3;
  LImageBuffer small = Pattern(10, 20);
  EXPECT_FALSE(stereo.MultiplexBuffers(frame, l, small));
  LImageBuffer tooSmall = Pattern(30, 20);
  const std::vector<uint8_t> tooSmallBefore = qmtest::PictureBytes(tooSmall);
  EXPECT_FALSE(stereo.MultiplexBuffers(tooSmall, l, r));
  EXPECT_EQ(qmtest::PictureBytes(tooSmall), tooSmallBefore);
  EXPECT_EQ(qmtest::PictureBytes(frame), before);
  // Channel work on images of different sizes or non-BGRA formats writes nothing.
  LImageBuffer out = Pattern(20, 20, false, 9);
  const std::vector<uint8_t> outBefore = qmtest::PictureBytes(out);
  LImageBufferMergeChannels(out, l, small, kStereoChannelCyan);
  LImageBufferExtractChannels(out, frame, kStereoChannelRed);
  LImageBuffer rgb16(LImageFormat(LPF_B5G6R5, 20, 20));
  LImageBufferExtractChannels(out, rgb16, kStereoChannelRed);
  EXPECT_EQ(qmtest::PictureBytes(out), outBefore);
}

TEST(StereoFrames, KeepsAValidOutputBuffer) {
  LIPStereo stereo;
  stereo.inputFormat = 2;
  LImageBuffer frame = Pattern(40, 10), left = Pattern(20, 10, false, 5), right = Pattern(20, 10, false, 6);
  const unsigned char* leftPixels = left.GetData();
  ASSERT_TRUE(stereo.ReadLeftRight(frame, left, right));
  EXPECT_EQ(left.GetData(), leftPixels);
  stereo.outputFormat = 2;
  LImageBuffer out = Pattern(40, 10, false, 8);
  const unsigned char* outPixels = out.GetData();
  ASSERT_TRUE(stereo.MultiplexBuffers(out, left, right));
  EXPECT_EQ(out.GetData(), outPixels);
  EXPECT_TRUE(SameArea(out, 0, 0, frame, 0, 0, 40, 10));
}

TEST(StereoFrames, PseudoThreeDCutsTheLeftEyeFromTheMiddleOfAWiderCopy) {
  for (int w : {100, 1000}) {
    SCOPED_TRACE(w);
    const int wider = w + w / 100, offset = (wider - w) / 2;
    LImageBuffer current = Pattern(w, 4, false, 1), previous = Pattern(w, 4, false, 2);
    LImageBuffer scaled(LImageFormat(LPF_B8G8R8A8, wider, 4));
    LApplyImageProcess(scaled, current, LImgProScaleBi());
    LImageBuffer scaledPrevious(LImageFormat(LPF_B8G8R8A8, wider, 4));
    LApplyImageProcess(scaledPrevious, previous, LImgProScaleBi());
    LIPStereo stereo;
    stereo.inputFormat = 1;
    LImageBuffer left, right;
    ASSERT_TRUE(stereo.ReadLeftRight(current, previous, left, right));
    EXPECT_EQ(left.GetWidth(), w);
    EXPECT_TRUE(SameArea(left, 0, 0, scaled, offset, 0, w, 4));
    EXPECT_TRUE(SameArea(right, 0, 0, scaledPrevious, 0, 0, w, 4));
    stereo.inputFormat = 2;
    EXPECT_FALSE(stereo.ReadLeftRight(current, previous, left, right));
  }
}

TEST(StereoFrames, DescribesOnlyTheStereoLayouts) {
  EXPECT_STREQ(LGetStereoscopicFormatDescription(2), "Side by Side, Right Image First");
  EXPECT_STREQ(LGetStereoscopicFormatDescription(7), "Anaglyph Image, Red-Cyan");
  for (stereoformat_t f : {-1, 0, 1, 8}) EXPECT_STREQ(LGetStereoscopicFormatDescription(f), "");
}

TEST(ImageStack, StacksOnlyIntoADestinationOfTheSummedSize) {
  LImageBuffer top = Pattern(100, 50, false, 1), bottom = Pattern(100, 40, true, 2);
  LImageBuffer fits = Pattern(100, 90, false, 3), tooShort = Pattern(100, 80, false, 3);
  const std::vector<uint8_t> shortBefore = qmtest::PictureBytes(tooShort);
  LImageBufferStackVertical(fits, top, bottom);
  LImageBufferStackVertical(tooShort, top, bottom);
  EXPECT_TRUE(SameArea(fits, 0, 0, top, 0, 0, 100, 50));
  EXPECT_TRUE(SameArea(fits, 0, 50, bottom, 0, 0, 100, 40));
  EXPECT_EQ(qmtest::PictureBytes(tooShort), shortBefore);

  LImageBuffer wide = Pattern(200, 40, false, 4);
  LImageBufferStackHorizontal(wide, top, bottom);  // heights differ: rows up to the shorter
  EXPECT_TRUE(SameArea(wide, 100, 0, bottom, 0, 0, 100, 40));
  // Three-byte rows padded to four bytes: the views' strides add up to more than the
  // destination's.
  LImageBuffer narrowLeft(LImageFormat(LPF_B8G8R8, 3, 2)), narrowRight(LImageFormat(LPF_B8G8R8, 3, 2)),
      narrow(LImageFormat(LPF_B8G8R8, 6, 2));
  narrowLeft.Clear(LPixelColour(1, 2, 3, 255));
  narrowRight.Clear(LPixelColour(7, 8, 9, 255));
  ASSERT_LT(narrow.GetRowStride(), 2 * narrowLeft.GetRowStride());
  EXPECT_TRUE(LImageBufferStackHorizontal(narrow, narrowLeft, narrowRight));
  EXPECT_EQ(qmtest::PictureBytes(narrow),
            std::vector<uint8_t>({1, 2, 3, 1, 2, 3, 1, 2, 3, 7, 8, 9, 7, 8, 9, 7, 8, 9,
                                  1, 2, 3, 1, 2, 3, 1, 2, 3, 7, 8, 9, 7, 8, 9, 7, 8, 9}));
  LImageBuffer otherFormat(LImageFormat(LPF_B8G8R8, 200, 40));
  otherFormat.Clear(LPixelColour(1, 2, 3, 4));
  const std::vector<uint8_t> otherBefore = qmtest::PictureBytes(otherFormat);
  LImageBufferStackHorizontal(otherFormat, top, bottom);
  EXPECT_EQ(qmtest::PictureBytes(otherFormat), otherBefore);
}

TEST(ImageStack, StacksTheChromaPlanesOfPlanarPictures) {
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
  EXPECT_EQ(tall.GetPictureRow(12)[3], 40);
  EXPECT_EQ(tall.GetFirstScanLineU()[0], 20);
  EXPECT_EQ((tall.GetFirstScanLineV() + 6 * tall.GetStrideV())[7], 60);
  LImageBufferStackHorizontal(wide, a, b);
  EXPECT_EQ(wide.GetPictureRow(7)[20], 40);
  EXPECT_EQ((wide.GetFirstScanLineU() + 3 * wide.GetStrideU())[9], 50);
  EXPECT_EQ(wide.GetFirstScanLineV()[2], 30);
}

}  // namespace
