/*
 * Drives the shadow panel through its track bars, text boxes and swatch, and checks the item
 * behind it. The fixture owns the item and hosts a panel bound to it, so a test sets values on
 * item_ before calling Panel() or follows later changes with UiPositionChange. The picker is
 * replaced by a fixed answer, so no dialog opens.
 */
#include "ui/effect_item_window_shadow.h"

#include <gtest/gtest.h>

#include "llib/gui/paint_test_support.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Shadow = QMEffectItemShadow;

class AnsweredShadow : public Shadow {
public:
  using Shadow::Shadow;
  bool answer = true;

protected:
  bool PickColour(LGuiColor& colour) override {
    if (answer) colour = LGuiColor(40, 50, 60);
    return answer;
  }
};

class ShadowPanel : public qmtest::EffectPanelTest {
protected:
  AnsweredShadow& Panel() { return Host(std::make_unique<AnsweredShadow>(dialog_, 700, item_, ruler_)); }
  LEffectShadow item_;
};

TEST_F(ShadowPanel, TrackBarsOpenWhereEachValueLiesInItsRange) {
  item_.red.SetConstant(200.7);
  Shadow& panel = Panel();
  EXPECT_EQ(panel.GetTotalHeight(), 7 * 60 + 71 + 62);
  EXPECT_EQ(panel.TBGetPosition(Shadow::kOpacity.trackBar), 5000);
  // Positions run up to 10000, so 1250 is one eighth of the way, as 45 is one eighth of 360.
  EXPECT_EQ(panel.TBGetPosition(Shadow::kAngle.trackBar), 1250);
  EXPECT_EQ(qmtest::ControlText(panel, Shadow::kAngle.box + 1), "45.0");
  EXPECT_EQ(qmtest::ControlText(panel, Shadow::kDistance.box + 1), "0.000");
  EXPECT_EQ(qmtest::ControlText(panel, Shadow::kRed.box + 1), "200");
  painttest::BufferCanvas canvas(50, 50);
  panel.GetSwatch().Prepaint(canvas.ctx());
  // The pixel lists blue, green, red, alpha; 200.7 is cut to 200, not rounded to 201.
  EXPECT_EQ(painttest::At(canvas.Finish(), 10, 10), LPixelColour(0, 0, 200, 255));
}

TEST_F(ShadowPanel, APickedColourKeysTheChannelsWhenOnlyTheAngleIsKeyed) {
  AnsweredShadow& panel = Panel();
  panel.answer = false;
  panel.EvColorPickerClicked(panel.GetSwatch());
  EXPECT_TRUE(dialog_.Take().empty());
  item_.angle.AddKeyUnique(0.2, 90);
  SetCursor(4000);
  panel.UiPositionChange();
  panel.answer = true;
  panel.EvColorPickerClicked(panel.GetSwatch());
  for (const LEffectItemT<double>* channel : {&item_.red, &item_.green, &item_.blue})
    ASSERT_EQ(channel->GetKeys().GetCount(), 1);
  // The cursor at 4000 lies at 0.4 of the clip, which is where the new keys land, not at the
  // angle's key at 0.2.
  EXPECT_DOUBLE_EQ(item_.blue.GetKeys().begin()->position, 0.4);
  EXPECT_EQ(item_.blue.GetValue(0.4), 60);
  EXPECT_EQ(qmtest::ControlText(panel, Shadow::kGreen.box + 1), "50");
  EXPECT_EQ(dialog_.Count(14), 1);
}

}  // namespace
