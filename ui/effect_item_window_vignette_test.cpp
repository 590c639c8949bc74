/*
 * Checks a colour pick and a typed width on the vignette panel. The pick must reach the item, the
 * boxes and the swatch while sending edits without an undo point. The width must stop at its upper
 * limit and explain this in a tip.
 */
#include "ui/effect_item_window_vignette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "llib/gui/mac_bubble_tip.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Vignette = QMEffectItemWindowVignette;

class AnsweredVignette : public Vignette {
public:
  using Vignette::Vignette;

protected:
  // Accepts with the same colour each time, so a click on the swatch stands for a finished pick.
  bool PickColour(LGuiColor& colour) override {
    colour = LGuiColor(90, 60, 30);
    return true;
  }
};

class VignettePanel : public qmtest::EffectPanelTest {
protected:
  AnsweredVignette& Panel() { return Host(std::make_unique<AnsweredVignette>(dialog_, 700, item_, ruler_)); }
  LEffectVignette item_;
};

TEST_F(VignettePanel, AChosenColourIsAnEditButNoUndoPoint) {
  AnsweredVignette& panel = Panel();
  panel.EvColorPickerClicked(panel.GetSwatch());
  const std::vector<int> sent = dialog_.Take();
  EXPECT_GE(std::count(sent.begin(), sent.end(), 10), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 14), 0);
  EXPECT_DOUBLE_EQ(item_.red.GetConstant(), 90);
  EXPECT_DOUBLE_EQ(item_.blue.GetConstant(), 30);
  EXPECT_EQ(qmtest::ControlText(panel, Vignette::kGreen.box + 1), "60.00");
  EXPECT_EQ(panel.GetSwatch().GetColor().green, 60 * 256);
  // Centred under the rows.
  RECT swatch;
  panel.GetControlRectPixels(Vignette::kSwatch, swatch);
  // Equal margins make left and right add up to the width: in a panel 300 wide, a swatch from 125
  // to 175 gives 300.
  EXPECT_EQ(swatch.left + swatch.right, kPanelWidth);
  EXPECT_EQ(swatch.right - swatch.left, 50);
}

TEST_F(VignettePanel, AWidthOfSevenTenthsReadsAsTheMaximum) {
  Vignette& panel = Panel();
  qmtest::TypeInto(panel, Vignette::kWidth.box + 1, "0.7");
  EXPECT_DOUBLE_EQ(item_.width.GetConstant(), 0.5);
  // The stored maximum of 0.5 puts the track bar at its far end.
  EXPECT_EQ(panel.TBGetPosition(Vignette::kWidth.trackBar), 10000);
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 0.00 and 0.50");
  panel.BubbleTipHide();
}

}  // namespace
