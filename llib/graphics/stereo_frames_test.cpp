// Splitting stereoscopic frames into views and combining views, checked pixel by pixel
// against where each view sits in the layout.
#include "llib/graphics/stereo_frames.h"

#include <gtest/gtest.h>

#include "llib/graphics/image_scale.h"
#include "llib/graphics/image_test_support.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/graphics/pixel_format_convert.h"

namespace {

using qmtest::OriginPattern;
using qmtest::SameBGRAArea;

LPFB8G8R8A8 At(const LImageBuffer& image, int x, int y) { return qmtest::BGRAAt(image, x, y); }

// In all four layouts the even numbers store the right view first and the odd ones the left: 2 and
// 3 side by side, 4 and 5 one above the other.
TEST(StereoFrames, SplitsEachBlockLayoutIntoItsViewsInDisplayOrder) {
  struct Case {
    stereoformat_t layout;
    int w, h;
    int viewW, viewH;
    bool rightFirst;
  };
  for (const Case& c : {Case{2, 1920, 1080, 960, 1080, true}, Case{3, 64, 10, 32, 10, false},
                        Case{4, 40, 30, 40, 15, true}, Case{5, 40, 30, 40, 15, false}}) {
    // The expected positions are the same for both row orders, because the views are compared by
    // picture coordinates and not by their place in memory.
    for (bool bottomUp : {false, true}) {
      SCOPED_TRACE(testing::Message() << "layout " << c.layout << " bottomUp " << bottomUp);
      LImageBuffer frame = OriginPattern(c.w, c.h, bottomUp);
      LIPStereo stereo;
      stereo.inputFormat = c.layout;
      LImageBuffer left, right;
      ASSERT_TRUE(stereo.ReadLeftRight(frame, left, right));
      ASSERT_EQ(left.GetWidth(), c.viewW);
      ASSERT_EQ(left.GetHeight(), c.viewH);
      // The format carries the size as well as the pixel format, so this one check also covers the
      // width and height of the right view.
      ASSERT_EQ(right.GetFormat(), left.GetFormat());
      // The second view starts where the first one ends, and one of the two offsets is zero.
      // Layout 2 gives sx = 1920 - 960 = 960 and sy = 0; layout 4 gives sx = 0 and sy = 30 - 15 =
      // 15.
      const int sx = c.w - c.viewW, sy = c.h - c.viewH;
      const LImageBuffer& first = c.rightFirst ? right : left;
      const LImageBuffer& second = c.rightFirst ? left : right;
      EXPECT_TRUE(SameBGRAArea(first, 0, 0, frame, 0, 0, c.viewW, c.viewH));
      EXPECT_TRUE(SameBGRAArea(second, 0, 0, frame, sx, sy, c.viewW, c.viewH));
    }
  }
}

TEST(StereoFrames, CombinesViewsByLayoutAndRoundTripsTheSplit) {
  // The eyes are built with different last arguments, since two equal pictures would let swapped
  // views pass.
  LImageBuffer left = OriginPattern(960, 1080, false, 1), right = OriginPattern(960, 1080, false, 2);
  LIPStereo stereo;
  stereo.outputFormat = 4;
  LImageBuffer frame;
  ASSERT_TRUE(stereo.MultiplexBuffers(frame, left, right));
  ASSERT_EQ(frame.GetWidth(), 960);
  // Layout 4 stacks the views, so the height is 1080 + 1080 and the left view begins at row 1080.
  ASSERT_EQ(frame.GetHeight(), 2160);
  EXPECT_TRUE(SameBGRAArea(frame, 0, 0, right, 0, 0, 960, 1080));
  EXPECT_TRUE(SameBGRAArea(frame, 0, 1080, left, 0, 0, 960, 1080));

  for (stereoformat_t layout : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(layout);
    // One view is top-down and the other bottom-up, so joining has to cope with mixed row orders.
    LImageBuffer l = OriginPattern(30, 20, false, 3), r = OriginPattern(30, 20, true, 4), joined, l2, r2;
    // MultiplexBuffers follows outputFormat and ReadLeftRight follows inputFormat; the round trip
    // needs both set to the same layout.
    stereo.outputFormat = stereo.inputFormat = layout;
    ASSERT_TRUE(stereo.MultiplexBuffers(joined, l, r));
    // Layouts 0 and 1 put out a single eye, right for 0 and left for 1, so there is no second view
    // to split back out.
    if (layout == 0 || layout == 1) {
      EXPECT_TRUE(SameBGRAArea(joined, 0, 0, layout == 0 ? r : l, 0, 0, 30, 20));
      continue;
    }
    ASSERT_TRUE(stereo.ReadLeftRight(joined, l2, r2));
    EXPECT_TRUE(SameBGRAArea(l2, 0, 0, l, 0, 0, 30, 20));
    EXPECT_TRUE(SameBGRAArea(r2, 0, 0, r, 0, 0, 30, 20));
  }
}

TEST(StereoFrames, AnaglyphSplitThenMergeGivesTheSourceColoursOpaque) {
  // Layout 6 has its red channel in the right eye and layout 7 in the left one; both are tried
  // with and without an alpha byte.
  for (stereoformat_t layout : {6, 7}) {
    for (int32_t pf : {LPF_B8G8R8A8, LPF_B8G8R8}) {
      SCOPED_TRACE(testing::Message() << "layout " << layout << " pf " << pf);
      LImageBuffer source = OriginPattern(33, 17);
      LImageBuffer frame(LImageFormat(pf, 33, 17));
      LConvertPixelFormat(frame, source);
      LIPStereo stereo;
      stereo.inputFormat = stereo.outputFormat = layout;
      LImageBuffer left, right, merged;
      ASSERT_TRUE(stereo.ReadLeftRight(frame, left, right));
      EXPECT_EQ(left.GetPixelFormat(), pf);
      ASSERT_TRUE(stereo.MultiplexBuffers(merged, left, right));
      // Converting the merged picture to four-byte pixels lets one loop check both source formats.
      LImageBuffer back(LImageFormat(LPF_B8G8R8A8, 33, 17));
      LConvertPixelFormat(back, merged);
      for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x) {
          LPFB8G8R8A8 p = At(back, x, y), q = At(source, x, y);
          ASSERT_EQ(p.b, q.b);
          ASSERT_EQ(p.g, q.g);
          ASSERT_EQ(p.r, q.r);
          // Alpha is compared with 255 and not with the source, since the merged picture must be
          // opaque whatever alpha the source held.
          ASSERT_EQ(p.a, 255);
        }
      // The red eye holds only red.
      const LImageBuffer& red = layout == 6 ? right : left;
      // At reads four-byte pixels, so the eye itself is inspected only in the format that has
      // them.
      if (pf == LPF_B8G8R8A8) {
        EXPECT_EQ(At(red, 5, 5).b, 0);
        EXPECT_EQ(At(red, 5, 5).r, At(source, 5, 5).r);
      }
    }
  }
}

TEST(StereoFrames, RefusesUnknownLayoutsAndMismatchedBuffersWithoutWriting) {
  // The frame is exactly as large as the two views side by side, so in the loop only the layout
  // number can be the reason for a refusal.
  LImageBuffer frame = OriginPattern(40, 20), l = OriginPattern(20, 20), r = OriginPattern(20, 20);
  const std::vector<uint8_t> before = qmtest::PictureBytes(frame);
  LIPStereo stereo;
  // The values -1 and 8 lie directly outside the accepted range of 0 to 7.
  for (stereoformat_t layout : {-1, 8, 100}) {
    stereo.inputFormat = stereo.outputFormat = layout;
    LImageBuffer a, b;
    EXPECT_FALSE(stereo.ReadLeftRight(frame, a, b));
    EXPECT_FALSE(stereo.MultiplexBuffers(frame, l, r));
  }
  // Views of different sizes, and an output that is valid but too small, are refused.
  stereo.outputFormat = 3;
  LImageBuffer small = OriginPattern(10, 20);
  EXPECT_FALSE(stereo.MultiplexBuffers(frame, l, small));
  // Two views of 20 by 20 need a frame 40 wide in layout 3; this one has 30.
  LImageBuffer tooSmall = OriginPattern(30, 20);
  const std::vector<uint8_t> tooSmallBefore = qmtest::PictureBytes(tooSmall);
  EXPECT_FALSE(stereo.MultiplexBuffers(tooSmall, l, r));
  EXPECT_EQ(qmtest::PictureBytes(tooSmall), tooSmallBefore);
  // Comparing the frame only here covers the refused calls above that had it as their output.
  EXPECT_EQ(qmtest::PictureBytes(frame), before);
  // Channel work on images of different sizes or non-BGRA formats writes nothing.
  LImageBuffer out = OriginPattern(20, 20, false, 9);
  const std::vector<uint8_t> outBefore = qmtest::PictureBytes(out);
  LImageBufferMergeChannels(out, l, small, kStereoChannelCyan);
  LImageBufferExtractChannels(out, frame, kStereoChannelRed);
  // This picture has the same size as out, so its pixel format is the only thing left to refuse.
  LImageBuffer rgb16(LImageFormat(LPF_B5G6R5, 20, 20));
  LImageBufferExtractChannels(out, rgb16, kStereoChannelRed);
  EXPECT_EQ(qmtest::PictureBytes(out), outBefore);
}

TEST(StereoFrames, KeepsAValidOutputBuffer) {
  LIPStereo stereo;
  stereo.inputFormat = 2;
  LImageBuffer frame = OriginPattern(40, 10), left = OriginPattern(20, 10, false, 5), right = OriginPattern(20, 10, false, 6);
  // An unchanged data pointer after the call shows that the pixels were written into the caller's
  // buffer and not into a new one.
  const unsigned char* leftPixels = left.GetData();
  ASSERT_TRUE(stereo.ReadLeftRight(frame, left, right));
  EXPECT_EQ(left.GetData(), leftPixels);
  stereo.outputFormat = 2;
  LImageBuffer out = OriginPattern(40, 10, false, 8);
  const unsigned char* outPixels = out.GetData();
  ASSERT_TRUE(stereo.MultiplexBuffers(out, left, right));
  EXPECT_EQ(out.GetData(), outPixels);
  // Splitting and joining with the same layout must give back the whole frame, replacing the
  // pattern out was created with.
  EXPECT_TRUE(SameBGRAArea(out, 0, 0, frame, 0, 0, 40, 10));
}

TEST(StereoFrames, PseudoThreeDCutsTheLeftEyeFromTheMiddleOfAWiderCopy) {
  for (int w : {100, 1000}) {
    SCOPED_TRACE(w);
    // Width 100 gives a copy of 101 and an offset of 0, which could not tell a middle cut from a
    // left one; width 1000 gives 1010 and an offset of 5, which can.
    const int wider = w + w / 100, offset = (wider - w) / 2;
    LImageBuffer current = OriginPattern(w, 4, false, 1), previous = OriginPattern(w, 4, false, 2);
    LImageBuffer scaled(LImageFormat(LPF_B8G8R8A8, wider, 4));
    LApplyImageProcess(scaled, current, LImgProScaleBi());
    LImageBuffer scaledPrevious(LImageFormat(LPF_B8G8R8A8, wider, 4));
    LApplyImageProcess(scaledPrevious, previous, LImgProScaleBi());
    LIPStereo stereo;
    stereo.inputFormat = 1;
    LImageBuffer left, right;
    ASSERT_TRUE(stereo.ReadLeftRight(current, previous, left, right));
    EXPECT_EQ(left.GetWidth(), w);
    EXPECT_TRUE(SameBGRAArea(left, 0, 0, scaled, offset, 0, w, 4));
    // The right eye comes from the previous frame and is taken from column 0 of its wider copy,
    // with no offset.
    EXPECT_TRUE(SameBGRAArea(right, 0, 0, scaledPrevious, 0, 0, w, 4));
    stereo.inputFormat = 2;
    // The form that takes two frames accepts layout 1 here, but refuses layout 2, whose single
    // frame already holds both views.
    EXPECT_FALSE(stereo.ReadLeftRight(current, previous, left, right));
  }
}

TEST(StereoFrames, DescribesOnlyTheStereoLayouts) {
  EXPECT_STREQ(LGetStereoscopicFormatDescription(2), "Side by Side, Right Image First");
  EXPECT_STREQ(LGetStereoscopicFormatDescription(7), "Anaglyph Image, Red-Cyan");
  // The result for other numbers is an empty string and not null, which EXPECT_STREQ tells apart.
  for (stereoformat_t f : {-1, 0, 1, 8}) EXPECT_STREQ(LGetStereoscopicFormatDescription(f), "");
}

}  // namespace
