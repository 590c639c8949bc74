/*
 * Checks the gradient source through its public opener: when it ends, what its pixels are and how
 * many stops it keeps. The Gradient helper opens a red, green and blue diagonal for the first two
 * tests, and the last one supplies its own stops. Pixels are compared with a NumPy reference or
 * read straight from the frame.
 */
#include "llib/effects/gradient_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "llib/effects/effect_render_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

const LGuiColorRef kColours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
const float kStops[3] = {0, 0.3f, 1};

LVideoSource Gradient(double rate, int length, bool single, int width = 8, int height = 4) {
  return LOpenGradientSource(LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), rate), kColours, kStops, 3,
                             {0, 0}, {1, 1}, length, single);
}

TEST(GradientSource, SingleFrameZeroRateAndZeroLength) {
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  LVideoSource single = Gradient(25, 1000, true);
  // The second round shows that Seek makes the frame available again, and that its target of 500
  // does not show in the position, which stays 0.
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(single.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(frame.position, 0);
    EXPECT_FALSE(single.IsEnd());
    EXPECT_FALSE(single.ReadFrame(process, frame, kLWaitForever));
    EXPECT_TRUE(single.IsEnd());
    EXPECT_TRUE(single.Seek(500));
  }
  // At rate 0 the time never advances, so the position stays at 0, below the length of 100, and
  // the source does not end.
  LVideoSource still = Gradient(0, 100, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(still.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(frame.position, 0);
    EXPECT_FALSE(still.IsEnd());
  }
  // The end needs a position past the length: 0 is not past 0, but the second frame's 40 ms is.
  LVideoSource empty = Gradient(25, 0, false);
  EXPECT_TRUE(empty.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 0);
  EXPECT_FALSE(empty.IsEnd());
  EXPECT_TRUE(empty.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(frame.position, 40);
  EXPECT_TRUE(empty.IsEnd());
  EXPECT_TRUE(empty.Seek(0));
  EXPECT_FALSE(empty.IsEnd());
}

TEST(GradientSource, DiagonalThreeStopsFollowALinearInterpolation) {
  const int w = 160, h = 90;
  LVideoSource source = Gradient(25, 1000, true, w, h);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  const std::string expected = effecttest::PythonReference(R"(
ys, xs = np.mgrid[0:H, 0:W] + 0.5
# the axis from (0, 0) to (W, H); t is the projection onto it
t = np.clip((xs * W + ys * H) / float(W * W + H * H), 0, 1)
stops = [0, 0.3, 1]
cols = np.array([[0, 0, 255], [0, 255, 0], [255, 0, 0]], dtype=np.float64)  # b, g, r
out = np.zeros((H, W, 4))
for c in range(3):
    out[:, :, c] = np.interp(t, stops, cols[:, c])
out[:, :, 3] = 255
out = np.round(out)
)", frame.image);
  ASSERT_EQ(expected.size(), size_t(w) * h * 4);
  const std::string got = effecttest::Bytes(frame.image);
  int worst = 0;
  for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(uint8_t(got[i])) - int(uint8_t(expected[i]))));
  // Two levels of 255 are left for differences in rounding and interpolation.
  EXPECT_LE(worst, 2);
}

TEST(GradientSource, KeepsTheFirstTwentyStops) {
  LGuiColorRef colours[25];
  float stops[25];
  for (int i = 0; i < 25; ++i) {
    colours[i] = i < 20 ? LGuiColorRef(0, 0, 0) : LGuiColorRef(255, 255, 255);
    // Stop 19 lies at 19/24, about 0.79, and the first white one at 20/24, about 0.83. Pixel 49
    // has its centre at 0.99, so it would be white if the later stops were kept.
    stops[i] = float(i) / 24;
  }
  LVideoSource source = LOpenGradientSource(LVideoFormat(LImageFormat(LPF_B8G8R8A8, 50, 1), 25), colours, stops, 25,
                                            {0, 0}, {1, 0}, 1000, true);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  // The white stops are dropped, and the last black one extends to the right end.
  EXPECT_EQ(frame.image.GetPictureRowAs<LPFB8G8R8A8>(0)[49].r, 0);
  EXPECT_EQ(frame.image.GetPictureRowAs<LPFB8G8R8A8>(0)[49].a, 255);
}

}  // namespace
