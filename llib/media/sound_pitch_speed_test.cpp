// The pitch-following speed change: its parameter, and a sox tone at twice the speed
// that delivers half the frames at twice the pitch while declaring the input's rate.
#include "llib/media/sound_pitch_speed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>

#include "llib/media/sound_speed_test_support.h"
#include "llib/media/sound_test_support.h"
#include "testsupport/test_support.h"

namespace {

TEST(SoundPitchSpeed, ParameterNameTypeAndCopy) {
  LSPPitchSpeed pitch(1.25, false);
  char name[260];
  EXPECT_STREQ(pitch.GetName(name), "Pitch Shifter");
  EXPECT_EQ(pitch.GetSoundProcessType(), 13);
  EXPECT_EQ(pitch.GetNumParameters(), 1);
  LSoundProcessParameter p;
  pitch.GetParameterByIndex(0, &p);
  EXPECT_STREQ(p.GetName(), "Pitch");
  EXPECT_STREQ(p.GetUnit(), "");
  EXPECT_EQ(p.GetType(), kLSoundParameterDouble);
  // The minimum is the float 0.1 widened to a double, about 0.1000000015, so a comparison with the
  // plain double 0.1 would fail.
  EXPECT_EQ(p.GetMinimum<double>(), double(0.1f));
  EXPECT_EQ(p.GetMaximum<double>(), 2.0);
  EXPECT_EQ(p.GetValue<double>(), 1.25);
  const double two = 2;
  pitch.SetParameterByIndex(0, &two);
  pitch.SetParameterByIndex(1, &two);
  // Both values differ from the constructor's defaults of 1 and true, so the copy can only have
  // them from the original.
  LPtr<LSoundProcess> copy = pitch.GetNewCopy();
  auto* same = dynamic_cast<LSPPitchSpeed*>(copy.Get());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->GetFactor(), 2);
  EXPECT_FALSE(same->IsExactRatio());
}

TEST(SoundPitchSpeed, TwiceTheSpeedIsHalfTheFramesAtTwiceThePitch) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  qmtest::TempDir dir;
  LSoundSource tone = speedtest::SoxTone(dir, "tone.wav", 44100, 2, 2, {"sine", "1000"});
  ASSERT_FALSE(tone.Error());
  // Two seconds at 44100 Hz are 88200 frames. The factor 2 asks the converter for 22050 Hz, which
  // leaves 44100 frames, and these are declared at 44100 Hz again. The processor is a temporary
  // that is gone after this statement; the source lives on because it took the factor and the flag
  // by value.
  LSoundSource out = LSPPitchSpeed(2, true).OpenSource(tone);
  EXPECT_EQ(out.GetSampleRate(), 44100);
  EXPECT_NEAR(double(out.GetEndSample()), 44100, 1);
  std::vector<int> samples = speedtest::ReadFrames(out, out.GetEndSample());
  const speedtest::Measure m = speedtest::Analyse(samples, 2, 44100, {10000}, 16384);
  ASSERT_EQ(m.frequencies.size(), 1u);
  EXPECT_NEAR(m.frequencies[0], 2000, m.bin);
}

// Checked by sox itself: the output of 4 s of 1 kHz at 2.0, read as raw samples, lasts 2 s
// (within one read block) and sox hears 2 kHz on a channel (it reports stereo by 1/sqrt 2).
TEST(SoundPitchSpeed, SoxHearsHalfTheLengthAtTwiceThePitch) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  constexpr int kRate = 48000, kBlock = 1000;
  LSoundSource tone = speedtest::SoxTone(dir, "tone.wav", kRate, 2, 4, {"sine", "1000"});
  ASSERT_FALSE(tone.Error());
  LSoundSource out = LSPPitchSpeed(2, true).OpenSource(tone);
  ASSERT_FALSE(out.Error());
  // Reading in blocks of kBlock frames fixes how far the length may be off, which the tolerance of
  // the length check below relies on.
  std::vector<int> samples = speedtest::ReadFrames(out, out.GetEndSample(), kBlock);
  std::string bytes;
  for (int v : samples) {
    // The shift is done in 64 bits so that a sample above full scale cannot overflow: 1048576
    // shifted by 11 is 2147483648, one past INT32_MAX, and is clamped to 2147483647.
    const int32_t full = int32_t(std::clamp<int64_t>(int64_t(v) << 11, INT32_MIN, INT32_MAX));
    bytes.append(reinterpret_cast<const char*>(&full), sizeof full);
  }
  const std::string raw = dir.file("out.raw");
  ASSERT_TRUE(qmtest::WriteFile(raw, bytes));
  // Raw data has no header, so rate, encoding, width and channel count must match what was written
  // above. The byte order is left out because sox takes the machine's own for raw input.
  qmtest::ToolResult stat = qmtest::RunTool(
      {"sox", "-t", "raw", "-r", std::to_string(kRate), "-e", "signed", "-b", "32", "-c", "2", raw, "-n", "remix", "1", "stat"});
  ASSERT_EQ(stat.exitCode, 0) << stat.err;
  // The stat effect reports on standard error. The number is read after the first colon that
  // follows the label, and a missing label gives -1, which fails both checks below.
  auto field = [&](const std::string& name) {
    const size_t at = stat.err.find(name);
    return at == std::string::npos ? -1.0 : std::atof(stat.err.c_str() + stat.err.find(':', at) + 1);
  };
  // One block is 1000 / 48000, about 0.021 s.
  EXPECT_NEAR(field("Length (seconds)"), 2.0, double(kBlock) / kRate) << stat.err;
  EXPECT_NEAR(field("Rough   frequency"), 2000, 20) << stat.err;
}

// Factors whose exact ratio has a large phase count still play, at 1/factor of the length.
TEST(SoundPitchSpeed, AwkwardFactorsStillPlay) {
  // The factors above 2.0 exceed the maximum the parameter declares, but the constructor takes
  // them as they are.
  for (double factor : {1.7, 0.37, 3.3, 1.01, 7.77, 19.5}) {
    LSoundSource input(new soundtest::VectorSource(44100, 2, kLSoundMaxSample16, soundtest::Sine(44100, 2, 100000, 0.01)));
    LSoundSource out = LSPPitchSpeed(factor, true).OpenSource(input);
    EXPECT_FALSE(out.Error()) << factor;
    // Truncating the converter's rate loses less than one frame per second of input: for 19.5 the
    // quotient 2261.54 becomes 2261 Hz. The tolerance of 2 leaves room for that and for the
    // converter's own rounding.
    EXPECT_NEAR(double(out.GetEndSample()), 44100 / factor, 2) << factor;
    std::vector<int> samples = speedtest::ReadFrames(out, out.GetEndSample() / 2);
    // A converter could open with the right length and still deliver silence, so the peak of the
    // first half must exceed half of the 100000 given to the sine.
    int largest = 0;
    for (int v : samples) largest = std::max(largest, std::abs(v));
    EXPECT_GT(largest, 50000) << factor;
  }
}

TEST(SoundPitchSpeed, SmallFactorsCountAsATenthAndErrorsPassOn) {
  LSoundSource input(new soundtest::VectorSource(44100, 1, kLSoundMaxSample16, std::vector<int>(44100)));
  LSoundSource slow = LSPPitchSpeed(0.01, false).OpenSource(input);
  // The factor is raised to 0.1, so one second becomes 44100 / 0.1 = 441000 frames; 0.01 itself
  // would give 4410000.
  EXPECT_EQ(slow.GetEndSample(), 441000);
  LSoundSource failed(kLSoundErrorUnreadable);
  // The factor 2 passes the check in OpenSource, so this error comes from the failed input and not
  // from a refused factor.
  EXPECT_TRUE(LSPPitchSpeed(2, true).OpenSource(failed).Error());
}

TEST(SoundPitchSpeed, NoPositiveFactorIsRefused) {
  // Negative zero compares equal to 0 and a comparison with NaN is false, so the negated test for
  // "greater than 0" catches both; a test for "0 or below" would let NaN through. Positive
  // infinity is absent because it is accepted and played at 1.0.
  for (double factor : {0.0, -0.0, -1.5, std::nan(""), -std::numeric_limits<double>::infinity()}) {
    LSoundSource input(new soundtest::VectorSource(44100, 1, kLSoundMaxSample16, std::vector<int>(4410)));
    LSoundSource out = LSPPitchSpeed(factor, true).OpenSource(input);
    EXPECT_TRUE(out.Error()) << factor;
    EXPECT_EQ(out.GetErrorCode(), kLSoundErrorBadFormat) << factor;
  }
}

}  // namespace
