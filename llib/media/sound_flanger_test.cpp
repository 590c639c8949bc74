// The flanger: delays and the ring's exact length from the clamped settings, a still
// oscillator that leaves a plain delay, a wide fast input that stays inside its ring, no
// ring (for the chorus too) leaving the input as it is, a tone's delay sweep and
// presets.
#include "llib/media/sound_flanger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "llib/media/modulated_delay_test_support.h"
#include "llib/media/sound_chorus.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

std::vector<int> Noise(int frames, unsigned char channels) {
  std::vector<int> v(size_t(frames) * channels);
  uint32_t x = 5;
  for (int& s : v) {
    x = x * 1103515245 + 12345;
    s = int((x >> 8) % 400000) - 200000;
  }
  return v;
}

TEST(SoundFlanger, DelaysAndRingFollowTheClampedSettings) {
  struct Case {
    int rate;
    unsigned char channels;
    int32_t delay, depth;
    int32_t d, a, n;
  } cases[] = {
      {44100, 2, 5, 70, 220, 154, 376},         // "Strong"
      {96000, 6, 100, 100, 9600, 9600, 19202},  // the widest ring
      {96000, 6, 500, 300, 9600, 9600, 19202},  // beyond the ranges
      {44100, 1, -4, -1, 0, 0, 2},
      {48000, 2, 10, 50, 480, 240, 722},
  };
  for (const Case& c : cases) {
    LSoundSource in(new VectorSource(c.rate, c.channels, kLSoundMaxSample16, {}));
    LSPFlanger flanger(c.delay, 5.0, c.depth, 100);
    LSoundSource out = flanger.OpenSource(in);
    LSRCFlanger* source = flanger.GetLastSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(out.Get(), source);
    EXPECT_TRUE(source->HasRing());
    EXPECT_EQ(source->GetCentreDelay(), c.d) << c.delay;
    EXPECT_EQ(source->GetDepth(), c.a) << c.depth;
    EXPECT_EQ(source->GetLineFrames(), c.n);
    EXPECT_EQ(source->GetRingLength(), int64_t(c.n) * c.channels);
    EXPECT_EQ(out.GetMaxSample(), kLSoundMaxSampleMix);
  }
}

// Frequency 0 keeps the sine at 0: the copy is the input exactly D frames late.
TEST(SoundFlanger, AStillOscillatorIsAPlainDelay) {
  const int frames = 6000;
  const std::vector<int> in = Noise(frames, 2);
  LSoundSource input(new VectorSource(44100, 2, kLSoundMaxSample16, in));
  LSoundSource out = LSPFlanger(5, 0.0, 70, 90).OpenSource(input);
  const std::vector<int> got = soundtest::ReadAll(out, frames, 777);
  for (size_t i = 0; i < in.size(); ++i) {
    const double past = i >= 440 ? in[i - 440] : 0;
    ASSERT_EQ(got[i], in[i] + int(std::trunc(past * 0.9))) << i;
  }
  // After a seek the line is silent for the shortest delay.
  out.SeekSample(100);
  const std::vector<int> after = soundtest::ReadAll(out, 220, 220);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), in.begin() + 200));
}

// The widest ring the ranges allow, swept fast over six channels at 96 kHz in reads of
// odd sizes: under the sanitizers every index stays inside the ring.
TEST(SoundFlanger, AWideFastInputStaysInsideItsRing) {
  const int frames = 96000;
  const std::vector<int> in = Noise(frames, 6);
  LSoundSource input(new VectorSource(96000, 6, kLSoundMaxSample16, in));
  LSoundSource out = LSPFlanger(100, 10.0, 100, 100).OpenSource(input);
  const std::vector<int> got = soundtest::ReadAll(out, frames, 4099);
  ASSERT_EQ(got.size(), in.size());
  EXPECT_NE(got, in);
  for (int v : got) ASSERT_LE(std::abs(v), 2 * 200000);
}

// A ring longer than any device needs (100 ms at 2^30 frames a second) is not had: the
// chorus and the flanger pass their input unchanged.
TEST(SoundFlanger, WithoutARingTheInputPassesUnchanged) {
  const std::vector<int> in = Noise(3000, 2);
  LSoundSource flangerInput(new VectorSource(1 << 30, 2, kLSoundMaxSample16, in));
  LSPFlanger flanger(100, 5.0, 100, 100);
  LSoundSource flanged = flanger.OpenSource(flangerInput);
  EXPECT_FALSE(flanger.GetLastSource()->HasRing());
  EXPECT_EQ(soundtest::ReadAll(flanged, 3000, 1000), in);
  flanged.SeekSample(10);
  EXPECT_EQ(flanged.GetPositionSample(), 10);
  LSoundSource chorusInput(new VectorSource(1 << 30, 2, kLSoundMaxSample16, in));
  LSoundSource chorused = LSPChorus(100, 2.0, 100, 100).OpenSource(chorusInput);
  EXPECT_FALSE(dynamic_cast<LSRCChorus*>(chorused.Get())->HasRing());
  EXPECT_EQ(soundtest::ReadAll(chorused, 3000, 1000), in);
}

TEST(SoundFlanger, ParametersAndPresets) {
  LSPFlanger flanger(5, 5.0, 70, 100);
  char name[260];
  EXPECT_STREQ(flanger.GetName(name), "Flanger");
  EXPECT_EQ(flanger.GetSoundProcessType(), 7);
  EXPECT_EQ(flanger.GetIndexInPreset(), 0);
  struct Parameter {
    const char* name;
    const char* unit;
    LSoundProcessParameterType type;
    double high;
  } parameters[4] = {{"Delay", "ms", kLSoundParameterInt, 100},
                     {"Modulation Frequency", "Hz", kLSoundParameterDouble, 10},
                     {"Modulation Depth", "%", kLSoundParameterInt, 100},
                     {"Gain", "%", kLSoundParameterInt, 100}};
  for (int i = 0; i < 4; ++i) {
    LSoundProcessParameter p;
    flanger.GetParameterByIndex(i, &p);
    EXPECT_STREQ(p.GetName(), parameters[i].name);
    EXPECT_STREQ(p.GetUnit(), parameters[i].unit);
    EXPECT_EQ(p.GetType(), parameters[i].type);
    if (i == 1) {
      EXPECT_EQ(p.GetMaximum<double>(), parameters[i].high);
    } else {
      EXPECT_EQ(p.GetMinimum<int>(), 0);
      EXPECT_EQ(p.GetMaximum<int>(), parameters[i].high);
    }
  }
  const char* names[3] = {"Strong", "Medium", "Soft"};
  for (int i = 0; i < 3; ++i) {
    flanger.GetPresetsName(i, name);
    EXPECT_STREQ(name, names[i]);
    flanger.SetPreset(i);
    EXPECT_EQ(flanger.GetIndexInPreset(), i);
  }
  const int32_t gain = 90;
  const double hz = 4.995;
  flanger.SetParameterByIndex(3, &gain);
  flanger.SetParameterByIndex(1, &hz);
  EXPECT_EQ(flanger.GetIndexInPreset(), 1);
  flanger.SetParameterByIndex(0, &gain);
  EXPECT_EQ(flanger.GetSettings().delay, 90);  // kept as set; the working source clamps
  EXPECT_EQ(flanger.GetIndexInPreset(), -1);
  LPtr<LSoundProcess> copy = flanger.GetNewCopy();
  LSoundProcessParameter delay;
  copy->GetParameterByIndex(0, &delay);
  EXPECT_EQ(delay.GetValue<int>(), 90);
}

// On a 1 kHz tone, the delay of the copy follows D + A sin within one frame; ffmpeg's
// flanger over the same sweep (5 to 15 ms at 0.5 Hz) repeats with the same period.
TEST(SoundFlanger, TheDelaySweepOfAToneAndFFmpegsPeriod) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  qmtest::TempDir dir;
  const std::string tone = dir.file("tone.wav"), dry = dir.file("dry.raw"),
                    ours = dir.file("ours.raw"), theirs = dir.file("theirs.raw");
  ASSERT_TRUE(sweeptest::MakeTone(tone, 8));
  std::ofstream(dry, std::ios::binary) << wavetest::FFmpegDecode(tone, "s16le");
  ASSERT_TRUE(sweeptest::Render(
      tone, ours, [](LSoundSource& in) { return LSPFlanger(10, 0.5, 50, 100).OpenSource(in); }));
  ASSERT_TRUE(wavetest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-i", tone, "-af",
                                 "flanger=delay=5:depth=10:regen=0:width=100:speed=0.5", "-f",
                                 "s16le", theirs}));
  const double step = 0.5 * 2 * 3.141592653589793 / 44100;
  const sweeptest::Sweep our = sweeptest::Measure(dry, ours, "wet", 2.0, 441, 220, step);
  const sweeptest::Sweep their = sweeptest::Measure(dry, theirs, "all", 2.0, 441, 220, step);
  EXPECT_LE(our.worstFrames, 1.0);
  EXPECT_NEAR(our.periodSeconds, 2.0, 0.02);
  EXPECT_NEAR(our.periodSeconds / their.periodSeconds, 1.0, 0.01);
  std::printf("flanger: delay within %.3f frames of D + A sin; period %.4f s, ffmpeg's %.4f s\n",
              our.worstFrames, our.periodSeconds, their.periodSeconds);
}

}  // namespace
