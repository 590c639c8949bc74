/*
 * Checks the fraction functions in two ways: tables of chosen cases with the result written out,
 * and seeded random inputs compared with Python, whose integers have no size limit. In the random
 * tests the C++ side gathers one input line and one result line per case, then hands the script
 * and the whole input to PythonLines in a single call and compares the two lists. Products,
 * quotients and converted doubles are compared as text, so the place of the sign counts as well as
 * the value. The last test covers Round.
 */
#include "llib/gen/rational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "llib/gen/rounding.h"
#include "testsupport/test_support.h"

namespace {

std::string Text(LRational r) { return std::to_string(r.num) + "/" + std::to_string(r.den); }

TEST(Rational, GreatestCommonDivisor) {
  EXPECT_EQ(GCD(12, 18), 6);
  EXPECT_EQ(GCD(7, 0), 7);
  EXPECT_EQ(GCD(0, 5), 5);
  EXPECT_EQ(std::llabs(GCD(-12, 18)), 6);
  // The loop ends with a = -1, hence llabs.
  EXPECT_EQ(std::llabs(GCD(INT64_MIN, -1)), 1);  // no overflowing remainder
}

// In the row 1/1000 with maximum 255, the first quotient, 0, gives 0/1; the next, 1000, would make
// the denominator 1000, so 0/1 stays and the result is not exact.
TEST(Rational, ReduceFraction) {
  struct Case {
    uint64_t n, d, maximum, outN, outD;
    bool exact;
  } cases[] = {
    {30000, 1001, 255, 30, 1, false},
    {60, 2, 255, 30, 1, true},
    {5, 0, 255, 0, 1, true},
    {0, 7, 255, 0, 1, true},
    {3ull << 40, 7ull << 40, 0, 3, 7, true},
    {30000, 1001, 0, 30000, 1001, true},
    // The integer part alone beyond the maximum: the largest value in bounds.
    {1000, 1, 255, 255, 1, false},
    {1ull << 33, 2, 0, 0xFFFFFFFFull, 1, false},
    {1, 1000, 255, 0, 1, false},
    {UINT64_MAX, UINT64_MAX - 1, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    // No row expects 99, so an output left unwritten shows up.
    uint64_t n = 99, d = 99;
    EXPECT_EQ(LReduceFraction(c.n, c.d, c.maximum, n, d), c.exact) << c.n << "/" << c.d;
    EXPECT_EQ(n, c.outN) << c.n << "/" << c.d;
    EXPECT_EQ(d, c.outD) << c.n << "/" << c.d;
  }
}

TEST(Rational, ReducedTermsAreTheLastConvergentInBoundsAsPythonComputesThem) {
  std::mt19937_64 random(1111);
  std::string input;
  std::vector<std::string> ours;
  for (int i = 0; i < 400; ++i) {
    // The random shifts spread the sizes from 64 bits down to one; unshifted draws would nearly
    // all be close to 64 bits long.
    uint64_t n = random() >> (random() % 64), d = random() >> (random() % 64), maximum = random() >> (random() % 64);
    // Python's Fraction raises an error on a zero denominator.
    if (d == 0) d = 1;
    // LReduceFraction reads a maximum of 0 as 2^32 - 1, while the script would take it literally.
    if (maximum == 0) maximum = 1;
    uint64_t rn, rd;
    bool exact = LReduceFraction(n, d, maximum, rn, rd);
    input += std::to_string(n) + " " + std::to_string(d) + " " + std::to_string(maximum) + "\n";
    ours.push_back(std::to_string(rn) + " " + std::to_string(rd) + " " + (exact ? "exact" : "near"));
  }
  // The script walks the same convergents, but can form p2 and q2 first and compare them
  // afterwards, since its integers do not overflow.
  std::vector<std::string> expected = qmtest::PythonLines(
    "import sys\n"
    "from fractions import Fraction\n"
    "for line in sys.stdin:\n"
    "    n, d, m = map(int, line.split())\n"
    "    f = Fraction(n, d)\n"
    "    if f.numerator <= m and f.denominator <= m:\n"
    "        print(f.numerator, f.denominator, 'exact'); continue\n"
    "    p0, q0, p1, q1, a, b = 0, 1, 1, 0, f.numerator, f.denominator\n"
    "    while b:\n"
    "        k = a // b\n"
    "        p2, q2 = k * p1 + p0, k * q1 + q0\n"
    "        if p2 > m or q2 > m: break\n"
    "        p0, q0, p1, q1, a, b = p1, q1, p2, q2, b, a - k * b\n"
    "    print(*((p1, q1) if q1 else (m, 1)), 'near')\n",
    input);
  EXPECT_EQ(ours, expected);
}

TEST(Rational, ProductsQuotientsAndComparison) {
  EXPECT_EQ(Text(LMultiplyRational({4, 3}, {3, 4})), "1/1");
  EXPECT_EQ(Text(LDivideRational({16, 9}, {4, 3})), "4/3");
  EXPECT_EQ(Text(LMultiplyRational({-1, 2}, {2, 3})), "-1/3");
  // The terms are -3 and -10; equal signs cancel.
  EXPECT_EQ(Text(LMultiplyRational({1, -2}, {-3, 5})), "3/10");
  // Division by zero: the terms become 1 and 0, and a zero denominator reduces to 0/1.
  EXPECT_EQ(Text(LDivideRational({1, 2}, {0, 1})), "0/1");
  EXPECT_EQ(Text(LMultiplyRational({INT32_MAX, 1}, {INT32_MAX, 1})), std::to_string(INT32_MAX) + "/1");

  // 1/0 against 5/1 needs no case of its own: the cross products 1 * 1 and 5 * 0 already order
  // them. With 0/0 on either side both products are 0, which leads to INT32_MIN.
  struct Case {
    LRational a, b;
    int result;
  } cases[] = {
    {{1, 2}, {2, 4}, 0},   {{1, 3}, {1, 2}, -1},  {{2, 3}, {1, 2}, 1},       {{1, -2}, {1, 3}, -1},
    {{-1, -2}, {1, 3}, 1}, {{1, 0}, {-1, 0}, 1},  {{-1, 0}, {1, 0}, -1},     {{1, 0}, {5, 1}, 1},
    {{0, 0}, {1, 2}, INT32_MIN}, {{1, 0}, {0, 0}, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(LCompareRationals(c.a, c.b), c.result) << Text(c.a) << " " << Text(c.b);
}

TEST(Rational, RescaleRoundingModes) {
  // The row with INT64_MAX three times needs the 128-bit product. The last three rows are refused
  // for c = 0, for b < 0 and for mode 4, which the enum does not have.
  struct Case {
    int64_t a, b, c;
    int rounding;
    int64_t result;
  } cases[] = {
    {3, 1, 2, kLRoundTowardZero, 1},
    {3, 1, 2, kLRoundNearest, 2},
    {-3, 1, 2, kLRoundNearest, -2},
    {-3, 1, 2, kLRoundTowardPlusInfinity, -1},
    {-3, 1, 2, kLRoundTowardMinusInfinity, -2},
    {-3, 1, 2, kLRoundAwayFromZero, -2},
    {-3, 1, 2, kLRoundTowardZero, -1},
    {INT64_MAX, INT64_MAX, INT64_MAX, kLRoundTowardZero, INT64_MAX},
    {INT64_MAX, 3, 2, kLRoundTowardZero, INT64_MIN},  // does not fit
    {INT64_MIN, 1, 1, kLRoundTowardZero, -INT64_MAX},
    {5, 1, 0, kLRoundTowardZero, INT64_MIN},
    {5, -1, 1, kLRoundTowardZero, INT64_MIN},
    {5, 1, 1, 4, INT64_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LRescaleWithRounding(c.a, c.b, c.c, c.rounding), c.result)
      << c.a << " " << c.b << " " << c.c << " " << c.rounding;
  }
  // 90 kHz ticks to milliseconds, and back.
  EXPECT_EQ(LRescaleRational(90000, {1, 90000}, {1, 1000}, kLRoundNearest), 1000);
  // 1001 * 1001 * 90000 / 30000 = 1002001 * 3, with no remainder to round.
  EXPECT_EQ(LRescaleRational(1001, {1001, 30000}, {1, 90000}, kLRoundNearest), 3006003);
}

TEST(Rational, RescaleAgreesWithPythonIntegers) {
  std::mt19937_64 random(2222);
  const int modes[] = {0, 1, 2, 3, 5};
  std::string input;
  std::vector<std::string> ours;
  for (int i = 0; i < 1000; ++i) {
    // The shift is at least 1, so the magnitude fits int64_t and a is never INT64_MIN, which the
    // function treats as -INT64_MAX.
    int64_t a = int64_t(random() >> (1 + random() % 63)) * (random() % 2 ? 1 : -1);
    int64_t b = int64_t(random() >> (1 + random() % 63));
    int64_t c = int64_t(random() >> (1 + random() % 63)) + 1;
    if (i % 2) b &= 0x7FFFFFFF, c = (c & 0x7FFFFFFF) + 1;  // the 32-bit paths
    int mode = modes[i % 5];
    input += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(mode) + "\n";
    ours.push_back(std::to_string(LRescaleWithRounding(a, b, c, mode)));
  }
  // The script also rounds the magnitude, but decides from the remainder instead of adding a bias:
  // 2 * r >= c means a half or more. A result outside the range prints as -2^63, the value of
  // INT64_MIN.
  std::vector<std::string> expected = qmtest::PythonLines(
    "import sys\n"
    "for line in sys.stdin:\n"
    "    a, b, c, mode = map(int, line.split())\n"
    "    q, r = divmod(abs(a) * b, c)\n"
    "    up = {0: False, 1: r > 0, 2: r > 0 and a < 0, 3: r > 0 and a >= 0, 5: 2 * r >= c}[mode]\n"
    "    v = (q + up) * (-1 if a < 0 else 1)\n"
    "    print(v if -2**63 < v < 2**63 else -2**63)\n",
    input);
  EXPECT_EQ(ours, expected);
}

TEST(Rational, DoubleToRational) {
  // 29.97 stops at 989/33 because the next convergent has a numerator above 1001. 1e-300 is far
  // below one step of 2^-61, so its numerator rounds to 0. The maximum 0 in the last row stands
  // for INT32_MAX.
  struct Case {
    double value;
    int maximum;
    const char* result;
  } cases[] = {
    {0.5, 255, "1/2"},
    {29.97, 1001, "989/33"},
    {-0.5, 255, "-1/2"},
    {1001.0 / 30000.0, 1001000, "1001/30000"},
    {1.0 / 25.0, 1001000, "1/25"},
    {0.0, 100, "0/1"},
    {1e300, 1000, "1000/1"},
    {-1e300, 1000, "-1000/1"},
    {std::numeric_limits<double>::quiet_NaN(), 100, "0/0"},
    {std::numeric_limits<double>::infinity(), 100, "1/0"},
    {-std::numeric_limits<double>::infinity(), 100, "-1/0"},
    {1e-300, 100, "0/1"},
    {3.0, 0, "3/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(LDoubleToRational(c.value, c.maximum)), c.result) << c.value;
}

TEST(Rounding, HalvesAwayFromZero) {
  // Two values defeat adding 0.5 and taking the floor: 0.49999999999999994 + 0.5 rounds to 1.0 as
  // a double, and 4503599627370497 (2^52 + 1) + 0.5 rounds to the even neighbour, one too high.
  const std::pair<double, double> cases[] = {
    {2.5, 3},  {-2.5, -3}, {2.4999, 2}, {-0.4, 0}, {0.49999999999999994, 0}, {4503599627370497.0, 4503599627370497.0},
    {1e300, 1e300},
  };
  for (auto [value, rounded] : cases) EXPECT_EQ(Round(value), rounded) << value;
}

}  // namespace
