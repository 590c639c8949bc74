/*
 * Runs the first pass over short mono sounds and checks the percentage it leaves behind, then
 * checks the samples that the second pass makes from a given percentage. The helper controls the
 * lifetime of the first pass, as its result appears only on release.
 */
#include "llib/media/sound_normalize.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

int FirstPassResult(std::vector<int> samples, LNormalizeSettings settings, bool read = true) {
  // Declared outside the inner block because the pass writes to it while being destroyed; -1 is
  // none of the expected gains, so an early write would show.
  int result = -1;
  {
    LSoundSource input(new VectorSource(44100, 1, kLSoundMaxSample16, samples));
    LSoundSource pass = LSoundNormalize::FirstPass::OpenSource(input, settings, result);
    if (read) {
      std::vector<int> out = soundtest::ReadAll(pass, int64_t(samples.size()), 3);
      EXPECT_EQ(out, samples);  // passed through unchanged
    }
    EXPECT_EQ(result, -1);  // written only when the pass is released
  }
  return result;
}

TEST(SoundNormalize, FirstPassMeasuresTheGain) {
  // Nothing is read here, so the full-scale sample goes unnoticed and the gain stays at 100.
  EXPECT_EQ(FirstPassResult({0x7FFF0}, {0, 30, 200}, false), 100);
  EXPECT_EQ(FirstPassResult({0, 0, 0}, {0, 30, 200}), 100);
  // The peak is a magnitude, so the negative sample counts as full scale and the gain equals the
  // target.
  EXPECT_EQ(FirstPassResult({5, -0x7FFF0, 7}, {0, 30, 200}), 30);
  EXPECT_EQ(FirstPassResult({5, -0x7FFF0, 7}, {1, 30, 200}), 200);
  EXPECT_EQ(FirstPassResult({5, -0x7FFF0, 7}, {2, 30, 200}), 0);
  // 30 x 524272 / 100 is 157281, which is cut to the limit of 1000.
  EXPECT_EQ(FirstPassResult({100, 50}, {0, 30, 200}), 1000);
  EXPECT_EQ(FirstPassResult({0x3FFF8}, {0, 100, 0}), 200);
  EXPECT_EQ(FirstPassResult({262144}, {0, 100, 0}), 199);  // just under half of 0x7FFF0
  // A target beyond 4096 percent overflowed 32 bits in the original product.
  EXPECT_EQ(FirstPassResult({0x7FFF0 * 2}, {0, 5000, 0}), 1000);
  // Four times full scale with a target of 3000 gives 750, below the limit, so the division itself
  // is checked.
  EXPECT_EQ(FirstPassResult({0x7FFF0 * 4}, {0, 3000, 0}), 750);
}

TEST(SoundNormalize, SecondPassAppliesTheGain) {
  LSoundSource input(new VectorSource(44100, 1, kLSoundMaxSample16, {1000, -1000, 0x40000}));
  EXPECT_TRUE(LSoundNormalize::SecondPass::OpenSource(input, 100) == input);
  LSoundSource doubled = LSoundNormalize::SecondPass::OpenSource(input, 200);
  EXPECT_FALSE(doubled == input);
  EXPECT_EQ(doubled.GetMaxSample(), kLSoundMaxSampleMix);
  // 200 x 167772 = 33554400, a 1/512 gain of 1023.
  EXPECT_EQ(soundtest::ReadAll(doubled, 3, 3), std::vector<int>({1998, -1999, 0x40000 * 1023 / 512}));
  // The doubled source has read the shared input to its end.
  input.SeekSample(0);
  LSoundSource halved = LSoundNormalize::SecondPass::OpenSource(input, 50);
  EXPECT_EQ(halved.GetMaxSample(), kLSoundMaxSample16);
  // 50 x 167772 >> 15 is 255: just under half.
  EXPECT_EQ(soundtest::ReadAll(halved, 3, 1), std::vector<int>({498, -499, 0x40000 * 255 / 512}));
}

}  // namespace
