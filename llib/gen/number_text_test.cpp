/*
 * Checks the number writers and readers on tables of texts, with the platform's snprintf as a
 * second opinion on the six-decimal form. A fixture then repeats the main conversions under a
 * locale with a decimal comma, where the library's functions must still write and read a point.
 */
#include "llib/gen/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "llib/gen/formatter.h"
#include "testsupport/test_support.h"

namespace {

// Also checks on each call that the returned count matches the length of the text.
std::string Ftotl(double value) {
  char buffer[260];
  uint32_t n = ftotl(buffer, value);
  EXPECT_EQ(n, std::strlen(buffer));
  return buffer;
}

TEST(NumberText, FtotlWritesSixDecimals) {
  // The table covers rounding, the sign kept on negative zero, and the words written for values
  // that are not finite.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
    {0.5, "0.500000"},
    {-1.25, "-1.250000"},
    {0, "0.000000"},
    {-0.0, "-0.000000"},
    {1234567.1234567, "1234567.123457"},
    {1e-7, "0.000000"},
    {2.0000005, "2.000001"},
    {std::numeric_limits<double>::infinity(), "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(Ftotl(c.value), c.text) << c.text;

  // 317 characters for the largest double: cut at 259.
  EXPECT_EQ(Ftotl(std::numeric_limits<double>::max()).size(), 259u);
}

TEST(NumberText, FtotlAgreesWithThePlatformFormatterInTheCLocale) {
  // The fixed seed gives the same values on every run.
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    // A whole number from -1000000 to 999999, scaled by a power of two from -60 to 19, so that
    // both tiny fractions and large values occur.
    double value = std::ldexp(double(random() % 2000000) - 1000000, int(random() % 80) - 60);
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.6f", value);
    ASSERT_EQ(Ftotl(value), expected) << value;
  }
}

TEST(NumberText, FtotlTakesItsDecimals) {
  char buffer[260];
  ftotl(buffer, 30.0, 16);
  EXPECT_STREQ(buffer, "30.0000000000000000");
  // With no decimals the value is rounded to a whole number and no point is written.
  ftotl(buffer, 29.97, 0);
  EXPECT_STREQ(buffer, "30");
}

TEST(NumberText, ScanDecimalReadsAPointOrACommaAndSaysWhenNothingScans) {
  struct Case {
    const char* text;
    bool scans;
    double value;
  } cases[] = {
      {"30.000000", true, 30}, {"29,97", true, 29.97}, {"  -2.5x", true, -2.5}, {"+7", true, 7},
      {"1e3", true, 1000},     {"1.5,5", true, 1.5},   {"2,5E-1", true, 0.25},  {".5", true, 0.5},
      {"abc", false, 0},       {"", false, 0},         {"-", false, 0},         {",", false, 0},
  };
  for (const Case& c : cases) {
    // A marker that no case expects as its result: finding it again after a failed scan shows that
    // value was left alone.
    double value = -99;
    EXPECT_EQ(LScanDecimal(c.text, value), c.scans) << c.text;
    EXPECT_DOUBLE_EQ(value, c.scans ? c.value : -99) << c.text;
  }
  double value = 1;
  EXPECT_FALSE(LScanDecimal(nullptr, value));
}

TEST(NumberText, SaveToStringReplacesTheText) {
  LStringLongTemplate<char> s("old");
  SaveToString(s, 2.75);
  EXPECT_STREQ(s.GetString(), "2.750000");
  EXPECT_GE(s.GetCapacity(), 260u);
}

TEST(NumberText, TtoflIsForgiving) {
  // Skipped bytes explain the odd results: "1,5" and "1e5" both read as 15, and the second point
  // of "1.2.3" changes nothing, giving 1.23. The long row of nines stops at the largest unsigned
  // 64-bit number.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
    {" 12.5", 12.5},
    {"-0.25", -0.25},
    {"1,5", 15},
    {"3.1415926", 3.141592},
    {"2.5 7", 2.5},
    {"\t\r\n 7", 7},
    {"1.2.3", 1.23},
    {"5-", -5},
    {"+3", 3},
    {"1e5", 15},
    {"12.", 12},
    {".5", 0.5},
    {"abc", 0},
    {"", 0},
    {nullptr, 0},
    {"99999999999999999999999", 18446744073709551615.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ttofl(c.text), c.value) << (c.text ? c.text : "(null)");
  }
  // More digits than the reader counts must still give a finite number.
  std::string digits(400, '1');
  EXPECT_TRUE(std::isfinite(ttofl(digits.c_str())));
}

TEST(NumberText, AtohReadsLeadingHexDigits) {
  // "0x10" gives 0 because reading stops at the 'x', and nine digits lose the first: "123456789"
  // leaves 0x23456789.
  struct Case {
    const char* text;
    uint32_t value;
  } cases[] = {
    {"1aF", 431}, {"0x10", 0}, {"FFFFFFFF", 0xFFFFFFFFu}, {"123456789", 0x23456789u},
    {"7g", 7},    {"", 0},     {nullptr, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(atoh(c.text), c.value) << (c.text ? c.text : "(null)");
}

// Runs under a locale whose decimal separator is ','.
class CommaLocale : public ::testing::Test {
protected:
  // The locale member is built with the fixture, before SetUp; a fatal failure here keeps the test
  // body from running.
  void SetUp() override { ASSERT_TRUE(locale_.IsActive()); }
  qmtest::CommaDecimalLocale locale_;
};

TEST_F(CommaLocale, NumberTextKeepsThePointWhateverTheLocale) {
  char platform[32];
  // Under a locale with a point the checks below would pass without proving anything, so the
  // platform's own output is tested first.
  std::snprintf(platform, sizeof platform, "%.1f", 0.5);
  ASSERT_STREQ(platform, "0,5");  // the locale is in force

  EXPECT_EQ(Ftotl(0.5), "0.500000");
  EXPECT_EQ(Ftotl(-1234.5), "-1234.500000");
  LStringLongTemplate<char> s;
  SaveToString(s, 0.125);
  EXPECT_STREQ(s.GetString(), "0.125000");
  EXPECT_DOUBLE_EQ(ttofl("12.5"), 12.5);
  // Reads back the text that SaveToString wrote, so writer and reader must agree on the separator.
  EXPECT_DOUBLE_EQ(ttofl(s.GetString()), 0.125);
  double value = 0;
  EXPECT_TRUE(LScanDecimal("29.97", value));
  EXPECT_DOUBLE_EQ(value, 29.97);
  char sixteen[260];
  ftotl(sixteen, 0.5, 16);
  EXPECT_STREQ(sixteen, "0.5000000000000000");

  // Other floating conversions are the platform formatter's.
  char buffer[32];
  tplsnprintf(buffer, sizeof buffer, "%.2f", 1.5);
  EXPECT_STREQ(buffer, "1,50");
}

}  // namespace
