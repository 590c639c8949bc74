#include "llib/gen/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testsupport/test_support.h"

namespace {

// Runs with a fixed time zone given as a POSIX rule, so no zone files are read.
class DateTime : public ::testing::Test {
protected:
  void Zone(const char* rule) {
    setenv("TZ", rule, 1);
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
  static std::string Date(time_t t) {
    char date[260], time[260];
    LDateTime::GetDateTime(t, date, time);
    return std::string(date) + "|" + time;
  }
};

TEST_F(DateTime, LocalTextsAndZoneOffset) {
  Zone("UTC0");
  EXPECT_EQ(Date(1718114709), "2024-06-11|14:05:09");
  EXPECT_EQ(Date(-1), "1969-12-31|23:59:59");
  EXPECT_EQ(LDateTime::GetTimeZoneOffset(), 0);

  Zone("XST-1");  // one hour east of UTC
  EXPECT_EQ(Date(1718114709), "2024-06-11|15:05:09");
  EXPECT_EQ(LDateTime::GetTimeZoneOffset(), -3600);
  char buffer[260];
  LDateTime::GetTimeHHHMMHSS(1718114709, buffer);
  EXPECT_STREQ(buffer, "15-05-09");
  LDateTime(1718114709).GetDateTime(buffer);
  EXPECT_STREQ(buffer, "2024-06-11 15:05:09");

  Zone("YST5");
  EXPECT_EQ(LDateTime::GetTimeZoneOffset(), 18000);

  // Texts of digits and dashes only, whatever the numeric locale.
  qmtest::CommaDecimalLocale comma;
  ASSERT_TRUE(comma.IsActive());
  EXPECT_EQ(Date(1718114709), "2024-06-11|09:05:09");
}

TEST_F(DateTime, UnknownTimesGiveEmptyTexts) {
  Zone("UTC0");
  EXPECT_EQ(Date(0), "|");
  char buffer[260] = "x";
  LDateTime::GetTimeHHHMMHSS(0, buffer);
  EXPECT_STREQ(buffer, "");
  LDateTime().GetDateTime(buffer);
  EXPECT_STREQ(buffer, " ");
  // A year beyond the calendar's integers.
  EXPECT_EQ(Date(time_t(1) << 62), "|");
  EXPECT_NE(LDateTime::Now().GetSeconds(), 0);
}

}  // namespace
