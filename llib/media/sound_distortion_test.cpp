// The distortion curve at its presets, the mix, and the description.
#include "llib/media/sound_distortion.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

std::vector<int> Through(double degree, int db, int mix, const std::vector<int>& in) {
  LSoundSource source(new VectorSource(44100, 1, kLSoundMaxSample16, in));
  LSPDistortion process(degree, db, mix);
  LSoundSource out = process.OpenSource(source);
  EXPECT_EQ(out.Get(), process.GetLastSource());
  EXPECT_EQ(out.GetMaxSample(), kLSoundMaxSampleMix);  // small samples grow by up to 1.66
  return soundtest::ReadAll(out, int64_t(in.size()), 3);
}

TEST(SoundDistortion, CurveAtItsPresetsAndMix) {
  std::vector<int> ramp;
  for (int v = -524288; v <= 524287; v += 4099) ramp.push_back(v);
  EXPECT_EQ(Through(0, -20, 100, ramp), ramp);  // degree 0 is the identity
  EXPECT_EQ(Through(1, -32, 0, ramp), ramp);   // so is mix 0

  EXPECT_EQ(LSPDistortion::DBToLevel(-32), 13169);
  EXPECT_EQ(LSPDistortion::DBToLevel(-12), 131695);
  EXPECT_EQ(LSPDistortion::DBToLevel(0), 524288);
  EXPECT_EQ(LSPDistortion::DBToLevel(500), INT32_MAX);
  struct Case {
    double degree;
    int db, mix, in, out;
  } cases[] = {{1, -32, 100, 1000, 1659},     {1, -32, 100, 13169, 13167},  {1, -32, 100, 524287, 13167},
               {1, -32, 100, -13169, -13167}, {1, -32, 100, -524288, -13167}, {0.1, -12, 100, 524287, 485027}};
  for (const Case& c : cases)
    EXPECT_EQ(Through(c.degree, c.db, c.mix, {c.in})[0], c.out) << c.degree << " " << c.in << " mix " << c.mix;
  // Mix 50 is the average of the two, each half truncated.
  std::vector<int> full = Through(0.6, -24, 100, ramp), half = Through(0.6, -24, 50, ramp);
  for (size_t i = 0; i < ramp.size(); ++i) ASSERT_EQ(half[i], full[i] * 50 / 100 + ramp[i] * 50 / 100) << ramp[i];
  // Continuous through both knees, for every degree.
  for (double degree : {0.1, 0.3, 0.6, 1.0}) {
    std::vector<int> fine;
    for (int v = -140000; v <= 140000; ++v) fine.push_back(v);
    std::vector<int> got = Through(degree, -12, 100, fine);
    for (size_t i = 1; i < got.size(); ++i) ASSERT_LE(std::abs(got[i] - got[i - 1]), 3) << degree << " " << fine[i];
  }
}

TEST(SoundDistortion, ParametersAndPresets) {
  LSPDistortion process(0.5, -10, 100);
  char name[260];
  EXPECT_STREQ(process.GetName(name), "Distortion");
  EXPECT_EQ(process.GetSoundProcessType(), 5);
  LSoundProcessParameter degree, level;
  process.GetParameterByIndex(0, &degree);
  process.GetParameterByIndex(1, &level);
  EXPECT_STREQ(degree.GetName(), "Degree");
  EXPECT_DOUBLE_EQ(degree.GetValue<double>(), 50);
  EXPECT_STREQ(level.GetName(), "Level");
  EXPECT_EQ(level.GetMinimum<LdB<signed char>>().GetDB(), -32);
  EXPECT_EQ(level.GetValue<LdB<signed char>>().GetDB(), -10);

  const char* names[4] = {"Clip", "Heavy", "Medium", "Light"};
  for (int i = 0; i < 4; ++i) {
    process.GetPresetsName(i, name);
    EXPECT_STREQ(name, names[i]);
  }
  process.SetPreset(2);
  EXPECT_EQ(process.GetIndexInPreset(), 2);
  process.SetPreset(4);
  process.SetPreset(-1);
  EXPECT_EQ(process.GetIndexInPreset(), 2);
  double percent = 0;
  signed char db = 0;
  process.SetParameterByIndex(0, &percent);
  process.SetParameterByIndex(1, &db);
  process.SetParameterByIndex(2, &db);
  EXPECT_EQ(process.GetIndexInPreset(), -1);
  EXPECT_EQ(process.GetLevel(), 524288);
  percent = 60;
  db = -23;  // within 1 dB of "Heavy"
  process.SetParameterByIndex(0, &percent);
  process.SetParameterByIndex(1, &db);
  EXPECT_EQ(process.GetIndexInPreset(), 1);
  LPtr<LSoundProcess> copy = process.GetNewCopy();
  EXPECT_EQ(copy->GetIndexInPreset(), 1);
}

}  // namespace
