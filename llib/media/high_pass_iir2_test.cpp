// The high-pass filter: its settings at the edges, the state a seek clears, channels kept
// apart, and its response beside scipy's of the same cookbook design.
#include "llib/media/high_pass_iir2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "llib/media/gain_arithmetic.h"
#include "llib/media/sound_test_support.h"
#include "testsupport/test_support.h"

namespace {

using soundtest::VectorSource;

TEST(HighPassIIR2, SettingsAtTheEdges) {
  struct Case {
    int cutOff, rate;
    int takenCutOff, takenRate;
  } cases[] = {{0, 44100, 10, 44100},     {-3, 48000, 10, 48000},    {80, 0, 80, 44100},
               {500, -1, 500, 44100},     {22050, 44100, 21609, 44100}, {90000, 48000, 23520, 48000},
               {2000, 44100, 2000, 44100}};
  for (const Case& c : cases) {
    LHighPassIIR2 filter(c.cutOff, c.rate, 2);
    EXPECT_EQ(filter.GetCutOff(), c.takenCutOff) << c.cutOff;
    EXPECT_EQ(filter.GetSampleRate(), c.takenRate) << c.rate;
    // At or above half the rate the filter still settles after a burst.
    const int frames = 2 * filter.GetSampleRate();
    std::vector<int> burst(2 * size_t(frames), 0);
    for (int i = 0; i < 400; ++i) burst[size_t(i)] = (i * 7919 % 1000 - 500) * 1000;
    filter.ApplyFilter(burst.data(), frames);
    for (size_t i = burst.size() - 20; i < burst.size(); ++i) EXPECT_LE(std::abs(burst[i]), 16) << c.cutOff;
  }
  // 1,000 Hz at 44.1 kHz with 2Q = 1.414, as the cookbook's formulas give in Q24; b1 is
  // -2 b0 exactly (one below the truncated formula) so that the zero sits on DC.
  LHighPassIIR2 filter(1000, 44100, 1);
  EXPECT_EQ(filter.GetB0(), 15168947);
  EXPECT_EQ(filter.GetB1(), -30337894);
  EXPECT_EQ(filter.GetA1(), -30183413);
  EXPECT_EQ(filter.GetA2(), 13715161);
}

// Left and right are filtered apart, so swapping them in swaps them out; after a seek the
// first sample is x b0 again (the split Q24 product give or take its one step).
TEST(HighPassIIR2, ChannelsApartAndASeekStartsFromRest) {
  const int frames = 3000;
  std::vector<int> left(frames), right(frames), in, swapped;
  for (int f = 0; f < frames; ++f) {
    left[size_t(f)] = (f * 7919 % 20000 - 10000) * 30;
    right[size_t(f)] = f % 100 < 50 ? 400000 : -400000;
    in.insert(in.end(), {left[size_t(f)], right[size_t(f)]});
    swapped.insert(swapped.end(), {right[size_t(f)], left[size_t(f)]});
  }
  LSoundSource a(new VectorSource(44100, 2, kLSoundMaxSample16, in));
  LSoundSource b(new VectorSource(44100, 2, kLSoundMaxSample16, swapped));
  LSPHighPassIIR2 process(300);
  LSoundSource fa = process.OpenSource(a);
  LSoundSource fb = LSPHighPassIIR2(300).OpenSource(b);
  EXPECT_EQ(fa.Get(), process.GetLastSource());
  EXPECT_EQ(fa.GetMaxSample(), 0x3FFFFF);
  std::vector<int> outA = soundtest::ReadAll(fa, frames, 700), outB = soundtest::ReadAll(fb, frames, 1024);
  for (int f = 0; f < frames; ++f) {
    ASSERT_EQ(outA[size_t(f) * 2], outB[size_t(f) * 2 + 1]) << f;
    ASSERT_EQ(outA[size_t(f) * 2 + 1], outB[size_t(f) * 2]) << f;
  }
  fa.SeekSample(1234);
  std::vector<int> first = soundtest::ReadAll(fa, 1, 1);
  const int32_t b0 = process.GetLastSource()->GetFilter().GetB0();
  for (int c = 0; c < 2; ++c) {
    const int x = in[size_t(2468 + c)];
    EXPECT_EQ(first[size_t(c)], (int64_t(x) * b0) >> 24);
    EXPECT_NEAR(first[size_t(c)], LQ24Product(x, b0), 1);
  }
}

// A full-scale alternation at a low cut-off passes nearly unchanged; a constant decays to
// nothing within a tenth of a second (rounding each output alone, the recursion held it at
// 13,592 at 80 Hz and 218 at 500 Hz, even after the input fell silent).
TEST(HighPassIIR2, PassesTheHighestAndDropsAConstant) {
  for (int rate : {44100, 48000})
    for (int cutOff : {80, 500}) {
      std::vector<int> alternating(4000), constant(size_t(rate), 524287);
      for (size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 ? -524288 : 524287;
      LHighPassIIR2 filter(cutOff, rate, 1);
      filter.ApplyFilter(alternating.data(), 4000);
      EXPECT_NEAR(alternating[3999], -524288, 524288 * 0.01) << cutOff;
      LHighPassIIR2 dc(cutOff, rate, 1);
      dc.ApplyFilter(constant.data(), rate);
      for (size_t i = size_t(rate) / 10; i < constant.size(); ++i)
        ASSERT_EQ(constant[i], 0) << rate << " " << cutOff << " at " << i;
    }
}

// The impulse response of the Q24 filter, transformed by numpy, within 0.5 dB of
// scipy.signal.freqz of the same design in double precision.
TEST(HighPassIIR2, ResponseMatchesScipysFreqz) {
  if (!qmtest::RequirePythonModule("scipy.signal", "python3-scipy")) return;
  const char* script = R"(
import sys, numpy as np
from scipy.signal import freqz
for line in sys.stdin:
    f = line.split()
    rate, cut, scale = int(f[0]), int(f[1]), float(f[2])
    h = np.array([float(v) for v in f[3:]]) / scale
    w = 2 * np.pi * cut / rate; c = np.cos(w); alpha = np.sin(w) / 1.414; a0 = 1 + alpha
    b = [(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0]; a = [1, -2 * c / a0, (1 - alpha) / a0]
    spectrum = np.fft.rfft(h)
    for hz in (30, 100, 1000, 10000):
        _, ours = freqz(b, a, worN=[hz], fs=rate)
        k = hz * len(h) / rate
        assert abs(k - round(k)) < 1e-9
        got = abs(spectrum[int(round(k))])
        print(rate, cut, hz, 20 * np.log10(got), 20 * np.log10(abs(ours[0])))
)";
  std::ostringstream input;
  const int scale = 1 << 22;
  for (int rate : {44100, 48000})
    for (int cutOff : {80, 500}) {
      // A length of a whole second puts each frequency on a bin of the transform.
      std::vector<int> impulse(size_t(rate), 0);
      impulse[0] = scale;
      LSoundSource source(new VectorSource(rate, 1, kLSoundMaxSample16, impulse));
      LSoundSource filtered = LSPHighPassIIR2(cutOff).OpenSource(source);
      std::vector<int> response = soundtest::ReadAll(filtered, rate, 8192);
      input << rate << " " << cutOff << " " << scale;
      for (int v : response) input << " " << v;
      input << "\n";
    }
  std::vector<std::string> lines = qmtest::PythonLines(script, input.str());
  ASSERT_EQ(lines.size(), 16u);
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    int rate, cutOff, hz;
    double ours, theirs;
    fields >> rate >> cutOff >> hz >> ours >> theirs;
    EXPECT_NEAR(ours, theirs, 0.5) << line;
  }
}

}  // namespace
