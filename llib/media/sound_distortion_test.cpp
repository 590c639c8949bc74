// The distortion curve at its presets, the mix, and the description.
#include "llib/media/sound_distortion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "llib/media/sound_test_support.h"
#include "testsupport/test_support.h"

namespace {

using soundtest::VectorSource;

// Opens a new source over the given samples and returns what it produces. The input is mono, so
// the vector's size is also the frame count.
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
  // Covers both signs over the full range, so all three segments and their mirrors are used.
  for (int v = -524288; v <= 524287; v += 4099) ramp.push_back(v);
  // At degree 0 the slopes are exactly 1.0 in Q24 and both offsets are 0, so no rounding enters
  // and the match can be exact.
  EXPECT_EQ(Through(0, -20, 100, ramp), ramp);  // degree 0 is the identity
  EXPECT_EQ(Through(1, -32, 0, ramp), ramp);   // so is mix 0

  EXPECT_EQ(LSPDistortion::DBToLevel(-32), 13169);
  EXPECT_EQ(LSPDistortion::DBToLevel(-12), 131695);
  EXPECT_EQ(LSPDistortion::DBToLevel(0), 524288);
  // 500 is clamped to 127 dB, whose level of about 1.17e12 still passes 32 bits and saturates.
  EXPECT_EQ(LSPDistortion::DBToLevel(500), INT32_MAX);
  // The first case lies below the first knee, 13169 / 4 = 3292, and is scaled by 1.66; truncating
  // the slope to Q24 makes it 1659, not 1660. In the last, 524287 lies past the threshold of
  // 131695: 0.9 of it is 471858, and the offset 13169 brings it to 485027.
  struct Case {
    double degree;
    int db, mix, in, out;
  } cases[] = {{1, -32, 100, 1000, 1659},     {1, -32, 100, 13169, 13167},  {1, -32, 100, 524287, 13167},
               {1, -32, 100, -13169, -13167}, {1, -32, 100, -524288, -13167}, {0.1, -12, 100, 524287, 485027}};
  for (const Case& c : cases)
    EXPECT_EQ(Through(c.degree, c.db, c.mix, {c.in})[0], c.out) << c.degree << " " << c.in << " mix " << c.mix;
  // Mix 50 is the average of the two, each half truncated.
  std::vector<int> full = Through(0.6, -24, 100, ramp), half = Through(0.6, -24, 50, ramp);
  // Divides in the same places as Distort, which is why exact equality holds; averaging the sum
  // instead could differ by one.
  for (size_t i = 0; i < ramp.size(); ++i) ASSERT_EQ(half[i], full[i] * 50 / 100 + ramp[i] * 50 / 100) << ramp[i];
  // Continuous through both knees, for every degree.
  for (double degree : {0.1, 0.3, 0.6, 1.0}) {
    std::vector<int> fine;
    // Steps by one across the knees at 32923 and 131695 on both sides. The steepest slope is 1.66,
    // so neighbouring outputs differ by at most 2 within a segment, and the limit of 3 leaves room
    // for rounding where segments meet.
    for (int v = -140000; v <= 140000; ++v) fine.push_back(v);
    std::vector<int> got = Through(degree, -12, 100, fine);
    for (size_t i = 1; i < got.size(); ++i) ASSERT_LE(std::abs(got[i] - got[i - 1]), 3) << degree << " " << fine[i];
  }
}

// A 1 kHz sine of 48 samples a period through "Heavy" (0.6, -24 dB): the curve the
// description gives, worked out by numpy in exact arithmetic, within 2 steps; and odd, as
// sox's overdrive with no colour is: numpy finds no even harmonic above -140 dB of the
// fundamental in either (the negative half bent a step further had one at -98 dB).
TEST(SoundDistortion, TheCurveIsTheFormulasAndOddAsSoxsOverdrive) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  const std::string in = dir.file("in.raw"), ours = dir.file("ours.raw"), theirs = dir.file("theirs.raw");
  // Holds 1,000 whole periods. The peak of 400000 is well above the "Heavy" threshold of 33080, so
  // each period passes through all three segments.
  std::vector<int> sine(48000);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = int(std::lround(400000 * std::sin(2 * M_PI * double(i) / 48)));
  // Writes the ints as raw bytes in host order; sox and numpy read them as little-endian 32-bit
  // values.
  auto save = [](const std::string& path, const std::vector<int>& samples) {
    std::string bytes(samples.size() * 4, '\0');
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return qmtest::WriteFile(path, bytes);
  };
  ASSERT_TRUE(save(in, sine));
  ASSERT_TRUE(save(ours, Through(0.6, -24, 100, sine)));
  // Raw input has no header, so the options must state its format, rate and channels. Float output
  // spares the result another rounding to integers.
  ASSERT_EQ(qmtest::RunTool({"sox", "-t", "s32", "-r", "48000", "-c", "1", in, "-t", "f32", theirs, "overdrive", "20",
                             "0"}).exitCode, 0);
  // The model adds up segments from the knees, the same lines as the slope and offset form in
  // Rebuild: 4 - 3 * (1 - 0.22 * d) is its 1 + 0.66 * d. The 24,000 samples analysed hold 500
  // whole periods, which puts the fundamental in bin 500 and the even harmonics in multiples of
  // 1000; bin 0 shows any offset.
  const std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys, numpy as np
paths = sys.stdin.read().split()
x = np.fromfile(paths[0], '<i4').astype(float)
ours = np.fromfile(paths[1], '<i4').astype(float)
theirs = np.fromfile(paths[2], '<f4').astype(float)
d, T = 0.6, np.trunc(10 ** (-24 / 20) * 524288)
s1, s2, s3, t1 = 1 + 0.66 * d, 1 - 0.22 * d, 1 - d, np.trunc(T / 4)
a = np.abs(x)
y = np.where(a < t1, a * s1, np.where(a < T, t1 * s1 + (a - t1) * s2, t1 * s1 + (T - t1) * s2 + (a - T) * s3))
model = np.sign(x) * y
def even(v):
    # The second half: sox's overdrive takes its offset out with a filter that settles first.
    f = np.abs(np.fft.rfft(v[24000:])) + 1e-300
    return 20 * np.log10(max(f[0], f[1000:12001:1000].max()) / f[500])
print(int(np.abs(ours - model).max()), '%.1f' % even(ours), '%.1f' % even(theirs))
)",
                                                             in + " " + ours + " " + theirs);
  ASSERT_EQ(lines.size(), 1u);
  int apart = 0;
  double evenOurs = 0, evenSox = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "%d %lf %lf", &apart, &evenOurs, &evenSox), 3) << lines[0];
  EXPECT_LE(apart, 2) << lines[0];
  EXPECT_LT(evenOurs, -140) << lines[0];
  EXPECT_LT(evenSox, -140) << lines[0];
  std::printf("apart %d, even harmonics: ours %.1f dB, sox %.1f dB\n", apart, evenOurs, evenSox);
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
  // Survives the trip to a truncated linear level, 165794, and back to decibels.
  EXPECT_EQ(level.GetValue<LdB<signed char>>().GetDB(), -10);

  const char* names[4] = {"Clip", "Heavy", "Medium", "Light"};
  for (int i = 0; i < 4; ++i) {
    process.GetPresetsName(i, name);
    EXPECT_STREQ(name, names[i]);
  }
  process.SetPreset(2);
  EXPECT_EQ(process.GetIndexInPreset(), 2);
  // Indexes outside 0 to 3 are ignored, so "Medium" stays selected.
  process.SetPreset(4);
  process.SetPreset(-1);
  EXPECT_EQ(process.GetIndexInPreset(), 2);
  double percent = 0;
  signed char db = 0;
  process.SetParameterByIndex(0, &percent);
  process.SetParameterByIndex(1, &db);
  // Index 2 names no parameter and must change nothing. The degree of 0 set above is far from each
  // preset's, hence the -1 below.
  process.SetParameterByIndex(2, &db);
  EXPECT_EQ(process.GetIndexInPreset(), -1);
  EXPECT_EQ(process.GetLevel(), 524288);
  percent = 60;
  db = -23;  // within 1 dB of "Heavy"
  process.SetParameterByIndex(0, &percent);
  process.SetParameterByIndex(1, &db);
  EXPECT_EQ(process.GetIndexInPreset(), 1);
  // The copy has to carry the degree and the level closely enough to be recognised as the same
  // preset.
  LPtr<LSoundProcess> copy = process.GetNewCopy();
  EXPECT_EQ(copy->GetIndexInPreset(), 1);
}

}  // namespace
