#include "app/main_window_util_base.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "llib/sys/user_setting_values.h"
#include "llib/sys/web_pages.h"
#include "testsupport/recording_opener.h"
#include "testsupport/test_support.h"

namespace {

class CountingRatePrompt : public LMainWindowUtilBase {
public:
  int AskRateIt(WindowRef /*window*/) override {
    ++asked;
    return answer;
  }
  int asked = 0;
  int answer = kRateNoAnswer;
};

TEST(MainWindowUtilBase, TheRatePromptComesOnTheTwelfthCloseAndNotAgainWithoutAnAnswer) {
  struct Case {
    int answer;
    int runsAfter;  // after the close that asked
    int askedIn30;  // prompts over 30 closes
  } cases[] = {{LMainWindowUtilBase::kRateNoAnswer, 12, 1},
               {-1, 12, 1},
               {LMainWindowUtilBase::kRateLoveIt, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    LUserSettingSet<int>("Settings", "Runs", 0);
    CountingRatePrompt util;
    util.answer = c.answer;
    for (int close = 1; close <= 11; ++close) EXPECT_FALSE(util.CheckRateIt(nullptr));
    EXPECT_TRUE(util.CheckRateIt(nullptr));
    EXPECT_EQ(LUserSettingGet<int>("Settings", "Runs", -5), c.runsAfter);
    for (int close = 13; close <= 30; ++close) util.CheckRateIt(nullptr);
    EXPECT_EQ(util.asked, c.askedIn30);
  }
}

// Unset, the product's page is the README that ships with the program.
TEST(MainWindowUtilBase, TheDistributorPageIsTheReadmeUnlessSet) {
  LStringLongTemplate<char> readme;
  LHelpGetReadmeURL(readme);
  ASSERT_GT(readme.GetLength(), 0u);
  EXPECT_EQ(LCustomGetURLWithProtocol(), readme.GetString());
}

// The first close of a new profile notes itself and opens nothing: no page of the maker's,
// no usage counts handed to one. The rate prompt is the only thing a close may show.
TEST(MainWindowUtilBase, TheFirstCloseOpensNoPage) {
  ASSERT_TRUE(LUserSettingSet<bool>("Settings", "Thanks", false));
  qmtest::RecordingOpener opener;
  LMainWindowUtilBase util;
  util.MainWindowCloseProgramSequence(nullptr);
  EXPECT_TRUE(LUserSettingGet<bool>("Settings", "Thanks", false));
  EXPECT_EQ(opener.Opened(), "") << "nothing was handed to the browser";
}

}  // namespace
