/*
 * Drives the border panel through typed text, a dragged inner edge and an answered colour picker,
 * and checks boxes, swatch, effect values and posted messages against each other. The fixture owns
 * the effect and passes it to a hosted panel, so a test can set values beforehand and read the
 * results from the same object. Messages pile up in the dialog until Take empties it, so tests
 * drain it before the step they measure.
 */
#include "ui/effect_item_window_border.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "llib/gui/paint_test_support.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Border = QMEffectItemWindowBorder;

// The picker answers as the test says.
class AnsweredBorder : public Border {
public:
  using Border::Border;
  bool answer = true;
  LGuiColor chosen = LGuiColor(10, 20, 30);
  int asked = 0;

protected:
  bool PickColour(LGuiColor& colour) override {
    // Counted before the answer is looked at, so a cancelled picker counts as asked too; a cancel
    // leaves the caller's colour untouched.
    ++asked;
    if (answer) colour = chosen;
    return answer;
  }
};

class BorderPanel : public qmtest::EffectPanelTest {
protected:
  static constexpr int kPicture = 5002;

  void TearDown() override {
    dialog_.BubbleTipHide();
    EffectPanelTest::TearDown();
  }
  AnsweredBorder& Panel() { return Host(std::make_unique<AnsweredBorder>(dialog_, 700, border_, ruler_)); }
  std::string Box(Border& panel, const QMEffectValueRowIds& row) { return qmtest::ControlText(panel, row.box + 1); }
  std::vector<int> Edits() {
    std::vector<int> kept;
    // Take empties the dialog's list, so messages other than 10 and 14 are dropped here and a
    // second call reports only what came later.
    for (int m : dialog_.Take())
      if (m == 10 || m == 14) kept.push_back(m);
    return kept;
  }
  LEffectBorder border_;
};

TEST_F(BorderPanel, TheBoxesAndTheSwatchShowTheValues) {
  // A fraction shows the difference between the two readers: the box prints 127.60, while the
  // swatch cuts the channel to 127 before scaling it by 256.
  border_.red.SetConstant(127.6);
  Border& panel = Panel();
  EXPECT_EQ(Box(panel, Border::kWidth), "0.100");
  EXPECT_EQ(Box(panel, Border::kRed), "127.60");
  EXPECT_EQ(Box(panel, Border::kGreen), "100.00");
  EXPECT_EQ(Box(panel, Border::kBlue), "255.00");
  EXPECT_EQ(panel.GetTotalHeight(), 4 * 60 + 71 + 62);
  EXPECT_EQ(panel.GetSwatch().GetColor().red, 127 * 256);
  EXPECT_EQ(panel.GetSwatch().GetColor().blue, 255 * 256);
  qmtest::TypeInto(panel, Border::kGreen.box + 1, "7");
  EXPECT_EQ(panel.GetSwatch().GetColor().green, 7 * 256) << "a typed channel reaches the swatch";
}

TEST_F(BorderPanel, ADraggedWidthReachesTheEffectInThousandths) {
  Border& panel = Panel();
  dialog_.AddPaintControl(kPicture, 0, 0, 640, 360);
  QMEffectItemWidgetBorder& widget = panel.GetBorderWidget();
  widget.Init(dialog_, kPicture);
  painttest::BufferCanvas canvas(640, 360);
  LRectangle picture(80, 0, 560, 360);
  widget.EvPaint(canvas.ctx(), picture);
  // Drops what setting up and painting posted, so that Edits at the end holds the drag alone.
  dialog_.Take();
  ASSERT_TRUE(widget.EvLButtonDown(116, 180));
  // The pointer is 23 pixels in from the picture's left edge at 80. The result is rounded to the
  // box's three decimals, and the effect gets that rounded 0.096 too.
  widget.EvMouseMove(103, 180);  // 23 / 240 = 0.0958...
  EXPECT_EQ(Box(panel, Border::kWidth), "0.096");
  EXPECT_DOUBLE_EQ(border_.width.GetConstant(), 0.096);
  // 220 pixels in would give about 0.917 by the same division; the width stops at 0.2.
  widget.EvMouseMove(300, 180);
  EXPECT_DOUBLE_EQ(border_.width.GetConstant(), 0.2);
  EXPECT_TRUE(widget.EvLButtonUp(300, 180));
  // Each of the two moves reports a 10, and the release closes the drag with a single 14.
  EXPECT_EQ(Edits(), (std::vector<int>{10, 10, 14}));
}

TEST_F(BorderPanel, TheSwatchPickerKeysTheColourOnlyWhenTheEffectIsAnimated) {
  AnsweredBorder& panel = Panel();
  panel.answer = false;
  panel.EvColorPickerClicked(panel.GetSwatch());
  EXPECT_EQ(panel.asked, 1);
  EXPECT_EQ(Edits(), std::vector<int>{}) << "a cancel changes nothing";
  EXPECT_DOUBLE_EQ(border_.red.GetConstant(), 50);

  panel.answer = true;
  panel.EvColorPickerClicked(panel.GetSwatch());
  EXPECT_EQ(Edits(), (std::vector<int>{10, 14}));
  EXPECT_DOUBLE_EQ(border_.red.GetConstant(), 10);
  EXPECT_DOUBLE_EQ(border_.green.GetConstant(), 20);
  EXPECT_DOUBLE_EQ(border_.blue.GetConstant(), 30);
  EXPECT_FALSE(border_.red.IsAnimated());
  EXPECT_EQ(Box(panel, Border::kBlue), "30.00");
  EXPECT_EQ(panel.GetSwatch().GetColor().green, 20 * 256);

  // The channels have no keys of their own, yet one key on the width makes the effect animated, so
  // the next pick must write keys instead of constants.
  border_.width.AddKeyUnique(0.2, 0.05);  // only the width is keyed
  SetCursor(5000);
  panel.UiPositionChange();
  // Clears the messages of the cursor move, so the pair 10, 14 below belongs to the pick.
  dialog_.Take();
  panel.chosen = LGuiColor(200, 150, 100);
  panel.EvColorPickerClicked(panel.GetSwatch());
  EXPECT_EQ(Edits(), (std::vector<int>{10, 14}));
  // Each channel gets exactly one key, at the cursor: time 5000 is position 0.5, not the 0.2 of
  // the width's key.
  for (const LEffectItemT<double>* channel : {&border_.red, &border_.green, &border_.blue}) {
    ASSERT_EQ(channel->GetKeys().GetCount(), 1);
    EXPECT_DOUBLE_EQ(channel->GetKeys().begin()->position, 0.5);
  }
  EXPECT_DOUBLE_EQ(border_.red.GetValue(0.5), 200);
  EXPECT_DOUBLE_EQ(border_.blue.GetValue(0.5), 100);
  EXPECT_DOUBLE_EQ(border_.red.GetConstant(), 10) << "the constant stays under the key";
}

}  // namespace
