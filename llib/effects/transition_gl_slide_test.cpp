// Slide, Bounce and Zoom drawn with OpenGL on the offscreen context: the ends reproduce
// both pictures, the slide matches ffmpeg's xfade slideleft, the easing and bounce curves
// at their edges, the zoom windows against ffmpeg's crop and scale, and bad input.
#include "llib/effects/transition_gl_slide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "llib/effects/transition_gl_test_support.h"

namespace {

using namespace gltransitiontest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Mode 1 follows -ln(1 - p) / 3 and reaches 1 already at 1 - e^-3, about 0.95. Mode 2 is its
// mirror image and stays at 0 up to e^-3, about 0.05. Mode 7 has no curve of its own here and
// returns the progress as mode 0 does.
TEST(GLSlideCurves, EasingBounceAndTheCubicAtTheirEdges) {
  const double e3 = std::exp(-3.0);
  struct Case {
    int mode;
    double progress, eased;
  } cases[] = {
      {0, 0.3, 0.3},           {0, -1, 0},          {0, 2, 1},           {0, kNaN, 0},
      {1, 0, 0},               {1, 1 - e3, 1},      {1, 1 - e3 - 0.01, std::log(e3 + 0.01) / -3},
      {1, 1, 1},               {1, 5, 1},           {2, 0, 0},           {2, e3, 0},
      {2, e3 + 0.01, std::log(e3 + 0.01) / 3 + 1}, {2, -3, 0},          {2, 1, 1},
      {3, 0, 0},               {3, 0.5, 1 + 0.125 * std::log(0.02)},     {3, 1, 1},           {3, -1, 0},
      {3, 0.25, -0.125 * std::log(1 - 1.96 * 0.25)}, {7, 0.4, 0.4},
  };
  // Mode 3 has one formula for each half, and 0.5 belongs to the second: 1 + 0.125 * ln(0.02) is
  // about 0.511, where the first half's formula would give 0.489.
  for (const Case& c : cases) {
    EXPECT_NEAR(LVideoTransitionSlide::Ease(c.mode, c.progress), c.eased, 1e-6)
        << "mode " << c.mode << " at " << c.progress;
  }
  // Just past the flat part the value is ln(1 + 0.0001 / e^-3) / 3, about 0.0007, so the curve has
  // to leave 0 without a jump.
  EXPECT_LT(LVideoTransitionSlide::Ease(2, e3 + 1e-4), 0.01) << "mode 2 leaves its start only after e^-3";
  EXPECT_GT(LVideoTransitionSlide::Ease(2, e3 + 1e-4), 0);

  EXPECT_DOUBLE_EQ(InterpolatePosition(0, 1, 0.5), 0.5);
  // 3t^2 - 2t^3 at 0.25 is 0.1875 - 0.03125 = 0.15625; a straight line would give 0.25.
  EXPECT_DOUBLE_EQ(InterpolatePosition(0, 1, 0.25), 0.15625);
  EXPECT_DOUBLE_EQ(InterpolatePosition(2, 6, 1), 6);

  EXPECT_DOUBLE_EQ(LVideoTransitionBounce::Remaining(0, 3), 1);
  EXPECT_NEAR(LVideoTransitionBounce::Remaining(1, 3), 0, 1e-12);
  for (double p : {-1.0, 0.3, 2.0, kNaN}) {
    for (int bounces : {-5, 0, 3, 1000000}) {
      const double c = LVideoTransitionBounce::Remaining(p, bounces);
      // Comparisons with not a number are false, so a NaN result fails this range test too.
      EXPECT_TRUE(c >= 0 && c <= 1) << p << " with " << bounces << " bounces: " << c;
    }
  }
  double x = 0, y = 0;
  LVideoTransitionSlide slide("");
  slide.GetTranslatedCoordinates(x, y, 0, false);
  EXPECT_DOUBLE_EQ(x, 2) << "the default to-picture starts one frame to the right";
  EXPECT_DOUBLE_EQ(y, 0);
  slide.GetTranslatedCoordinates(x, y, 1, true);
  EXPECT_DOUBLE_EQ(x, 0) << "and the default from-picture stays";
}

using GLSlideTest = GLTransitionTest;

TEST_F(GLSlideTest, TheEndsReproduceBothPicturesAndAMissingPictureIsTransparent) {
  for (const char* settings : {"", "0 50 100 50 0 3", "0 50 100 50 0 0"}) {
    SCOPED_TRACE(std::string("settings \"") + settings + "\"");
    LVideoTransition slide(35, settings);
    LImageBuffer out = Frame();
    ASSERT_TRUE(slide.Process(out, from_, to_, 0));
    EXPECT_GE(Psnr(out, from_), 40);
    ASSERT_TRUE(slide.Process(out, from_, to_, 1));
    EXPECT_GE(Psnr(out, to_), 40);
    ASSERT_TRUE(slide.Process(out, from_, to_, -4)) << "progress outside 0 ... 1 is held to it";
    EXPECT_GE(Psnr(out, from_), 40);
  }
  // Offsets 0, 50 and 100 convert to -2, 0 and 2. At progress 1 the from-picture has moved a full
  // frame and is out of sight, which leaves just the place of the missing to-picture.
  LVideoTransition slide(35, "0 50 100 50 0 0");
  LImageBuffer out = Frame();
  ASSERT_TRUE(slide.Process(out, from_, LImageBuffer(), 1));
  EXPECT_TRUE(AllTransparent(out)) << "no to-picture: transparent black where it would be";
  LImageBuffer bgr{LImageFormat(LPF_B8G8R8, 64, 36)};
  EXPECT_FALSE(slide.Process(bgr, from_, to_, 0.5)) << "BGR is not taken";

  LVideoTransition bounce(41, "0 50 100 50 0 0 3");
  ASSERT_TRUE(bounce.Process(out, from_, to_, 0));
  EXPECT_GE(Psnr(out, from_), 40);
  ASSERT_TRUE(bounce.Process(out, from_, to_, 1));
  EXPECT_GE(Psnr(out, to_), 40);
}

// Sixteenths of a 1.6 s xfade at 10 frames per second: progress values that ffmpeg holds
// exactly, so its truncated shifts are whole (tenths fall a pixel short in its floats).
TEST_F(GLSlideTest, TheSlideMatchesFfmpegSlideLeftAtSeventeenProgressValues) {
  const std::string fromPath = effecttest::TestRoot() + "/from.bgra", toPath = effecttest::TestRoot() + "/to.bgra";
  ASSERT_TRUE(qmtest::WriteFile(fromPath, effecttest::Bytes(from_)));
  ASSERT_TRUE(qmtest::WriteFile(toPath, effecttest::Bytes(to_)));
  // Each input holds a single raw frame. The loop repeats it 29 times to make 30 frames, and the
  // new time base sets them 0.1 s apart, so a 1.6 s fade takes 16 steps and frames 0 to 16 include
  // both ends.
  const std::string still = "loop=loop=29:size=1:start=0,settb=1/10,setpts=N,format=gbrap";
  effecttest::ToolResult r = effecttest::RunTool(
    {"ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "1280x720", "-framerate", "10", "-i",
     fromPath, "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "1280x720", "-framerate", "10", "-i", toPath,
     "-filter_complex", "[0]" + still + "[a];[1]" + still + "[b];[a][b]xfade=transition=slideleft:duration=1.6:offset=0,format=bgra",
     "-frames:v", "17", "-f", "rawvideo", "-pix_fmt", "bgra", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t frameBytes = size_t(kWidth) * kHeight * 4;
  // The exact size keeps every substr below on a frame boundary and inside the output; a start
  // beyond the end would throw.
  ASSERT_EQ(r.out.size(), 17 * frameBytes);
  LVideoTransition slide(35, "0 50 100 50 0 0");
  LImageBuffer out = Frame();
  // One step moves the pictures by 1280 / 16 = 80 pixels.
  for (int k = 0; k <= 16; ++k) {
    ASSERT_TRUE(slide.Process(out, from_, to_, k / 16.0));
    const double psnr = effecttest::Psnr(effecttest::Bytes(out), r.out.substr(k * frameBytes, frameBytes));
    EXPECT_GE(psnr, 35) << "progress " << k / 16.0;
  }
}

TEST_F(GLSlideTest, ZoomWithFourZerosGoesIntoAndOutOfTheCentreQuartersWhileFading) {
  // ffmpeg's own zoom into the centre quarter, for the window at its end.
  const std::string quarter = effecttest::FfmpegFiltered(from_, "crop=640:360:320:180,scale=1280:720:flags=bilinear");
  // The end window covers the same area as the crop: 320 / 1280 = 0.25 and (320 + 640) / 1280 =
  // 0.75 across, 180 / 720 and 540 / 720 down.
  LGLZoom zoom(LRectangleF(0, 0, 1, 1), LRectangleF(0.25, 0.25, 0.75, 0.75), LGLZoom::kSmoothMotion);
  LImageBuffer out = Frame();
  ASSERT_EQ(zoom.ProcessImage(out, from_, 1), 0);
  EXPECT_GE(effecttest::Psnr(effecttest::Bytes(out), quarter), 28);
  ASSERT_EQ(zoom.ProcessImage(out, from_, 0), 0);
  EXPECT_GE(Psnr(out, from_), 40);
  // A window half outside the picture leaves its outside part transparent.
  LGLZoom outside(LRectangleF(0.5, 0, 1.5, 1), LRectangleF(0.5, 0, 1.5, 1), 0);
  ASSERT_EQ(outside.ProcessImage(out, from_, 0), 0);
  // Half of the window, 0.5 to 1, lies on the picture and fills output columns 0 to 639. This
  // check and the next allow one column more or less at the edge.
  EXPECT_TRUE(CoveredColumns(out, 360).back() < kWidth / 2 + 1);
  EXPECT_GE(CoveredColumns(out, 360).size(), size_t(kWidth / 2 - 1));

  LVideoTransition transition(34, "0.0 0.0 0.0 0.0");
  ASSERT_TRUE(transition.Process(out, from_, to_, 0));
  EXPECT_GE(Psnr(out, from_), 40);
  ASSERT_TRUE(transition.Process(out, from_, to_, 1));
  EXPECT_GE(Psnr(out, to_), 40);
  // Halfway both pictures show through the fade: each zoomed halfway.
  ASSERT_TRUE(transition.Process(out, from_, to_, 0.5));
  // Clip A's window shrinks while clip B's grows. Midway between 0 and 0.25 is 0.125, so at 0.5
  // both windows span 0.125 to 0.875.
  LGLZoom halfA(LRectangleF(0, 0, 1, 1), LRectangleF(0.25, 0.25, 0.75, 0.75), LGLZoom::kSmoothMotion);
  LGLZoom halfB(LRectangleF(0.25, 0.25, 0.75, 0.75), LRectangleF(0, 0, 1, 1), LGLZoom::kSmoothMotion);
  LImageBuffer a = Frame(), b = Frame(), faded = Frame();
  ASSERT_EQ(halfA.ProcessImage(a, from_, 0.5), 0);
  ASSERT_EQ(halfB.ProcessImage(b, to_, 0.5), 0);
  LVideoTransition(2, "").Process(faded, a, b, 0.5);
  EXPECT_GE(Psnr(out, faded), 50);
  // The two upper limits rule out a result that is merely one of the unzoomed pictures.
  EXPECT_LT(Psnr(out, from_), 20);
  EXPECT_LT(Psnr(out, to_), 20);
}

TEST_F(GLSlideTest, ZoomNumbersThatAreNoNumbersActAsTheDefault) {
  LVideoTransitionZoomProperties bad(""), defaults("");
  bad.clipAEndX = kNaN;
  bad.clipBStartY = std::numeric_limits<double>::infinity();
  LVideoTransitionZoom zoomBad(bad), zoomDefault(defaults);
  LImageBuffer one = Frame(), other = Frame();
  ASSERT_TRUE(zoomBad.Process(one, from_, to_, 0.7));
  ASSERT_TRUE(zoomDefault.Process(other, from_, to_, 0.7));
  // Both transitions run through the same drawing code, so equal numbers must give equal bytes and
  // no tolerance is needed.
  EXPECT_EQ(effecttest::Bytes(one), effecttest::Bytes(other));
}

}  // namespace
