#include "llib/effects/effect_value_mapping.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

TEST(EffectValueMapping, TrackBarPositionsAndValues) {
  EXPECT_DOUBLE_EQ(QMTBToEffectValue(10000, 5000, -1, 1), 0.0);
  EXPECT_DOUBLE_EQ(QMTBToEffectValue(10000, 0, -255, 255), -255.0);
  EXPECT_DOUBLE_EQ(QMTBToEffectValue(10000, 10000, 3, 21), 21.0);
  EXPECT_DOUBLE_EQ(QMTBToEffectValue(10000, 2500, 0.1, 5), 0.1 + 0.25 * 4.9);
  struct Case {
    double value, min, max;
    int position;
  };
  const Case cases[] = {
      {0, -1, 1, 5000},
      {21, 3, 21, 10000},
      {3, 3, 21, 0},
      {12.34, 0, 100, 1234},
      {12.34 - 0.00004, 0, 100, 1233},  // truncated: just under a step is the lower step
      {-5, 0, 100, -500},               // below the minimum: a negative position
      {150, 0, 100, 15000},             // above: past the end
      {7, 0.1, 5, 14081},
      {5, 5, 5, 0},                     // an empty range
      {1e300, 0, 1, 2147483647},        // held to the int range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QMEffectValueToTB(c.value, c.min, c.max, 10000), c.position)
        << c.value << " over " << c.min << ".." << c.max;
  }
}

// Each sum rounds once, in the order (value + m) - (min + m) with m = |min|: the reference
// rounds each exact sum of the same order to the nearest double.
TEST(EffectValueMapping, TheRangeMovesToZeroInItsOwnOrderOfSums) {
  const std::vector<std::string> lines = qmtest::PythonLines(R"(
from fractions import Fraction as F
import random
random.seed(111)
def r(x): return float(x)
for i in range(20):
    lo = random.choice([-1, 1]) * random.uniform(0.001, 300) * (1 if i % 3 else 1e-3)
    hi = lo + random.uniform(0.01, 600)
    v = random.uniform(lo - 5, hi + 5)
    m = abs(lo)
    value = r(F(r(F(v) + F(m))) - F(r(F(lo) + F(m))))
    top = r(F(r(F(hi) + F(m))) - F(r(F(lo) + F(m))))
    print(repr(v), repr(lo), repr(hi), repr(value), repr(top))
)",
                                                             "");
  ASSERT_EQ(lines.size(), 20u);
  int differsFromPlainDifference = 0;
  for (const std::string& line : lines) {
    double v = 0, lo = 0, hi = 0, value = 0, top = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf", &v, &lo, &hi, &value, &top), 5) << line;
    double movedValue = v, movedMin = lo, movedMax = hi;
    QMGetPositiveEffectValues(movedValue, movedMin, movedMax);
    EXPECT_EQ(movedValue, value) << line;
    EXPECT_EQ(movedMax, top) << line;
    EXPECT_EQ(movedMin, 0.0);
    differsFromPlainDifference += movedValue != v - lo;
  }
  EXPECT_GT(differsFromPlainDifference, 0) << "the ranges do not tell the order of the sums apart";
}

}  // namespace
