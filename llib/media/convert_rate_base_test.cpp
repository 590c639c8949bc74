/*
 * Checks the shared filter design from its ratio to its finished coefficients. The first tests
 * compare L, M, cut-off and beta with known values and make sure that an oversized table is
 * refused. The others look at the coefficients themselves: their sum and peak in each phase, and
 * then whole rows against a numpy script that works out the same formula separately, once with the
 * truncated series and once with the full Bessel function.
 */
#include "llib/media/convert_rate_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

TEST(ConvertRateBase, RatioCutOffAndBeta) {
  struct Case {
    int from, to, taps;
    bool wide, approximate;
    int phases, step;
    long double cutOff, beta;
  } cases[] = {
      {44100, 48000, 63, false, false, 160, 147, 0.975L, 2.12L},
      {48000, 44100, 63, false, false, 147, 160, 0.871875L, 4.538L},
      {48000, 44100, 63, true, false, 147, 160, 0.825L, 4.538L},
      {44100, 11025, 63, false, false, 1, 4, 0.203125L, 4.538L},
      {48000, 16000, 63, false, false, 1, 3, 1.0L / 3 - 0.046875L, 4.538L},
      {22050, 44100, 15, false, false, 2, 1, 0.975L, 2.12L},
      {8000, 44100, 63, false, false, 441, 80, 0.975L, 2.12L},
      // gcd 7: 47999 / 7 phases.
      {44100, 47999, 63, false, false, 6857, 6300, 0.975L, 2.12L},
      // No denominator up to 255 comes within 0.00001, so the best one is kept.
      {44100, 47999, 63, false, true, 197, 181, 0.975L, 2.12L},
      {44100, 48000, 63, false, true, 160, 147, 0.975L, 2.12L},
      {48000, 48000, 15, false, true, 1, 1, 0.953125L, 4.538L},
      {96000, 44100, 15, false, true, 147, 320, 0.4125L, 4.538L},
  };
  for (const Case& c : cases) {
    LConvertRateBase design(c.from, c.to, c.taps, c.wide, c.approximate);
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) +
                 (c.approximate ? " approximate" : ""));
    EXPECT_EQ(design.GetPhases(), c.phases);
    EXPECT_EQ(design.GetStep(), c.step);
    // The constructor's own expression is repeated in long double so that the result can be
    // compared exactly; the decimal value in the case table need not match it to the last bit and
    // is compared within 1e-12.
    long double cutOff =
        c.from < c.to ? c.cutOff : (long double)c.to / c.from - (c.wide ? 0.09375L : 0.046875L);
    EXPECT_EQ(design.GetCutOff(), cutOff);
    EXPECT_NEAR(double(design.GetCutOff()), double(c.cutOff), 1e-12);
    EXPECT_EQ(design.GetBeta(), c.beta);
    ASSERT_TRUE(design.HasTable());
  }
}

TEST(ConvertRateBase, TablesTooLargeToHoldAreRefused) {
  // 2,147,483,629 is prime: one row per output frame of a second, 135 billion entries.
  LConvertRateBase huge(44100, 2147483629, 63, false, false);
  // The phase count is still set when the table is refused.
  EXPECT_EQ(huge.GetPhases(), 2147483629);
  EXPECT_FALSE(huge.HasTable());
  // The approximate ratio keeps the table small for the same rates.
  LConvertRateBase approximate(44100, 2147483629, 63, false, true);
  // The ratio is about 0.00002, so every numerator up to denominator 255 rounds to 0 and none
  // improves on the starting error. L stays 1 and the table has 63 entries.
  EXPECT_TRUE(approximate.HasTable());
  EXPECT_LE(approximate.GetPhases(), 255);
}

TEST(ConvertRateBase, PhasesSumToUnityAndCentreOnTheirFraction) {
  LConvertRateBase design(44100, 48000, 63, false, false);
  for (int p = 0; p < design.GetPhases(); ++p) {
    const int32_t* row = design.GetRow(p);
    int64_t sum = 0;
    int peak = 0;
    for (int j = 0; j < 63; ++j) {
      sum += row[j];
      // The strict comparison keeps the earlier tap on a tie. Phase 80 of 160 lies halfway, with
      // taps 31 and 32 equal, and so reports 31, as the expectation below requires.
      if (std::abs(row[j]) > std::abs(row[peak])) peak = j;
    }
    EXPECT_NEAR(double(sum), 65536.0, 65536 * 0.01) << p;
    // The centre tap stands for input position 31 + p / L.
    EXPECT_EQ(peak, p * 2 <= design.GetPhases() ? 31 : 32) << p;
  }
  EXPECT_EQ(design.GetRow(0)[31], int32_t(std::floor(0.975 * 65536 + 0.5)));
}

// The series of I0 and whole coefficient rows, recomputed by numpy: the series itself,
// its agreement with numpy's Bessel function, and the Kaiser window of numpy.kaiser.
TEST(ConvertRateBase, AgreesWithAnIndependentKaiserSinc) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  // Answers standard input line by line. An "i0" line gives one line with two numbers, the
  // seven-term series and numpy's value; a "row" line gives two lines of coefficients, first with
  // the full Bessel function, then with the series. The reading code below depends on this order.
  const char* script = R"(
import sys, numpy as np
def series(x):
    y = x * x; term = 1.0; total = 1.0
    for k in range(1, 7):
        term *= y / (4 * k * k); total += term
    return total
for line in sys.stdin:
    f = line.split()
    if f[0] == 'i0':
        x = float(f[1])
        print(repr(series(x)), repr(float(np.i0(x))))
        continue
    taps, L, p, cut, beta = int(f[1]), int(f[2]), int(f[3]), float(f[4]), float(f[5])
    half = taps // 2; r = half + 1
    x = (np.arange(taps) - half) - p / L
    window = np.i0(beta * np.sqrt(1 - (x / r) ** 2)) / np.i0(beta)
    if p == 0:
        # numpy's own Kaiser window over 2r + 1 points has its ends at +-r.
        assert np.allclose(np.kaiser(2 * r + 1, beta)[1:-1], window, rtol=1e-12)
    exact = 65536 * cut * np.sinc(cut * x) * window
    same = 65536 * cut * np.sinc(cut * x) * np.array([series(beta * np.sqrt(1 - (v / r) ** 2))
                                                     for v in x]) / series(beta)
    print(' '.join(repr(float(v)) for v in exact))
    print(' '.join(repr(float(v)) for v in same))
)";
  std::ostringstream input;
  std::vector<double> xs = {0, 0.5, 1, 2.12, 3.3, 4.538};
  for (double x : xs) input << "i0 " << x << "\n";
  struct Row {
    int from, to, taps, phase;
  } rows[] = {{44100, 48000, 63, 0},   {44100, 48000, 63, 77}, {48000, 44100, 63, 0},
              {48000, 44100, 63, 101}, {44100, 22050, 15, 0},  {22050, 44100, 15, 1}};
  for (const Row& r : rows) {
    LConvertRateBase design(r.from, r.to, r.taps, false, false);
    // Twenty digits carry a double through text unchanged.
    input.precision(20);
    input << "row " << r.taps << " " << design.GetPhases() << " " << r.phase << " "
          << double(design.GetCutOff()) << " " << double(design.GetBeta()) << "\n";
  }
  std::vector<std::string> lines = qmtest::PythonLines(script, input.str());
  // Six i0 lines and two for each of the six rows make 18; stopping here on any other count keeps
  // the indexing below within bounds.
  ASSERT_EQ(lines.size(), xs.size() + 2 * std::size(rows));

  size_t line = 0;
  for (double x : xs) {
    std::istringstream values(lines[line++]);
    double series, bessel;
    values >> series >> bessel;
    long double ours = LConvertRateBase::Izero(x);
    EXPECT_NEAR(double(ours), series, series * 1e-14) << x;
    // Seven terms carry I0 to better than 3 parts in 10,000 up to the largest beta.
    EXPECT_NEAR(double(ours), bessel, bessel * 3e-4) << x;
  }
  for (const Row& r : rows) {
    LConvertRateBase design(r.from, r.to, r.taps, false, false);
    const int32_t* ours = design.GetRow(r.phase);
    // Same order as the script prints: the full Bessel row, then the series row.
    std::istringstream exact(lines[line++]);
    std::istringstream same(lines[line++]);
    SCOPED_TRACE(std::to_string(r.from) + " to " + std::to_string(r.to) + " phase " +
                 std::to_string(r.phase));
    for (int j = 0; j < r.taps; ++j) {
      double e, s;
      exact >> e;
      same >> s;
      // The same formula: equal after rounding (a value on .5 may round either way).
      EXPECT_LE(std::fabs(ours[j] - s), 0.5 + 1e-6) << j;
      // The true Bessel function: the series' truncation shows only at beta 4.538.
      double tolerance = design.GetBeta() < 3 ? 0.5 + 1e-3 : 0.5 + 3e-4 * 65536;
      // The tolerance is 0.501 units for beta 2.12 and about 20.2 for 4.538, out of 65536.
      EXPECT_LE(std::fabs(ours[j] - e), tolerance) << j;
    }
  }
}

}  // namespace
