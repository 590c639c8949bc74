#include "ui/effect_item_window_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/input_state.h"
#include "ui/effect_item_widget_test_support.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Scale = QMEffectItemWindowScale;
using Widget = QMEffectItemWidgetScale;

// The 480 x 360 picture centred in a 640 x 360 control: the width handle travels from 333
// to 547 (214 pixels), the height handle from 193 to 347 (154 pixels).
class ScalePanel : public qmtest::EffectPanelTest {
protected:
  static constexpr int kPicture = 5002;

  void SetUp() override {
    EffectPanelTest::SetUp();
    platform::ui::SetCurrentKeyModifiers(0);
  }
  void TearDown() override {
    platform::ui::SetCurrentKeyModifiers(0);
    dialog_.BubbleTipHide();
    EffectPanelTest::TearDown();
  }
  Scale& Panel() {
    Scale& panel = Host(std::make_unique<Scale>(dialog_, 700, item_, ruler_));
    dialog_.AddPaintControl(kPicture, 0, 0, 640, 360);
    panel.GetScaleWidget().Init(dialog_, kPicture);
    Paint(panel.GetScaleWidget());
    return panel;
  }
  LImageBuffer Paint(Widget& widget) {
    painttest::BufferCanvas canvas(640, 360);
    painttest::FillBuffer(canvas.buffer, LPixelColour(0, 0, 0, 255));
    LRectangle picture(80, 0, 560, 360);
    widget.EvPaint(canvas.ctx(), picture);
    canvas.Finish();
    return std::move(canvas.buffer);
  }
  // Presses the middle of the width (or height) handle and moves it by d along its range.
  void Drag(Widget& widget, bool width, int d) {
    LRectangle handle;
    width ? widget.GetXHandleRect(handle) : widget.GetYHandleRect(handle);
    const int x = handle.left + 6, y = handle.top + 6;
    ASSERT_TRUE(widget.EvLButtonDown(x, y));
    widget.EvMouseMove(width ? x + d : x, width ? y : y + d);
    widget.EvLButtonUp(width ? x + d : x, width ? y : y + d);
    widget.EvMouseOut();
    Paint(widget);
  }
  LEffectScale item_;
};

TEST_F(ScalePanel, TheHandlesStandWhereTheFactorsLieInTheirRange) {
  Scale& panel = Panel();
  EXPECT_EQ(qmtest::ControlText(panel, Scale::kWidth.box + 1), "100.00");
  LRectangle handle;
  panel.GetScaleWidget().GetXHandleRect(handle);
  EXPECT_EQ(handle, LRectangle(333 + 71, 174, 333 + 71 + 13, 187)) << "1 of 0..3 is position 3333";
  panel.GetScaleWidget().GetYHandleRect(handle);
  EXPECT_EQ(handle, LRectangle(314, 193 + 51, 327, 193 + 51 + 13));
  const LImageBuffer shot = Paint(panel.GetScaleWidget());
  EXPECT_EQ(qmtest::DotProbe(shot, 405, 174, 1, 0, 12), "ggggwwwwgggg") << "an idle handle is a dotted frame";
}

TEST_F(ScalePanel, DraggingSnapsToOneHundredPercentAndControlScalesBoth) {
  Scale& panel = Panel();
  Widget& widget = panel.GetScaleWidget();
  Drag(widget, true, 2);  // 73 / 214: 102.33 %
  EXPECT_EQ(item_.x.GetConstant(), 1);
  platform::ui::SetCurrentKeyModifiers(platform::ui::kShiftKey);
  Drag(widget, true, 2);
  EXPECT_DOUBLE_EQ(item_.x.GetConstant(), 1.0233);
  EXPECT_EQ(qmtest::ControlText(panel, Scale::kWidth.box + 1), "102.33");
  EXPECT_EQ(item_.y.GetConstant(), 1) << "the height stays without Control";

  platform::ui::SetCurrentKeyModifiers(platform::ui::kCmdKey);  // the Ctrl key
  dialog_.Take();
  Drag(widget, false, 26);  // the height handle from 51 to 77 of 154: 150 %
  EXPECT_DOUBLE_EQ(item_.y.GetConstant(), 1.5);
  EXPECT_DOUBLE_EQ(item_.x.GetConstant(), 1.5);
  EXPECT_EQ(dialog_.Count(14), 1);

  platform::ui::SetCurrentKeyModifiers(0);
  Drag(widget, true, 1000);
  EXPECT_EQ(item_.x.GetConstant(), 3);
  EXPECT_EQ(qmtest::ControlText(panel, Scale::kWidth.box + 1), "300.00");
  Drag(widget, false, -1000);
  EXPECT_EQ(item_.y.GetConstant(), 0);
  EXPECT_EQ(item_.x.GetConstant(), 3);
}

TEST_F(ScalePanel, PercentagesAreTypedAndKeyedAsFactors) {
  Scale& panel = Panel();
  qmtest::TypeInto(panel, Scale::kHeight.box + 1, "350");
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 0.00 and 300.00");
  EXPECT_EQ(item_.y.GetConstant(), 3);
  panel.BubbleTipHide();
  SetCursor(2500);
  panel.UiPositionChange();
  panel.Command(Scale::kHeight.add, 0);
  ASSERT_EQ(item_.y.GetKeys().GetCount(), 1);
  EXPECT_DOUBLE_EQ(item_.y.GetKeys().begin()->position, 0.25);
  EXPECT_DOUBLE_EQ(item_.y.GetKeys().begin()->value, 3);
}

}  // namespace
