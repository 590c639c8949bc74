/*
 * Checks the amplify panel's row, its limits, and where an edit lands: in the constant while there
 * are no keys, in a new key when the cursor is far from the existing ones. Edits go in through the
 * controls or Command, and results are read from the gain, the box and the recorded messages. Key
 * positions are fractions of the 10000 ms clip.
 */
#include "ui/effect_sound_item_window_amplify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Amplify = QMSoundEffectItemWindowAmplify;

class AmplifyPanel : public qmtest::EffectPanelTest {
protected:
  Amplify& Panel() { return Host(std::make_unique<Amplify>(dialog_, 700, amplify_, ruler_)); }
  std::string Box(Amplify& panel) { return qmtest::ControlText(panel, Amplify::kEdit); }
  int Keys() const { return int(amplify_.amplify.GetKeys().GetCount()); }

  LSoundEffectAmplify amplify_;
};

TEST_F(AmplifyPanel, ItsRowAndItsRange) {
  Amplify& panel = Panel();
  char label[64] = {};
  panel.GetStaticText(Amplify::kLabel, label, sizeof label);
  EXPECT_STREQ(label, "Gain (%):");
  int minimum = 0, maximum = 0;
  panel.UDGetRange(Amplify::kBox, minimum, maximum);
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(maximum, 400);
  EXPECT_EQ(Box(panel), "100");
  EXPECT_EQ(panel.GetTotalHeight(), 60 + 71);
  qmtest::TypeInto(panel, Amplify::kEdit, "250");
  EXPECT_EQ(amplify_.amplify.GetConstant(), 250) << "no keys: the constant";
  EXPECT_EQ(Keys(), 0);
  // Out of range input is not dropped: the gain becomes the nearest limit, 400, and the bubble
  // explains why.
  qmtest::TypeInto(panel, Amplify::kEdit, "900");
  EXPECT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 1 and 400.");
  EXPECT_EQ(amplify_.amplify.GetConstant(), 400);
  panel.BubbleTipHide();
  qmtest::KeepScreenshot(dialog_, "sound_panel_Amplify");
}

// Far from every key of an animated gain, typing inserts a key at the cursor without asking
// for the lanes; the add button asks for them first.
TEST_F(AmplifyPanel, TypingInsertsAKeyAndTheAddButtonShowsTheLanesFirst) {
  // Halfway between the keys the gain is 100 + 0.5 * 200 = 200, and the cursor is 500 pixels from
  // either key, so neither is selected.
  amplify_.amplify.AddKey(0, 100);
  amplify_.amplify.AddKey(1, 300);
  SetCursor(5000);
  Amplify& panel = Panel();
  panel.UpdateSelectedKeys();
  EXPECT_EQ(panel.GetSelectedKey(), nullptr);
  EXPECT_EQ(Box(panel), "200");
  dialog_.Take();
  qmtest::TypeInto(panel, Amplify::kEdit, "50");
  EXPECT_EQ(Keys(), 3);
  EXPECT_DOUBLE_EQ(amplify_.amplify.GetValue(0.5), 50);
  EXPECT_EQ(dialog_.Count(11), 0);
  EXPECT_GT(dialog_.Count(10), 0);

  SetCursor(2500);
  // SetCursor moves the ruler without notifying, so the panel is given the position by hand: 2500
  // of 10000 ms is 0.25. The nearest keys, at 0 and 0.5, are 250 pixels away, so the add button
  // makes a fourth key.
  panel.EvPositionChange(0.25);
  panel.UpdateSelectedKeys();
  dialog_.Take();
  panel.Command(Amplify::kAddKey, 0);
  const std::vector<int> sent = dialog_.Take();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), 11);
  EXPECT_NE(std::find(sent.begin(), sent.end(), 14), sent.end());
  EXPECT_EQ(Keys(), 4);
  EXPECT_FALSE(panel.IsControlEnabled(Amplify::kAddKey));
}

TEST_F(AmplifyPanel, ARulerOfLengthZeroIgnoresEveryCommand) {
  Amplify& panel = Panel();
  qmtest::Shape(ruler_, 1001, 20, 0, 0, 0);
  // Gives the box a value other than the stored 100, so that a box command let through would show
  // in the constant.
  panel.SetText(Amplify::kEdit, "300");
  // The base's own reset id is in the list as well, which shows that the ruler is checked before
  // the base sees a command.
  for (int id : std::initializer_list<int>{Amplify::kAddKey, Amplify::kCmSlider, Amplify::kCmBox, Amplify::kCmDeleteKeys, Amplify::kCmFocus,
                 QMEffectItemWindowBase::kResetPreset})
    panel.Command(id, 0);
  EXPECT_EQ(amplify_.amplify.GetConstant(), 100);
  EXPECT_EQ(Keys(), 0);
  EXPECT_TRUE(dialog_.Take().empty());
}

}  // namespace
