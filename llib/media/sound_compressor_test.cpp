// The compressor: its table, the levels it settles at, how fast its gain may move, where
// it starts after a seek and stops at the end, and a stepped tone measured by numpy.
#include "llib/media/sound_compressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "llib/media/buffer_levels.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/wave_test_support.h"
#include "testsupport/test_support.h"

namespace {

using soundtest::VectorSource;

constexpr int kRate = 48000, kBlock = 960;

// A sine at an RMS level in dB, where a full-scale sine is 0 dB.
std::vector<int> Tone(int frames, double db, unsigned char channels = 1) {
  return soundtest::Sine(frames, channels, 524287 * std::pow(10.0, db / 20), 1000.0 / kRate);
}

LSoundSource Compress(const std::vector<int>& in, int threshold, int ratioIndex, int limit, int attack = 45,
                      int release = 500, unsigned char channels = 1) {
  LSoundSource source(new VectorSource(kRate, channels, kLSoundMaxSample16, in));
  LSPDRCSimple process(threshold, LSPDRCSimple::GetRatioByIndex(ratioIndex), LSoundTime(attack), LSoundTime(release),
                       limit);
  return process.OpenSource(source);
}

TEST(SoundCompressor, SettlesWhereItsTableSays) {
  struct Case {
    int threshold, ratioIndex, limit;
    double level, settled;
  } cases[] = {{-20, 6, 0, -10, -20}, {-20, 2, 0, -10, -15}, {-20, 0, 0, -10, -10},
               {-30, 4, 0, -10, -25}, {-30, 6, -40, -10, -30}, {-20, 6, 0, -30, -30}};
  for (const Case& c : cases) {
    LSoundSource out = Compress(Tone(kRate * 3, c.level), c.threshold, c.ratioIndex, c.limit);
    EXPECT_EQ(out.GetMaxSample(), 4194303);
    std::vector<int> got = soundtest::ReadAll(out, kRate * 3, 4096);
    int level = GetBufferRMSDB(got.data() + kRate * 2, kBlock * 10, 1).GetDB();
    EXPECT_NEAR(level, c.settled, 1) << c.threshold << " " << c.ratioIndex;
  }
  EXPECT_EQ(LCompressorTableGain(-20, LSPDRCSimple::GetGainFromRatio(1.0), 0).GetGainDB(-10), -10);
  EXPECT_EQ(LCompressorTableGain(-20, LSPDRCSimple::GetGainFromRatio(0.5), 0).GetGainDB(-10), -5);
  EXPECT_EQ(LCompressorTableGain(-20, LSPDRCSimple::GetGainFromRatio(0.5), 0).GetGainDB(-25), 0);
}

TEST(SoundCompressor, OpensNothingWhereNothingWouldChange) {
  LSoundSource in(new VectorSource(kRate, 2, kLSoundMaxSample16, {}));
  struct Case {
    int threshold, limit;
    double ratio;
    bool bypass, opens;
  } cases[] = {{-60, 0, 0, false, false}, {-59, 0, 0, false, true}, {-60, -1, 0, false, true},
               {-60, 0, 0.5, false, true}, {-20, -3, 1, true, false}};
  for (const Case& c : cases) {
    LSPDRCSimple process(c.threshold, c.ratio, LSoundTime(45), LSoundTime(500), c.limit);
    process.SetBypass(c.bypass);
    EXPECT_EQ(process.OpenSource(in).Get() != in.Get(), c.opens) << c.threshold;
  }
}

// 30 dB louder: with a 45 ms attack the gain falls at most 10 x 20 / 45 dB per block; with
// none it falls at once.
TEST(SoundCompressor, AttackAndReleaseLimitHowFastTheGainMoves) {
  std::vector<int> in = Tone(kBlock * 20, -40), loud = Tone(kBlock * 80, -10);
  in.insert(in.end(), loud.begin(), loud.end());
  for (int attack : {45, 0}) {
    LSoundSource out = Compress(in, -40, 6, 0, attack, 500);
    auto* compressor = static_cast<LSRCCompressorSimple*>(out.Get());
    EXPECT_EQ(compressor->GetBlockLength(), kBlock);
    std::vector<int> buffer(kBlock);
    double before = 0, lowest = 0, largestFall = 0;
    for (int b = 0; b < 100; ++b) {
      out.Get()->Read(buffer.data(), kBlock);
      double db = 20 * std::log10(compressor->GetCurrentGain() / double(kLGainUnity));
      if (b > 0) largestFall = std::max(largestFall, before - db);
      lowest = std::min(lowest, db);
      before = db;
    }
    EXPECT_NEAR(lowest, -30, 1) << attack;
    if (attack) {
      EXPECT_LE(largestFall, 4.45);
      EXPECT_GT(largestFall, 3);
    } else {
      EXPECT_GT(largestFall, 10);  // the ramp itself takes 1.25 blocks
    }
  }
}

// A tone 24 dB quieter after a loud second, through 2:1 above -30 dB: the gain comes back
// up at the release's 10 dB per 500 ms, as sox's compand with the same attack, release and
// curve comes back (exponentially, a little slower), and not at once. Levels by sox over
// 100 ms windows, in dB of the quiet tone's steady output.
TEST(SoundCompressor, AfterALoudStretchTheGainRisesAtTheReleaseRateAsSoxsCompand) {
  qmtest::TempDir dir;
  const std::string in = dir.file("in.wav"), ours = dir.file("ours.wav"), theirs = dir.file("theirs.wav");
  std::vector<int> input = Tone(kRate, -6), quiet = Tone(2 * kRate, -30);
  input.insert(input.end(), quiet.begin(), quiet.end());
  auto write = [](const std::string& path, std::vector<int> samples) {
    for (int& v : samples) v >>= 4;
    return qmtest::WriteFile(path, wavetest::Wave16(1, kRate, samples));
  };
  ASSERT_TRUE(write(in, input));
  LSoundSource out = Compress(input, -30, 2, 0, 45, 500);
  ASSERT_TRUE(write(ours, soundtest::ReadAll(out, int64_t(input.size()), 4096)));
  ASSERT_TRUE(qmtest::RequireTool("sox"));
  ASSERT_EQ(qmtest::RunTool({"sox", in, theirs, "compand", "0.045,0.5", "-30,-30,0,-15"}).exitCode, 0);
  auto level = [](const std::string& path, double from) {
    const qmtest::ToolResult stats =
        qmtest::RunTool({"sox", path, "-n", "trim", std::to_string(from), "0.1", "stats"});
    const size_t at = stats.err.find("RMS lev dB");
    return at == std::string::npos ? 0.0 : std::atof(stats.err.c_str() + at + 10);
  };
  for (const std::string& path : {ours, theirs}) {
    SCOPED_TRACE(path == ours ? "ours" : "sox");
    const double settled = level(path, 2.8);
    EXPECT_NEAR(level(path, 0.8) - settled, 12, 1.5) << "loud: 24 dB louder, halved";
    // 100 to 200 ms after the drop still more than 5 dB down, within 1 dB 1.5 s after it.
    EXPECT_LT(level(path, 1.1) - settled, -5);
    EXPECT_GT(level(path, 2.5) - settled, -1);
  }
  // Ours at the release's rate, 20 dB a second, until it is back.
  EXPECT_NEAR((level(ours, 1.4) - level(ours, 1.1)) / 0.3, 20, 2);
}

// After a seek the first block starts at the table gain of its own level, not at unity; a
// failed input reads silence; a rate below 50 Hz still has blocks of a frame.
TEST(SoundCompressor, SeekFailedInputAndTinyRates) {
  std::vector<int> in = Tone(kRate * 2, -10);
  LSoundSource out = Compress(in, -20, 6, 0);
  soundtest::ReadAll(out, kRate, 4096);
  out.SeekSample(kRate / 2);
  EXPECT_EQ(out.GetPositionSample(), kRate / 2);
  std::vector<int> first = soundtest::ReadAll(out, 1, 1);
  EXPECT_EQ(out.GetPositionSample(), kRate / 2 + 1);
  EXPECT_EQ(first[0], LQ24Product(in[kRate / 2], LdB<signed char>(-10).GetLin()));

  LSoundSource failed(kLSoundErrorUnreadable);
  LSoundSource silent = LSPDRCSimple(-20, 1, LSoundTime(45), LSoundTime(500), 0).OpenSource(failed);
  std::vector<int> got(size_t(50) * silent.GetChannels(), 9);
  silent.Get()->Read(got.data(), 50);
  EXPECT_EQ(got, std::vector<int>(got.size(), 0));

  for (int rate : {10, 49, 1}) {
    LSoundSource slow(new VectorSource(rate, 2, kLSoundMaxSample16, std::vector<int>(400, 300000)));
    LSoundSource c = LSPDRCSimple(-40, 1, LSoundTime(0), LSoundTime(0), -50).OpenSource(slow);
    EXPECT_EQ(static_cast<LSRCCompressorSimple*>(c.Get())->GetBlockLength(), 1);
    std::vector<int> read = soundtest::ReadAll(c, 200, 7);
    EXPECT_LT(std::abs(read[100]), 300000) << rate;
  }
}

// Near the end nothing more is analysed; the gain's ramp ends at its last target.
TEST(SoundCompressor, RampStopsAtItsTargetAtTheEnd) {
  std::vector<int> in = Tone(kBlock * 5, -40), loud = Tone(kBlock * 3 / 2, 0);
  in.insert(in.end(), loud.begin(), loud.end());
  LSoundSource out = Compress(in, -20, 6, 0);
  soundtest::ReadAll(out, kBlock * 100, 4096);
  // One block's fall at a 45 ms attack, 10 x 20 / 45 dB, kept in fractions of a dB.
  EXPECT_EQ(static_cast<LSRCCompressorSimple*>(out.Get())->GetCurrentGain(), LdB<float>(-200.0f / 45).GetLin());
}

TEST(SoundCompressor, ParametersAndPresets) {
  LSPDRCSimple process(-12, LSPDRCSimple::GetRatioByIndex(3), LSoundTime(45), LSoundTime(500), -2);
  char name[260];
  EXPECT_STREQ(process.GetName(name), "Compressor");
  EXPECT_EQ(process.GetSoundProcessType(), 2);
  const char* names[5] = {"Threshold", "Ratio", "Attack Time", "Limit", "Release Time"};
  for (int i = 0; i < 5; ++i) {
    LSoundProcessParameter p;
    process.GetParameterByIndex(i, &p);
    EXPECT_STREQ(p.GetName(), names[i]);
  }
  LSoundProcessParameter ratio;
  process.GetParameterByIndex(1, &ratio);
  EXPECT_NEAR(ratio.GetValue<double>(), 1, 1e-9);  // 0.67 shows at the range's foot
  EXPECT_EQ(process.GetNumPresets(), 0);
  process.GetPresetsName(1, name);
  EXPECT_STREQ(name, "TV / Radio Advertisement");
  process.SetPreset(0);
  EXPECT_EQ(process.GetIndexInPreset(), 0);
  EXPECT_EQ(process.GetRelease(), LSoundTime(500));
  process.SetPreset(2);
  process.SetPreset(-1);
  EXPECT_EQ(process.GetIndexInPreset(), 0);
  int ms = 101;
  process.SetParameterByIndex(2, &ms);
  EXPECT_EQ(process.GetIndexInPreset(), -1);
  signed char db = -33;
  double r = 0.5;
  process.SetParameterByIndex(0, &db);
  process.SetParameterByIndex(1, &r);
  process.SetParameterByIndex(9, &r);
  EXPECT_EQ(process.GetThreshold().GetDB(), -33);
  EXPECT_NEAR(process.GetFactor(), std::pow(10, -0.025), 1e-12);
  LPtr<LSoundProcess> copy = process.GetNewCopy();
  EXPECT_EQ(static_cast<LSPDRCSimple&>(*copy).GetFactor(), process.GetFactor());
  struct Ratio {
    int index;
    double r;
  } ratios[] = {{0, 0}, {1, 0.333333}, {2, 0.5}, {3, 0.666666}, {4, 0.75}, {5, 0.8}, {6, 1}, {7, 0}, {-1, 0}};
  for (const Ratio& x : ratios) EXPECT_EQ(LSPDRCSimple::GetRatioByIndex(x.index), x.r);
}

// A tone stepped from -30 to -10 to 0 dB: numpy's RMS per 20 ms of the settled part of
// each step (its second half) lies within 1 dB of the level the table gives.
TEST(SoundCompressor, SteppedToneFollowsTheTableByNumpy) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  const int threshold = -20, index = 2, limit = 0;
  std::vector<int> in;
  const double steps[3] = {-30, -10, 0};
  for (double db : steps) {
    std::vector<int> step = Tone(kRate, db);
    in.insert(in.end(), step.begin(), step.end());
  }
  LSoundSource out = Compress(in, threshold, index, limit);
  std::vector<int> got = soundtest::ReadAll(out, int64_t(in.size()), 8192);
  std::ostringstream input;
  for (int v : got) input << v << "\n";
  const char* script = R"(
import sys, numpy as np
x = np.array([int(v) for v in sys.stdin.read().split()], dtype=np.float64)
full = 524288 / np.sqrt(2)
for step in range(3):
    # The last block of a step already feels the next one: the compressor looks ahead.
    part = x[step * 48000 + 24000:(step + 1) * 48000 - 960].reshape(-1, 960)
    rms = np.sqrt(np.mean(part ** 2, axis=1))
    print(' '.join('%.3f' % v for v in 20 * np.log10(rms / full)))
)";
  std::vector<std::string> lines = qmtest::PythonLines(script, input.str());
  ASSERT_EQ(lines.size(), 3u);
  LCompressorTableGain table(threshold, LSPDRCSimple::GetGainFromRatio(LSPDRCSimple::GetRatioByIndex(index)), limit);
  for (int s = 0; s < 3; ++s) {
    const double expected = steps[s] + table.GetGainDB(int(steps[s]));
    std::istringstream levels(lines[size_t(s)]);
    int blocks = 0;
    for (double level; levels >> level; ++blocks) EXPECT_NEAR(level, expected, 1) << "step " << s;
    EXPECT_EQ(blocks, 24);
  }
}

}  // namespace
