/*
 * Checks how the cartoon panel's colours row turns track bar positions and typed text into whole
 * numbers within its range, and which value it writes when another row is keyed.
 */
#include "ui/effect_item_window_cartoon.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Cartoon = QMEffectItemWindowCartoon;

class CartoonPanel : public qmtest::EffectPanelTest {
protected:
  Cartoon& Panel() { return Host(std::make_unique<Cartoon>(dialog_, 700, item_, ruler_)); }
  LEffectCartoon item_;
};

TEST_F(CartoonPanel, ATrackBarAtElevenPointNineColoursShowsEleven) {
  Cartoon& panel = Panel();
  panel.TBSetPosition(Cartoon::kColours.trackBar, 1731);  // 1 + 63 x 0.1731 = 11.905
  panel.Command(Cartoon::kColours.trackBarCommand, 0);
  // The fraction is cut, not rounded: 11.905 gives 11 in the box and in the effect alike, where
  // rounding would give 12.
  EXPECT_EQ(qmtest::ControlText(panel, Cartoon::kColours.box + 1), "11");
  EXPECT_DOUBLE_EQ(item_.colours.GetConstant(), 11);
}

TEST_F(CartoonPanel, TheColoursBoxRefusesWhatLiesOutsideOneToSixtyFour) {
  item_.detail.AddKeyUnique(0.3, 2);  // keys on the detail row only
  SetCursor(5000);
  Cartoon& panel = Panel();
  // A refused number still moves the value to the nearer limit: 0 leaves 1 and 65 leaves 64,
  // besides showing the tip.
  const std::pair<const char*, double> cases[] = {{"0", 1}, {"65", 64}};
  for (auto [typed, read] : cases) {
    SCOPED_TRACE(typed);
    qmtest::TypeInto(panel, Cartoon::kColours.box + 1, typed);
    ASSERT_TRUE(panel.GetBubbleTip().IsShown());
    EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 1 and 64.");
    EXPECT_DOUBLE_EQ(item_.colours.GetConstant(), read);
    // Hidden after each case, so the next IsShown can only be true for a tip of its own.
    panel.BubbleTipHide();
  }
  qmtest::TypeInto(panel, Cartoon::kColours.box + 1, "20");
  EXPECT_DOUBLE_EQ(item_.colours.GetConstant(), 20) << "a row without keys changes its constant";
  EXPECT_FALSE(item_.colours.IsAnimated());
  EXPECT_EQ(item_.detail.GetKeys().GetCount(), 1);
}

}  // namespace
