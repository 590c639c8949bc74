#include "llib/capture/scrub_source.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

// At 1000 Hz a window is at least 100 frames and its edges fade over 50.
constexpr int kRate = 1000;

// Each frame holds its own index, so what plays tells where it came from.
LSoundSource Ramp(int frames) {
  std::vector<int> data(frames);
  std::iota(data.begin(), data.end(), 0);
  return LSoundSource(new soundtest::VectorSource(kRate, 1, kLSoundMaxSample16, data));
}

std::vector<int> ReadFrames(LScrubSourceBase& scrub, int frames) {
  std::vector<int> out(frames);
  scrub.Read(out.data(), frames);
  return out;
}

TEST(ScrubSourceTest, WindowIsPlacedAroundThePositionAndSizedAtLeastATenthOfASecond) {
  struct Case {
    long long position;
    int length;
    int64_t start;
    int windowLength;
  } cases[] = {
      {0, 400, 0, 400},       // not before the source's start
      {100, 400, 0, 400},
      {1000, 400, 800, 400},  // half a window before
      {1000, 50, 950, 100},   // raised to 100 ms
      {1000, 8192 * 2, 0, 8192 * 2},
  };
  for (const Case& c : cases) {
    LSoundSource input = Ramp(20000);
    LScrubSourceBase scrub(input, c.position, c.length);
    EXPECT_EQ(scrub.GetWindowStart(), c.start) << c.position << " " << c.length;
    EXPECT_EQ(scrub.GetWindowLength(), c.windowLength) << c.position << " " << c.length;
    EXPECT_EQ(scrub.GetEndSample(), c.windowLength) << "plays the window once";
  }
}

TEST(ScrubSourceTest, PlaysTheWindowOnceWithFadedEdgesThenSilence) {
  LSoundSource input = Ramp(20000);
  LScrubSourceBase scrub(input, 1000, 400);
  std::vector<int> out = ReadFrames(scrub, 600);
  EXPECT_LT(out[0], 800 / 50 + 1) << "fades in";
  EXPECT_LT(out[399], 1199 / 50 + 1) << "fades out";
  for (int k = 50; k < 350; ++k) ASSERT_EQ(out[k], 800 + k) << k;
  for (int k = 400; k < 600; ++k) ASSERT_EQ(out[k], 0) << k;
  EXPECT_GE(scrub.GetPositionSample(), scrub.GetEndSample()) << "a resting mouse ends the sound";
}

TEST(ScrubSourceTest, SetResolutionKeepsTheCentre) {
  LSoundSource input = Ramp(20000);
  LScrubSourceBase scrub(input, 1000, 400);
  scrub.SetResolution(200);
  EXPECT_EQ(scrub.GetWindowStart(), 900);
  EXPECT_EQ(scrub.GetWindowLength(), 200);
  scrub.SetResolution(10);
  EXPECT_EQ(scrub.GetWindowStart(), 950);
  EXPECT_EQ(scrub.GetWindowLength(), 100);
  scrub.SetResolution(4000);
  EXPECT_EQ(scrub.GetWindowStart(), 0) << "not before the start";
}

// A move cross-fades from where the old window was heard into the new window, which plays
// whole; a player moving back over its buffer is where the new window starts.
TEST(ScrubSourceTest, AMoveCrossFadesIntoTheNewWindow) {
  for (int movedBack : {0, 100}) {
    LSoundSource input = Ramp(20000);
    LScrubSourceBase scrub(input, 1000, 400);
    ReadFrames(scrub, 300);
    scrub.SetPosition(5000);
    EXPECT_EQ(scrub.GetWindowStart(), 4800);
    if (movedBack > 0) scrub.Seek(300 - movedBack);
    int64_t began = scrub.GetPositionSample();
    EXPECT_EQ(scrub.GetEndSample(), began + 400);
    std::vector<int> out = ReadFrames(scrub, 500);
    int oldHeard = 800 + 300 - movedBack;
    EXPECT_NEAR(out[0], oldHeard + 4800 * 0.5 / 50, 2) << "the old window goes on, fading out";
    for (int k = 50; k < 350; ++k) ASSERT_EQ(out[k], 4800 + k) << movedBack << " " << k;
    for (int k = 400; k < 500; ++k) ASSERT_EQ(out[k], 0);
  }
}

TEST(ScrubSourceTest, AnErrorInputMakesAnErrorSource) {
  LSoundSource input;
  LScrubSourceBase scrub(input, 0, 400);
  EXPECT_TRUE(scrub.Error());
}

}  // namespace
