// The chorus: delays from the settings (clamped), the copies' gains across the channels,
// a silent channel that stays silent, and presets.
#include "llib/media/sound_chorus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "llib/media/modulated_delay_test_support.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

// Interleaved samples from a linear congruential generator with a fixed seed, so a failure repeats
// exactly. x wraps modulo 2^32; the shift drops its low bits, which repeat soonest, and the
// remainder less 200000 gives -200000 to 199999.
std::vector<int> Noise(int frames, unsigned char channels) {
  std::vector<int> v(size_t(frames) * channels);
  uint32_t x = 99;
  for (int& s : v) {
    x = x * 1103515245 + 12345;
    s = int((x >> 8) % 400000) - 200000;
  }
  return v;
}

// ReadAll is given frames, not samples, hence the division: 40,000 stereo samples are 20,000
// frames. The tests vary piece, so the delay line has to carry its contents across reads of
// different lengths.
std::vector<int> Through(LSPChorus chorus, int rate, unsigned char channels,
                         const std::vector<int>& in, int piece) {
  LSoundSource input(new VectorSource(rate, channels, kLSoundMaxSample16, in));
  return soundtest::ReadAll(chorus.OpenSource(input), int64_t(in.size() / channels), piece);
}

TEST(SoundChorus, DelaysFollowTheClampedSettings) {
  struct Case {
    int rate;
    unsigned char channels;
    int32_t delay, depth;
    // Expected values in frames: d is rate x delay / 1000, a is depth percent of d, and n is d + a
    // + 2. At 44100 Hz, 40 ms and 5 percent give 1764, 88.2 cut to 88, and 1854. A delay and depth
    // of 150 count as 100, giving 4410, 4410 and 8822; negative ones count as 0.
    int32_t d, a, n;
  } cases[] = {
      {44100, 2, 40, 5, 1764, 88, 1854}, {48000, 1, 65, 5, 3120, 156, 3278},
      {44100, 2, 0, 30, 0, 0, 2},        {44100, 2, 150, 150, 4410, 4410, 8822},
      {44100, 6, -20, -5, 0, 0, 2},      {8000, 2, 100, 100, 800, 800, 1602},
  };
  for (const Case& c : cases) {
    LSoundSource in(new VectorSource(c.rate, c.channels, kLSoundMaxSample16, {}));
    LSoundSource out = LSPChorus(c.delay, 0.5, c.depth, 80).OpenSource(in);
    // Even a delay of 0 has to open a real chorus: the cast gives null if OpenSource handed back
    // some other source.
    auto* chorus = dynamic_cast<LSRCChorus*>(out.Get());
    ASSERT_NE(chorus, nullptr);
    EXPECT_EQ(chorus->GetCentreDelay(), c.d) << c.delay;
    EXPECT_EQ(chorus->GetDepth(), c.a) << c.depth;
    EXPECT_EQ(chorus->GetLineFrames(), c.n);
    EXPECT_EQ(out.GetMaxSample(), kLSoundMaxSampleMix);
  }
}

// Depth 0 hears both copies exactly D frames late: at full gain and half on the left, the
// other way round on the right. Delay 0 hears them at once, each product truncated.
TEST(SoundChorus, FixedDelaysAddTheInputAtOneAndAHalfTimesTheGain) {
  const int frames = 9000;
  const std::vector<int> in = Noise(frames, 2);
  for (int delay : {40, 0}) {
    // 44.1 frames per ms, kept in integers: 40 ms is 1764 frames. That is longer than one read of
    // 1000, so the delayed samples have to survive from an earlier read.
    const int d = delay * 441 / 10;
    const double g = 0.8;
    const std::vector<int> got = Through(LSPChorus(delay, 1.7, 0, 80), 44100, 2, in, 1000);
    ASSERT_EQ(got.size(), in.size());
    for (int f = 0; f < frames; ++f)
      for (int k = 0; k < 2; ++k) {
        const size_t i = size_t(f) * 2 + k;
        // Before frame d the line holds nothing yet, so the dry input alone is expected.
        const double past = f >= d ? in[size_t(f - d) * 2 + k] : 0;
        // The products are cut toward zero one by one, not as a sum. A past sample of 7 at g = 0.8
        // adds 5 + 2 = 7, where 7 x 1.2 = 8.4 would add 8.
        const int expected = in[i] + int(std::trunc(past * (k ? g / 2 : g))) +
                             int(std::trunc(past * (k ? g : g / 2)));
        ASSERT_EQ(got[i], expected) << delay << " frame " << f << " channel " << k;
      }
  }
  // Mono adds both copies too.
  const std::vector<int> mono = Noise(3000, 1);
  // Ten percent of a zero delay is still zero, so nothing sweeps and both copies use the current
  // sample: 7 becomes 7 + 3 + 1 = 11.
  const std::vector<int> got = Through(LSPChorus(0, 0.5, 10, 50), 44100, 1, mono, 3000);
  for (size_t i = 0; i < mono.size(); ++i)
    ASSERT_EQ(got[i], mono[i] + int(std::trunc(mono[i] * 0.5)) + int(std::trunc(mono[i] * 0.25)))
        << i;
}

TEST(SoundChorus, BeyondTheRangesActsAsTheEnds) {
  const std::vector<int> in = Noise(20000, 2);
  EXPECT_EQ(Through(LSPChorus(150, 0.5, 150, 80), 44100, 2, in, 4096),
            Through(LSPChorus(100, 0.5, 100, 80), 44100, 2, in, 4096));
  EXPECT_EQ(Through(LSPChorus(40, 9.0, 5, 300), 44100, 2, in, 4096),
            Through(LSPChorus(40, 2.0, 5, 100), 44100, 2, in, 4096));
  // NaN compares false with both ends of a range, so a plain std::clamp would let it through; it
  // has to act as frequency 0.
  EXPECT_EQ(Through(LSPChorus(40, std::nan(""), 5, 80), 44100, 2, in, 4096),
            Through(LSPChorus(40, 0.0, 5, 80), 44100, 2, in, 4096));
}

// Each channel reads only its own past; after a seek the line is silent again.
TEST(SoundChorus, ASilentChannelStaysSilentAndASeekForgets) {
  std::vector<int> in = Noise(20000, 2);
  // Odd indexes are the right channel. The left keeps its noise, so a leak between the channels
  // would show as a nonzero sample on the right.
  for (size_t i = 1; i < in.size(); i += 2) in[i] = 0;
  LSoundSource input(new VectorSource(44100, 2, kLSoundMaxSample16, in));
  LSoundSource out = LSPChorus(40, 2.0, 30, 100).OpenSource(input);
  std::vector<int> got = soundtest::ReadAll(out, 20000, 999);
  for (size_t i = 1; i < got.size(); i += 2) ASSERT_EQ(got[i], 0) << i;
  // Rules out a chorus that merely passes its input on, which would satisfy the silence check too.
  EXPECT_NE(got, in);
  // Frame 5000 starts at sample 10000. The shortest delay is 1764 less 30 percent (529), so 1000
  // frames end before any copy of the new input is due; contents kept from before the seek would
  // be heard here.
  out.SeekSample(5000);
  std::vector<int> after =
      soundtest::ReadAll(out, 1000, 1000);  // under the shortest delay of 1,235 frames
  EXPECT_TRUE(std::equal(after.begin(), after.end(), in.begin() + 10000));
}

TEST(SoundChorus, ParametersAndPresets) {
  LSPChorus chorus(40, 0.5, 5, 80);
  char name[260];
  EXPECT_STREQ(chorus.GetName(name), "Chorus");
  EXPECT_EQ(chorus.GetSoundProcessType(), 4);
  // The constructor's values already match preset 0, with no call to SetPreset.
  EXPECT_EQ(chorus.GetIndexInPreset(), 0);
  struct Parameter {
    const char* name;
    const char* unit;
    LSoundProcessParameterType type;
    double low, high;
  } parameters[4] = {{"Gain Percentage", "%", kLSoundParameterInt, 1, 100},
                     {"Delay Time", "ms", kLSoundParameterInt, 10, 100},
                     {"Modulation Frequency", "Hz", kLSoundParameterDouble, 0, 2},
                     {"Modulation Depth", "%", kLSoundParameterInt, 0, 30}};
  for (int i = 0; i < 4; ++i) {
    LSoundProcessParameter p;
    chorus.GetParameterByIndex(i, &p);
    EXPECT_STREQ(p.GetName(), parameters[i].name);
    EXPECT_STREQ(p.GetUnit(), parameters[i].unit);
    EXPECT_EQ(p.GetType(), parameters[i].type);
    // The frequency is the one double here; the template argument has to follow the parameter's
    // type.
    if (i == 2) {
      EXPECT_EQ(p.GetMaximum<double>(), parameters[i].high);
      EXPECT_EQ(p.GetValue<double>(), 0.5);
    } else {
      EXPECT_EQ(p.GetMinimum<int>(), parameters[i].low);
      EXPECT_EQ(p.GetMaximum<int>(), parameters[i].high);
    }
  }
  const char* names[3] = {"Strong", "Medium", "Soft"};
  for (int i = 0; i < 3; ++i) {
    chorus.GetPresetsName(i, name);
    EXPECT_STREQ(name, names[i]);
    chorus.SetPreset(i);
    EXPECT_EQ(chorus.GetIndexInPreset(), i);
  }
  // The loop left preset 2 set. A frequency of 0.505 still counts as that preset's, 0.52 does not,
  // and -1 says that no preset matches.
  const double near = 0.505, far = 0.52;
  chorus.SetParameterByIndex(2, &near);
  EXPECT_EQ(chorus.GetIndexInPreset(), 2);
  chorus.SetParameterByIndex(2, &far);
  EXPECT_EQ(chorus.GetIndexInPreset(), -1);
  // Gain 80 and delay 65 with the frequency back in tolerance make preset 1, the depth staying as
  // preset 2 left it. The values go in by address, so their types must be the parameters' own.
  const int32_t gain = 80, delay = 65;
  chorus.SetParameterByIndex(2, &near);
  chorus.SetParameterByIndex(0, &gain);
  chorus.SetParameterByIndex(1, &delay);
  EXPECT_EQ(chorus.GetIndexInPreset(), 1);
  // One past the last parameter: it must change nothing, which the copy's preset index confirms.
  chorus.SetParameterByIndex(4, &gain);
  LPtr<LSoundProcess> copy = chorus.GetNewCopy();
  EXPECT_EQ(copy->GetIndexInPreset(), 1);
}

// On a 1 kHz tone at 2 Hz, each copy's delay follows D + A sin at 0.75 and 1.25 times the
// frequency within one frame; ffmpeg's chorus with one voice over the first copy's sweep
// (38 to 42 ms at 1.5 Hz) repeats with the same period.
TEST(SoundChorus, TheDelaySweepsOfAToneAndFFmpegsPeriod) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  const std::string tone = dir.file("tone.wav"), dry = dir.file("dry.raw"),
                    ours = dir.file("ours.raw"), theirs = dir.file("theirs.raw");
  ASSERT_TRUE(sweeptest::MakeTone(tone, 6));
  std::ofstream(dry, std::ios::binary) << wavetest::FFmpegDecode(tone, "s16le");
  ASSERT_TRUE(sweeptest::Render(
      tone, ours, [](LSoundSource& in) { return LSPChorus(40, 2.0, 5, 80).OpenSource(in); }));
  ASSERT_TRUE(
      wavetest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", tone, "-af",
                         "chorus=in_gain=0.5:out_gain=0.9:delays=38:decays=0.5:speeds=1.5:depths=4",
                         "-f", "s16le", theirs}));
  const double pi = 3.141592653589793;
  // The first copy sweeps at 2 x 0.75 = 1.5 Hz, the second at 2 x 1.25 = 2.5 Hz. Both swing 88
  // frames around 1764, and the last argument is the sine's angle per frame, 2 pi f / 44100.
  const sweeptest::Sweep first =
      sweeptest::Measure(dry, ours, "copy1", 1 / 1.5, 1764, 88, 2.0 * 1.5 * pi / 44100);
  const sweeptest::Sweep second =
      sweeptest::Measure(dry, ours, "copy2", 1 / 2.5, 1764, 88, 2.0 * 2.5 * pi / 44100);
  // 1764 less and plus 88 frames is ffmpeg's 38 to 42 ms. Its period alone is compared below, so
  // no angle is given.
  const sweeptest::Sweep their = sweeptest::Measure(dry, theirs, "all", 1 / 1.5, 1764, 88, 0);
  EXPECT_LE(first.worstFrames, 1.0);
  EXPECT_LE(second.worstFrames, 1.0);
  EXPECT_NEAR(second.periodSeconds, 0.4, 0.004);
  EXPECT_NEAR(first.periodSeconds / their.periodSeconds, 1.0, 0.01);
  std::printf(
      "chorus: delays within %.3f and %.3f frames of D + A sin; periods %.4f and %.4f s, ffmpeg's "
      "%.4f s\n",
      first.worstFrames, second.worstFrames, first.periodSeconds, second.periodSeconds,
      their.periodSeconds);
}

}  // namespace
