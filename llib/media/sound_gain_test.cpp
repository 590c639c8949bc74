/*
 * Tests the gain arithmetic on plain buffers first, then the settings object, then the source it
 * opens. The expected numbers fix the rounding direction, the saturation at the int limits and the
 * percent conversion, so a change to any of these shows up here.
 */
#include "llib/media/sound_gain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "llib/media/gain_arithmetic.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

TEST(GainArithmetic, Q24ProductIsCloseToTheExactProduct) {
  struct Case {
    int sample;
    int gain;
    int product;
  } cases[] = {{524287, 1 << 24, 524287}, {-524288, 1 << 24, -524288}, {1000, 1 << 23, 500},
               {-1000, 1 << 23, -500},   {524287, 0, 0},               {0x200000, 1 << 25, 0x400000},
               {123456, 0x1234567, 0}};
  for (const Case& c : cases) {
    // A product of 0 in the table means that the expected value is worked out here in 64 bits; the
    // row with a gain of 0 takes this way too and still gives 0.
    int expected = c.product ? c.product : int((int64_t(c.sample) * c.gain) >> 24);
    EXPECT_NEAR(LQ24Product(c.sample, c.gain), expected, 2) << c.sample << " x " << c.gain;
  }
  // The same rounding as the 32-bit original wherever that did not overflow.
  for (int s = -600000; s <= 600000; s += 997) {
    for (int g : {0, 1, 4095, 4096, 0x7FFFFF, 0x1000000, 0x1ABCDEF, 0x7FFFFFF}) {
      // Each factor is split into a high part and its low 12 bits, and the product of the two low
      // parts is left out. That and the two truncating shifts lose less than 3 together, hence the
      // tolerance of 2 whole steps above.
      int32_t sh = s >> 12, sl = s & 0xFFF, gh = g >> 12, gl = g & 0xFFF;
      int32_t original = sh * gh + ((gh * sl) >> 12) + ((sh * gl) >> 12);
      ASSERT_EQ(LQ24Product(s, g), original) << s << " x " << g;
    }
  }
  // Far beyond any chain's range it saturates instead of wrapping.
  EXPECT_EQ(LQ24Product(INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(LQ24Product(INT32_MIN, INT32_MAX), INT32_MIN);
}

TEST(GainArithmetic, QuickGains) {
  std::vector<int> samples = {-3, 3, 1000, -524288, 7};
  std::vector<int> same = samples;
  GainAudioBufferQuick(512, same.data(), 5);
  EXPECT_EQ(same, samples);
  std::vector<int> halved = samples;
  // Halving rounds down and not toward zero: -3 becomes -2, while 3 becomes 1.
  GainAudioBufferQuick(256, halved.data(), 5);
  EXPECT_EQ(halved, std::vector<int>({-2, 1, 500, -262144, 3}));
  // Doubling either int limit must stay at that limit instead of wrapping.
  std::vector<int> loud = {INT32_MAX, INT32_MIN};
  GainAudioBufferQuick(1024, loud.data(), 2);
  EXPECT_EQ(loud, std::vector<int>({INT32_MAX, INT32_MIN}));

  std::vector<int> stereo = {100, 100, 100, 100};
  // Channel 1 is the second sample of each stereo pair, so only those double.
  GainAudioBufferQuickChan(1, 1024, stereo.data(), 2, 2);
  EXPECT_EQ(stereo, std::vector<int>({100, 200, 100, 200}));
  // Stereo has channels 0 and 1; a gain of 0 on channel 2 must therefore silence nothing.
  GainAudioBufferQuickChan(2, 0, stereo.data(), 2, 2);
  EXPECT_EQ(stereo, std::vector<int>({100, 200, 100, 200}));
}

TEST(SoundGain, Description) {
  LSPGain gain;
  // The name calls write with a limit of 260 characters, so the buffer needs that size.
  char name[260];
  EXPECT_STREQ(gain.GetName(name), "Amplify");
  EXPECT_EQ(gain.GetSoundProcessType(), 1);
  EXPECT_EQ(gain.GetNumParameters(), 1);
  EXPECT_EQ(gain.GetNumPresets(), 4);

  LSoundProcessParameter p;
  gain.GetParameterByIndex(0, &p);
  EXPECT_EQ(p.GetType(), kLSoundParameterInt);
  EXPECT_STREQ(p.GetName(), "Gain Percentage");
  EXPECT_STREQ(p.GetUnit(), "%");
  EXPECT_EQ(p.GetMinimum<int>(), 1);
  EXPECT_EQ(p.GetMaximum<int>(), 400);
  EXPECT_EQ(p.GetValue<int>(), 100);
  LSoundProcessParameter untouched;
  gain.GetParameterByIndex(1, &untouched);
  EXPECT_FALSE(untouched.IsAllocated());

  const char* names[4] = {"Quarter Volume", "Half Volume", "Double Volume", "Triple Volume"};
  const int percentages[4] = {25, 50, 200, 300};
  for (int i = 0; i < 4; ++i) {
    gain.GetPresetsName(i, name);
    EXPECT_STREQ(name, names[i]);
    gain.SetPreset(i);
    EXPECT_EQ(gain.GetIndexInPreset(), i);
    EXPECT_EQ(gain.GetPercentage(), percentages[i]);
  }
  // An index outside 0 to 3 is ignored, which leaves the 300 percent set by the loop's last round.
  gain.SetPreset(7);
  EXPECT_EQ(gain.GetPercentage(), 300);
}

// Covers the whole range offered to users, since truncating on the way in and rounding up on the
// way out must cancel for each whole percentage.
TEST(SoundGain, PercentagesRoundTripThroughTheQ24Gain) {
  LSPGain gain;
  for (int percentage = 1; percentage <= 400; ++percentage) {
    gain.SetParameterByIndex(0, &percentage);
    ASSERT_EQ(gain.GetPercentage(), percentage);
  }
  int p150 = 150;
  gain.SetParameterByIndex(0, &p150);
  EXPECT_EQ(gain.GetGain(), 25165824);
  EXPECT_EQ(gain.GetIndexInPreset(), -1);
  int p33 = 33;
  gain.SetParameterByIndex(0, &p33);
  // 0.33 x 16777216 is 5536481.28, and the fraction is cut off.
  EXPECT_EQ(gain.GetGain(), 5536481);
  int ignored = 50;
  gain.SetParameterByIndex(1, &ignored);
  EXPECT_EQ(gain.GetGain(), 5536481);

  LPtr<LSoundProcess> copy = gain.GetNewCopy();
  ASSERT_TRUE(copy);
  // The copy takes the Q24 number itself, so no rounding through percent comes in.
  EXPECT_EQ(static_cast<LSPGain*>(copy.Get())->GetGain(), 5536481);
  EXPECT_FALSE(copy->IsBypass());
}

TEST(SoundGain, WorkingSourceScalesAndDeclaresItsMagnitude) {
  std::vector<int> samples = {1000, -1000, 524272, -3};
  LSoundSource input(new VectorSource(44100, 2, kLSoundMaxSample16, samples));

  LSPGain unity;
  LSoundSource same = unity.OpenSource(input);
  EXPECT_EQ(same.GetMaxSample(), kLSoundMaxSample16);
  EXPECT_EQ(same.GetChannels(), 2);
  EXPECT_EQ(same.GetEndSample(), 2);
  EXPECT_EQ(soundtest::ReadAll(same, 2, 2), samples);

  // Reading through a stage moves the input on, so it is rewound before the next stage is tried.
  input.SeekSample(0);
  LSPGain twice(2 << 24);
  LSoundSource doubled = twice.OpenSource(input);
  // A gain above unity can exceed the 16-bit magnitude: 524272 doubles to 1048544. The halving
  // stage below keeps the input's magnitude.
  EXPECT_EQ(doubled.GetMaxSample(), kLSoundMaxSampleMix);
  EXPECT_EQ(soundtest::ReadAll(doubled, 2, 1), std::vector<int>({2000, -2000, 1048544, -6}));
  EXPECT_EQ(doubled.GetPositionSample(), 2);

  input.SeekSample(0);
  LSPGain half(1 << 23);
  LSoundSource halved = half.OpenSource(input);
  EXPECT_EQ(halved.GetMaxSample(), kLSoundMaxSample16);
  EXPECT_EQ(soundtest::ReadAll(halved, 2, 2), std::vector<int>({500, -500, 262136, -2}));
}

}  // namespace
