/*
 * Checks the mix against hand-computed samples and repeats it with several read sizes, because the
 * result must not depend on how a caller divides its requests. The main source is a constant 1000,
 * which makes the gains directly visible in the output.
 */
#include "llib/media/cross_mix.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

LSoundSource Source(unsigned char channels, std::vector<int> samples) {
  return LSoundSource(new VectorSource(8000, channels, kLSoundMaxSample16, std::move(samples)));
}

// With N = 4, head frame 2 is 1000 * 0.5 + 2 * 0.5 = 501. The tail takes 16 to 19 from the second
// source, so its second frame is 750 + 17 * 0.25 = 754.25, cut to 754.
TEST(CrossMix, FadesInFromAndOutIntoTheSecondSource) {
  struct Case {
    std::vector<int> second;
    std::vector<int> expected;
  } cases[] = {
      // A silent second source (an error source fills only its own channel).
      {{}, {0, 250, 500, 750, 1000, 1000, 1000, 1000, 1000, 750, 500, 250}},
      // The second source is read from its start, then from its last N frames.
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       {0, 250, 501, 750, 1000, 1000, 1000, 1000, 1000, 754, 509, 264}},
  };
  for (const Case& c : cases) {
    for (int piece : {1, 3, 12, 100}) {
      LSoundSource second = c.second.empty() ? LSoundSource() : Source(1, c.second);
      LSoundSource main = Source(1, std::vector<int>(12, 1000));
      LSoundSource mixed = LSPCrossMix(second, 4).OpenSource(main);
      std::vector<int> out = soundtest::ReadAll(mixed, 12, piece);
      EXPECT_EQ(out, c.expected) << "reads of " << piece;
      EXPECT_EQ(mixed.GetEndSample(), 12);
      EXPECT_EQ(mixed.GetPositionSample(), 12);
      // The buffer starts with sevens, so the zeros show that a read past the end writes silence.
      std::vector<int> past(3, 7);
      mixed.Read(past.data(), 3);
      EXPECT_EQ(past, std::vector<int>(3, 0));
    }
  }
}

// Reads of 3 do not divide the ramp of 10: the fourth starts at frame 9, takes one frame from the
// head and two from the middle.
TEST(CrossMix, AHeadLongerThanOneReadContinuesItsRampInTheNext) {
  LSoundSource main = Source(2, std::vector<int>(2 * 100, 1000));
  LSoundSource mixed = LSPCrossMix(LSoundSource(), 10).OpenSource(main);
  std::vector<int> out = soundtest::ReadAll(mixed, 100, 3);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(out[size_t(2 * k)], int(1000.0f * (float(k) / 10.0f))) << k;
    EXPECT_EQ(out[size_t(2 * k + 1)], out[size_t(2 * k)]) << k;
  }
  EXPECT_EQ(out[20], 1000);
  EXPECT_EQ(out[2 * 90], 1000);
  EXPECT_EQ(out[2 * 99], int(1000.0f * (1.0f - 9.0f / 10.0f)));
}

}  // namespace
