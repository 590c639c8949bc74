// Peaks of a magnitude array and unwrapped phases, checked by hand and against numpy on
// random arrays (numpy's unwrap, and the peak rule written out in numpy).
#include "llib/media/find_peaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "llib/media/unwrap_phase.h"
#include "testsupport/test_support.h"

namespace {

std::vector<int> Peaks(const std::vector<double>& values, int threshold) {
  LArray<double> m(values.size());
  for (size_t i = 0; i < values.size(); ++i) m[i] = values[i];
  LArray<int> peaks(values.size());
  int count = -1;
  FindPeaks(m, int(values.size()), peaks, count, LdB<signed char>(threshold));
  return std::vector<int>(peaks.GetData(), peaks.GetData() + count);
}

TEST(FindPeaks, LocalMaximaAboveTheLevelInOrder) {
  const struct {
    std::vector<double> m;
    int threshold;
    std::vector<int> peaks;
  } cases[] = {
      {{0.1, 1, 0.5, 2, 0.5}, -40, {1, 3}},
      {{0.1, 1, 1, 0.5}, -40, {2}},         // a flat top of two: the later bin, after a rise
      {{0.1, 1, 1, 1, 0.5}, -40, {}},       // three flat: no rise just before
      {{3, 2, 1}, -40, {}},                 // falling from the start
      {{0.1, 100, 0.5, 60, 50}, -40, {3}},  // the level is of the bin after the peak: -46 dB
      {{0, 1, 0}, -40, {}},                 // a fall to nothing is at -127 dB
      {{0, 0, 0, 0}, -40, {}},              // silence
      {{0.1, 1, 0.9}, 0, {}},               // -0.9 dB rounds to -1
      {{0.1, 1, 0.9}, -2, {1}},
  };
  for (const auto& c : cases) EXPECT_EQ(Peaks(c.m, c.threshold), c.peaks);
}

TEST(FindPeaks, RandomArraysAndUnwrapMatchNumpy) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> magnitude(0, 1), phase(-M_PI, M_PI);
  std::ostringstream input;
  input.precision(17);
  std::vector<std::vector<int>> ours;
  std::vector<std::vector<double>> unwrapped;
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 50 + trial * 7;
    std::vector<double> m(static_cast<size_t>(n)), p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // Some equal neighbours, some quiet bins, to reach every branch.
      m[i] = trial % 3 == 0 && i % 5 == 2 ? m[i - 1] : std::pow(magnitude(random), 4);
      p[i] = phase(random);  // as atan2 gives them: every step is below 2 pi
    }
    ours.push_back(Peaks(m, -40 + trial));
    LArray<double> in(static_cast<size_t>(n)), out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) in[i] = p[i];
    UnwrapPhase(in, out, n);
    unwrapped.emplace_back(out.GetData(), out.GetData() + n);
    input << -40 + trial;
    for (double v : m) input << ' ' << v;
    input << '\n';
    for (double v : p) input << v << ' ';
    input << '\n';
  }
  const std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys, numpy as np
rows = sys.stdin.read().strip().split('\n')
for i in range(0, len(rows), 2):
    t, *m = rows[i].split(); t = int(t); m = np.array(m, float)
    p = np.array(rows[i + 1].split(), float)
    d = np.diff(m, prepend=np.nan)
    M = m.max(); peaks = []
    for k in range(2, len(m)):
        rising = d[k - 1] > 0 or (d[k - 1] == 0 and k >= 3 and d[k - 2] > 0)
        if d[k] < 0 and rising and M > 0:
            lv = -127 if m[k] == 0 else np.clip(np.sign(x := 20 * np.log10(m[k] / M)) * np.floor(abs(x) + 0.5), -127, 127)
            if lv > t: peaks.append(k - 1)
    print(' '.join(map(str, peaks)))
    print(' '.join(repr(v) for v in np.unwrap(p)))
)", input.str());
  ASSERT_EQ(lines.size(), 2 * ours.size());
  for (size_t t = 0; t < ours.size(); ++t) {
    std::istringstream peaks(lines[2 * t]), phases(lines[2 * t + 1]);
    std::vector<int> theirs;
    for (int v; peaks >> v;) theirs.push_back(v);
    EXPECT_EQ(ours[t], theirs) << "array " << t;
    for (double mine : unwrapped[t]) {
      double v;
      ASSERT_TRUE(phases >> v);
      EXPECT_NEAR(mine, v, 1e-12) << "array " << t;
    }
  }
}

}  // namespace
