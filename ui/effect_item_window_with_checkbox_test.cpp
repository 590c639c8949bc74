/*
 * Drives the check box panel in a hosted window and checks both the effect record and the messages
 * its parent hears. A click changes the constant while there are no keys, the selected key when
 * the cursor stands on one, and otherwise adds a key at the cursor. The ruler spans 10000 ms and
 * keys are placed by fraction, so a cursor at 2000 ms meets the key at 0.2.
 */
#include "ui/effect_item_window_with_checkbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "llib/effects/one_parameter_effect_records.h"
#include "ui/effect_panel_test_host.h"

namespace {

using Checkbox = QMEffectItemWindowWithCheckbox;
using Messages = std::vector<int>;

class CheckboxPanel : public qmtest::EffectPanelTest {
protected:
  Checkbox& Panel() { return Host(std::make_unique<Checkbox>(dialog_, 700, negative_, ruler_)); }
  LEffectNegative negative_;  // on
};

TEST_F(CheckboxPanel, TheBoxSetsTheConstantTheSelectedKeyOrANewKey) {
  Checkbox& panel = Panel();
  char text[64] = {};
  panel.GetButtonText(Checkbox::kCheckBox, text, sizeof text);
  EXPECT_STREQ(text, "Enable Negative");
  EXPECT_TRUE(panel.GetCheck(Checkbox::kCheckBox));
  qmtest::ClickControl(panel, Checkbox::kCheckBox);
  EXPECT_FALSE(negative_.GetConstant());
  EXPECT_FALSE(negative_.IsAnimated());
  EXPECT_EQ(dialog_.Take(), (Messages{10, 12, 14}));

  negative_.AddKey(0.2, true);
  SetCursor(2000);
  panel.UiPositionChange();
  ASSERT_NE(panel.GetSelectedKey(), nullptr);
  qmtest::ClickControl(panel, Checkbox::kCheckBox);
  EXPECT_FALSE(negative_.GetKeys().GetFirst()->value);
  SetCursor(6000);
  panel.UiPositionChange();
  EXPECT_FALSE(panel.GetCheck(Checkbox::kCheckBox));
  // Throws away the messages of the steps above, so that the next Take holds those of this click
  // alone.
  dialog_.Take();
  qmtest::ClickControl(panel, Checkbox::kCheckBox);
  ASSERT_NE(panel.GetSelectedKey(), nullptr);
  EXPECT_DOUBLE_EQ(panel.GetSelectedKey()->position, 0.6);
  EXPECT_TRUE(panel.GetSelectedKey()->value);
  const Messages heard = dialog_.Take();
  EXPECT_NE(std::find(heard.begin(), heard.end(), 11), heard.end());
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), 14);
}

TEST_F(CheckboxPanel, ARulerOfLengthZeroMakesEveryCommandANoOp) {
  Checkbox& panel = Panel();
  // The ruler is emptied after hosting, because SetUp has already given it the clip's length.
  qmtest::Shape(ruler_, 1001, 20, 0, 0, 0);
  panel.Command(Checkbox::kAddKey, 0);
  panel.Command(Checkbox::kCheckBox, 0);
  EXPECT_FALSE(negative_.IsAnimated());
  EXPECT_TRUE(dialog_.Take().empty());
}

}  // namespace
