/*
 * Checks how the tint panel keeps its channels, text boxes and swatch in step. Colours enter by
 * typing or through a picker whose answer the test sets, and leave through the item, the swatch
 * and the dialog's messages. The tests also tell apart a pick that writes constants from one that
 * writes keys.
 */
#include "ui/effect_item_window_tint.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/paint_test_support.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Tint = QMEffectItemWindowTint;

// The picker answers as the test says.
class AnsweredTint : public Tint {
public:
  using Tint::Tint;
  bool answer = true;
  LGuiColor chosen = LGuiColor(10, 20, 30);

protected:
  // On a cancel the colour is left untouched and false is returned, so the panel must go by the
  // result.
  bool PickColour(LGuiColor& colour) override {
    if (answer) colour = chosen;
    return answer;
  }
};

class TintPanel : public qmtest::EffectPanelTest {
protected:
  void TearDown() override {
    // A typed value out of range leaves a tip showing, which is hidden before the host is torn
    // down.
    dialog_.BubbleTipHide();
    EffectPanelTest::TearDown();
  }
  AnsweredTint& Panel() { return Host(std::make_unique<AnsweredTint>(dialog_, 700, item_, ruler_)); }
  LEffectTint item_;
};

TEST_F(TintPanel, TheSwatchPaintsTheTruncatedChannelsAtTheCursor) {
  item_.red.SetConstant(200.7);
  Tint& panel = Panel();
  // Four rows of 60 give 240, and the fixed 71 and 62 bring the total to 373.
  EXPECT_EQ(panel.GetTotalHeight(), 4 * 60 + 71 + 62);
  // The swatch holds each channel in the high byte of a wider number: 200 becomes 51200.
  EXPECT_EQ(panel.GetSwatch().GetColor().red, 200 * 256);
  painttest::BufferCanvas canvas(50, 50);
  panel.GetSwatch().Prepaint(canvas.ctx());
  const LPixelColour painted = painttest::At(canvas.Finish(), 25, 25);
  EXPECT_EQ(painted, LPixelColour(255, 100, 200, 255)) << "blue 255, green 100, red 200";

  qmtest::TypeInto(panel, Tint::kRed.box + 1, "300");
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 0.00 and 255.00");
  EXPECT_EQ(item_.red.GetConstant(), 255);
  EXPECT_EQ(panel.GetSwatch().GetColor().red, 255 * 256) << "a typed channel reaches the swatch";
}

TEST_F(TintPanel, APickedColourKeysTheChannelsWhenAnyParameterIsKeyed) {
  AnsweredTint& panel = Panel();
  panel.answer = false;
  panel.EvColorPickerClicked(panel.GetSwatch());
  EXPECT_TRUE(dialog_.Take().empty()) << "a cancel sends nothing";
  EXPECT_EQ(item_.red.GetConstant(), 50);
  EXPECT_EQ(panel.GetSwatch().GetColor().red, 50 * 256);

  panel.answer = true;
  panel.EvColorPickerClicked(panel.GetSwatch());
  EXPECT_EQ(item_.red.GetConstant(), 10);
  EXPECT_EQ(item_.blue.GetConstant(), 30);
  // With no parameter keyed, the pick writes the constants and creates no keys.
  EXPECT_FALSE(item_.red.IsAnimated());
  EXPECT_EQ(dialog_.Count(14), 1);

  item_.intensity.AddKeyUnique(0.1, 80);  // only the intensity is keyed
  SetCursor(7000);
  panel.UiPositionChange();
  panel.chosen = LGuiColor(200, 150, 100);
  panel.EvColorPickerClicked(panel.GetSwatch());
  for (const LEffectItemT<double>* channel : {&item_.red, &item_.green, &item_.blue}) {
    ASSERT_EQ(channel->GetKeys().GetCount(), 1);
    // The cursor at 7000 lies at 0.7 of the clip, so the keys belong there rather than at the
    // intensity's key at 0.1.
    EXPECT_DOUBLE_EQ(channel->GetKeys().begin()->position, 0.7);
  }
  EXPECT_EQ(item_.green.GetValue(0.7), 150);
  EXPECT_EQ(item_.red.GetConstant(), 10) << "the constant stays under the key";
  EXPECT_EQ(qmtest::ControlText(panel, Tint::kBlue.box + 1), "100.00");
}

}  // namespace
