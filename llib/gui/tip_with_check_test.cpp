/*
 * Checks which tips LTipWithCheck lets through, by putting it over a fake base that logs the calls
 * reaching it. The tests count or compare that log, and clear the fake's active flag by hand to
 * act as a bubble that has gone.
 */
#include "llib/gui/tip_with_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs a call as text@x,y:second and stays active until a test says otherwise.
class CountingTip {
public:
  bool TipShow(const char* text, int x, int y, const char* second) {
    shown.push_back(std::string(text) + "@" + std::to_string(x) + "," + std::to_string(y) + ":" + second);
    active = true;
    return true;
  }
  bool IsTipActive() const { return active; }
  std::vector<std::string> shown;
  bool active = false;
};

TEST(TipWithCheckTest, ShowsOncePerTextAndPlaceWhileUp) {
  LTipWithCheck<CountingTip> tip;
  EXPECT_TRUE(tip.TipShow("Volume: 75%", 10, 20, "a"));
  EXPECT_TRUE(tip.TipShow("Volume: 75%", 10, 20, "a"));
  EXPECT_TRUE(tip.TipShow("VOLUME: 75%", 10, 20, "b"));  // letter case does not count
  // The third call also differed in its second text, which takes no part in the comparison.
  EXPECT_EQ(tip.shown.size(), 1u);

  tip.TipShow("Volume: 75%", 11, 20, "a");  // another place
  tip.TipShow("Volume: 80%", 11, 20, "a");  // another text
  tip.active = false;                       // the bubble went: shown again
  tip.TipShow("Volume: 80%", 11, 20, "a");
  EXPECT_EQ(tip.shown, (std::vector<std::string>{"Volume: 75%@10,20:a", "Volume: 75%@11,20:a",
                                                 "Volume: 80%@11,20:a", "Volume: 80%@11,20:a"}));
}

TEST(TipWithCheckTest, AfterAResetTheSameTipShowsAgain) {
  LTipWithCheck<CountingTip> tip;
  tip.TipShow("Pan: Center", 3, 4, "");
  tip.ResetTipPosition();
  EXPECT_STREQ(tip.GetLastText(), "");
  tip.TipShow("Pan: Center", 3, 4, "");  // still up, shown again
  EXPECT_EQ(tip.shown.size(), 2u);
}

TEST(TipWithCheckTest, LongTextsAreCut) {
  LTipWithCheck<CountingTip> tip;
  std::string longText(400, 'x');
  tip.TipShow(longText.c_str(), 0, 0, "");
  // The 260-byte buffer keeps 259 characters and the terminator.
  EXPECT_EQ(std::strlen(tip.GetLastText()), 259u);
  tip.TipShow(nullptr, 0, 0, "");
  // A null text is shown as an empty one.
  EXPECT_EQ(tip.shown.back(), "@0,0:");
}

}  // namespace
