// The reverb: room size, damping and levels from the settings, delays that follow the
// rate, mono, stereo and wider inputs, reads of any size, a seek that pre-rolls, and a
// click's impulse response made by sox and measured by numpy.
#include "llib/media/sound_reverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

#include "llib/media/sound_pump_test_support.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"

namespace {

using soundtest::VectorSource;

std::vector<int> Noise(int frames, unsigned char channels, uint32_t seed = 7) {
  std::vector<int> v(size_t(frames) * channels);
  for (int& s : v) {
    seed = seed * 1103515245 + 12345;
    s = int((seed >> 8) % 400000) - 200000;
  }
  return v;
}

LSRCReverb3* Reverb(LSoundSource& out) { return dynamic_cast<LSRCReverb3*>(out.Get()); }

std::vector<int> Through(LSPReverb3 reverb, int rate, unsigned char channels,
                         const std::vector<int>& in, int piece) {
  LSoundSource input(new VectorSource(rate, channels, kLSoundMaxSample16, in));
  return soundtest::ReadAll(reverb.OpenSource(input), int64_t(in.size() / channels), piece);
}

TEST(SoundReverb, RoomDampingAndLevelsFollowTheSettings) {
  struct Case {
    int32_t decay;
    int diffusion;
    int wet, dry;
    float room, damp;
    double wetScale, dryScale;
  } cases[] = {
      {4000, 50, 0, 0, 0.98f, 0.2f, 3, 2},
      {1, 0, 0, -6, 0.70007f, 0, 3, 2 * std::pow(10, -6 / 20.0)},
      {0, 150, -127, 0, 0.70007f, 0.4f, 3 * std::pow(10, -127 / 20.0),
       2},  // clamped to 1 ms and 100
      {9000, -3, 6, 127, 0.98f, 0, 3 * std::pow(10, 6 / 20.0), 2 * std::pow(10, 127 / 20.0)},
  };
  for (const Case& c : cases) {
    LSoundSource in(new VectorSource(44100, 2, kLSoundMaxSample16, {}));
    LSoundSource out = LSPReverb3(c.decay, c.diffusion, c.wet, c.dry).OpenSource(in);
    LSRCReverb3* r = Reverb(out);
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->GetRoomSize(), c.room) << c.decay;
    EXPECT_NEAR(r->GetWetScale(), c.wetScale, c.wetScale * 1e-6) << c.wet;
    EXPECT_NEAR(r->GetDryScale(), c.dryScale, c.dryScale * 1e-6) << c.dry;
    EXPECT_FLOAT_EQ(r->GetComb(1, 7).feedback, c.room);
    EXPECT_FLOAT_EQ(r->GetComb(0, 0).damp1, c.damp);
    EXPECT_FLOAT_EQ(r->GetComb(0, 0).damp2, 1 - c.damp);
    // Wet and dry together reach 5 times full scale.
    EXPECT_EQ(out.GetMaxSample(), kLSoundMaxSampleMix);
  }
}

TEST(SoundReverb, DelaysFollowTheRate) {
  struct Case {
    int rate;
    int32_t leftCombs[8], rightCombs[8], leftPasses[4], rightPasses[4];
  } cases[] = {
      {44100,
       {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617},
       {1139, 1211, 1300, 1379, 1445, 1514, 1580, 1640},
       {556, 441, 341, 225},
       {579, 464, 364, 248}},
      {22050,
       {558, 594, 638, 678, 711, 745, 778, 808},
       {569, 605, 650, 689, 722, 757, 790, 820},
       {278, 220, 170, 112},
       {289, 232, 182, 124}},
      {48000,
       {1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760},
       {1239, 1318, 1414, 1500, 1572, 1647, 1719, 1785},
       {605, 480, 371, 244},
       {630, 505, 396, 269}},
      // Every delay at least one value, however low the rate.
      {1, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    LSoundSource in(new VectorSource(c.rate, 2, kLSoundMaxSample16, {}));
    LSoundSource out = LSPReverb3(1000, 50, 0, 0).OpenSource(in);
    LSRCReverb3* r = Reverb(out);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(r->GetComb(0, i).GetSize(), c.leftCombs[i]) << c.rate << " comb " << i;
      EXPECT_EQ(r->GetComb(1, i).GetSize(), c.rightCombs[i]) << c.rate << " comb " << i;
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(r->GetAllPass(0, i).GetSize(), c.leftPasses[i]) << c.rate << " all-pass " << i;
      EXPECT_EQ(r->GetAllPass(1, i).GetSize(), c.rightPasses[i]) << c.rate << " all-pass " << i;
    }
  }
}

// Zero and denormals (all exponent bits clear) become 0 whatever the processor's modes;
// the smallest normal numbers stay.
TEST(SoundReverb, DenormalsAreFlushedByTheirExponentBits) {
  const float denormal = std::numeric_limits<float>::denorm_min();
  const float smallest = std::numeric_limits<float>::min();
  const struct {
    float in, out;
  } cases[] = {{0.0f, 0.0f},          {-0.0f, 0.0f},         {denormal, 0.0f},    {-denormal * 1000, 0.0f},
               {smallest / 2, 0.0f}, {smallest, smallest}, {-smallest, -smallest}, {1.5f, 1.5f}};
  for (const auto& c : cases) {
    const float got = LFlushDenormal(c.in);
    EXPECT_EQ(got, c.out) << c.in;
    if (c.out == 0) {
      EXPECT_FALSE(std::signbit(got)) << c.in;
    }
  }
}

// With the wet level at -127 dB the output is the dry scale of 2 times the input, but for
// the reverberation at about 1.3e-6 of its size.
TEST(SoundReverb, SilentWetDoublesTheInput) {
  const std::vector<int> in = Noise(20000, 2);
  const std::vector<int> got = Through(LSPReverb3(1000, 50, -127, 0), 44100, 2, in, 4096);
  ASSERT_EQ(got.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) ASSERT_LE(std::abs(got[i] - 2 * in[i]), 1) << i;
}

// Mono is the left side of a stereo input whose right is silent: the left filters only.
// Channels beyond two get the dry scale alone. A read of any size gives the same as reads
// of a few hundred frames.
TEST(SoundReverb, MonoStereoAndWiderInputsInReadsOfAnySize) {
  const int frames = 20000;
  const std::vector<int> mono = Noise(frames, 1);
  std::vector<int> stereo(size_t(frames) * 2, 0), wide(size_t(frames) * 3);
  const std::vector<int> other = Noise(frames, 2, 99);
  for (int i = 0; i < frames; ++i) {
    stereo[size_t(i) * 2] = mono[size_t(i)];
    wide[size_t(i) * 3] = other[size_t(i) * 2];
    wide[size_t(i) * 3 + 1] = other[size_t(i) * 2 + 1];
    wide[size_t(i) * 3 + 2] = mono[size_t(i)];
  }
  const LSPReverb3 reverb(2000, 30, -3, -6);
  const std::vector<int> m = Through(reverb, 44100, 1, mono, 20000);
  const std::vector<int> s = Through(reverb, 44100, 2, stereo, 300);
  ASSERT_EQ(m.size(), mono.size());
  for (int i = 0; i < frames; ++i) ASSERT_EQ(m[size_t(i)], s[size_t(i) * 2]) << i;
  EXPECT_NE(m, mono);

  const std::vector<int> pair = Through(reverb, 44100, 2, other, 777);
  const std::vector<int> w = Through(reverb, 44100, 3, wide, frames);
  const float dry = float(2 * std::pow(10, -6 / 20.0));
  for (int i = 0; i < frames; ++i) {
    ASSERT_EQ(w[size_t(i) * 3], pair[size_t(i) * 2]) << i;
    ASSERT_EQ(w[size_t(i) * 3 + 1], pair[size_t(i) * 2 + 1]) << i;
    ASSERT_NEAR(w[size_t(i) * 3 + 2], int(float(mono[size_t(i)]) * dry), 1) << i;
  }
  // Reads of 0 frames or fewer leave the buffer alone.
  LSoundSource input(new VectorSource(44100, 2, kLSoundMaxSample16, other));
  LSoundSource out = LSPReverb3(2000, 30, -3, -6).OpenSource(input);
  int untouched[4] = {5, 5, 5, 5};
  out.Get()->Read(untouched, 0);
  out.Get()->Read(untouched, -3);
  EXPECT_EQ(untouched[0], 5);
  EXPECT_EQ(input.GetPositionSample(), 0);
}

// Levels far beyond full scale end at 2^23 instead of a float cast past the int range.
TEST(SoundReverb, LoudOutputSaturates) {
  std::vector<int> in(4000 * 2);
  for (size_t i = 0; i < in.size(); ++i) in[i] = i % 3 ? INT_MAX / 2 : INT_MIN / 2;
  const std::vector<int> got = Through(LSPReverb3(4000, 0, 127, 127), 44100, 2, in, 1000);
  for (size_t i = 0; i < in.size(); ++i) ASSERT_EQ(std::abs(int64_t(got[i])), 1 << 23) << i;
}

// Frame i of the input is i, and every seek and read is counted.
class CountingSource : public LSoundSourceBase {
public:
  CountingSource() : LSoundSourceBase(44100, 2, kLSoundMaxSample16) {}
  void Read(int* buffer, int frames) override {
    readFrames.push_back(frames);
    for (int f = 0; f < frames; ++f, ++position)
      buffer[2 * f] = buffer[2 * f + 1] = int(position % 100000);
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return 1000000; }
  void Seek(int64_t frame) override {
    seeks.push_back(frame);
    position = frame;
  }
  std::vector<int64_t> seeks;
  std::vector<int> readFrames;
  int64_t position = 0;
};

TEST(SoundReverb, SeekPreRollsUpTo8192Frames) {
  struct Case {
    int64_t target, from;
    std::vector<int> preroll;
  } cases[] = {
      {100, 0, {100}}, {100000, 91808, {8192}}, {8192, 0, {8192}}, {0, 0, {}}, {-5, 0, {}}};
  for (const Case& c : cases) {
    auto* counting = new CountingSource;
    LSoundSource input(counting);
    LSoundSource out = LSPReverb3(1000, 50, 0, 0).OpenSource(input);
    out.SeekSample(c.target);
    EXPECT_EQ(counting->seeks, std::vector<int64_t>{c.from}) << c.target;
    EXPECT_EQ(counting->readFrames, c.preroll) << c.target;
    EXPECT_EQ(out.GetPositionSample(), std::max<int64_t>(c.target, 0));
  }
  // After the pre-roll the reverberation is that of a fresh run over the 8,192 frames
  // before the target.
  std::vector<int> in = Noise(30000, 2);
  LSoundSource whole(new VectorSource(44100, 2, kLSoundMaxSample16, in));
  LSoundSource sought = LSPReverb3(1000, 50, 0, 0).OpenSource(whole);
  sought.SeekSample(20000);
  std::vector<int> after = soundtest::ReadAll(sought, 10000, 4096);
  LSoundSource tail(new VectorSource(44100, 2, kLSoundMaxSample16,
                                     std::vector<int>(in.begin() + 2 * 11808, in.end())));
  std::vector<int> run =
      soundtest::ReadAll(LSPReverb3(1000, 50, 0, 0).OpenSource(tail), 18192, 8192);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), run.begin() + 2 * 8192));
}

TEST(SoundReverb, ParametersAndPresets) {
  LSPReverb3 reverb(500, 50, -20, 6);
  char name[260];
  EXPECT_STREQ(reverb.GetName(name), "Reverb");
  EXPECT_EQ(reverb.GetSoundProcessType(), 8);
  EXPECT_EQ(reverb.GetIndexInPreset(), 2);  // wet and dry are not compared
  const char* names[4] = {"Living Room", "Bathroom", "Auditorium", "Hangar"};
  for (int i = 0; i < 4; ++i) {
    reverb.GetPresetsName(i, name);
    EXPECT_STREQ(name, names[i]);
  }
  struct Parameter {
    const char* name;
    const char* unit;
    LSoundProcessParameterType type;
  } parameters[4] = {{"Decay", "ms", kLSoundParameterInt},
                     {"Diffusion", "", kLSoundParameterByte},
                     {"Wet", "dB", kLSoundParameterDB},
                     {"Dry", "dB", kLSoundParameterDB}};
  for (int i = 0; i < 4; ++i) {
    LSoundProcessParameter p;
    reverb.GetParameterByIndex(i, &p);
    EXPECT_STREQ(p.GetName(), parameters[i].name);
    EXPECT_STREQ(p.GetUnit(), parameters[i].unit);
    EXPECT_EQ(p.GetType(), parameters[i].type);
  }
  LSoundProcessParameter decay, wet;
  reverb.GetParameterByIndex(0, &decay);
  reverb.GetParameterByIndex(2, &wet);
  EXPECT_EQ(decay.GetMinimum<int>(), 1);
  EXPECT_EQ(decay.GetMaximum<int>(), 4000);
  EXPECT_EQ(wet.GetValue<LdB<signed char>>(), LdB<signed char>(-20));

  reverb.SetPreset(3);
  EXPECT_EQ(reverb.GetDecay(), 1000);
  EXPECT_EQ(reverb.GetWet(), LdB<signed char>(0));
  EXPECT_EQ(reverb.GetIndexInPreset(), 3);
  const int32_t ms = 250;
  const unsigned char diffusion = 49, dry = static_cast<unsigned char>(-12);
  reverb.SetParameterByIndex(0, &ms);
  EXPECT_EQ(reverb.GetIndexInPreset(), 1);
  reverb.SetParameterByIndex(1, &diffusion);
  EXPECT_EQ(reverb.GetIndexInPreset(), -1);
  reverb.SetParameterByIndex(3, &dry);
  reverb.SetParameterByIndex(4, &dry);
  EXPECT_EQ(reverb.GetDry(), LdB<signed char>(-12));
  LPtr<LSoundProcess> copy = reverb.GetNewCopy();
  auto* same = dynamic_cast<LSPReverb3*>(copy.Get());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->GetDecay(), 250);
  EXPECT_EQ(same->GetDiffusion(), 49);
  EXPECT_EQ(same->GetDry(), LdB<signed char>(-12));
}

// A one-sample click made by sox through the reverb at decay 1,000, diffusion 50, wet 0 dB
// and dry -127 dB, saved through the copy pump: the first comb arrival is 1,116 frames
// after the click on the left and 1,139 on the right, and numpy finds the energy of the
// tail 30 dB down or more within 2 s.
TEST(SoundReverb, AClicksImpulseResponseByNumpy) {
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  qmtest::TempDir dir;
  const std::string click = dir.file("click.wav"), wet = dir.file("wet.wav");
  ASSERT_TRUE(
      wavetest::RunTool({"sox", "-D", "-r", "44100", "-c", "2", "-n", "-b", "16", click, "synth",
                         "1s", "square", "100", "vol", "0.5", "pad", "4410s", "3"}));
  {
    LSoundSource source = LWaveFile::OpenSource(click.c_str());
    ASSERT_FALSE(source.Error());
    LPRSourceToSink job("Reverb", LSPReverb3(1000, 50, 0, -127).OpenSource(source),
                        LWaveFile::OpenSinkPCM(wet.c_str(), 44100, 2, 16), false);
    soundtest::RecordingProgress progress;
    ASSERT_EQ(Process(progress, job), kLProcessCompleted);
  }
  const std::string dry = wavetest::FFmpegDecode(click, "s16le"),
                    out = wavetest::FFmpegDecode(wet, "s16le");
  std::ostringstream input;
  for (int16_t v : wavetest::Values<int16_t>(dry)) input << v << ' ';
  input << '\n';
  for (int16_t v : wavetest::Values<int16_t>(out)) input << v << ' ';
  const char* script = R"(
import sys, numpy as np
lines = sys.stdin.read().split('\n')
dry = np.array(lines[0].split(), dtype=np.float64).reshape(-1, 2)
wet = np.array(lines[1].split(), dtype=np.float64).reshape(-1, 2)
click = int(np.flatnonzero(np.abs(dry[:, 0]) > 0)[0])
first = [int(np.flatnonzero(np.abs(wet[:, k]) > 0)[0]) - click for k in range(2)]
energy = (wet ** 2).sum(axis=1)
start = energy[click:click + 4410].sum()
later = energy[click + 2 * 44100:click + 2 * 44100 + 4410].sum()
print(click, first[0], first[1], '%.1f' % (10 * np.log10(start / max(later, 1e-9))))
)";
  std::vector<std::string> lines = qmtest::PythonLines(script, input.str());
  ASSERT_EQ(lines.size(), 1u);
  std::istringstream fields(lines[0]);
  int at = 0, left = 0, right = 0;
  double fall = 0;
  fields >> at >> left >> right >> fall;
  EXPECT_EQ(at, 4410);
  EXPECT_EQ(left, 1116);
  EXPECT_EQ(right, 1139);
  EXPECT_GE(fall, 30);
  std::printf("impulse response: left %d, right %d frames after the click; %.1f dB down at 2 s\n",
              left, right, fall);
}

}  // namespace
