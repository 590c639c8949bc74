#include "ui/effect_item_window_rotate.h"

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

using Rotate = QMEffectItemWindowRotate;
using Widget = QMEffectItemWidgetRotate;

// The widget over a 640 x 360 picture control, the picture centred: the ellipses centre on
// (320, 180), as does the pointer's angle.
class RotatePanel : public qmtest::EffectPanelTest {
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
  Rotate& Panel() {
    Rotate& panel = Host(std::make_unique<Rotate>(dialog_, 700, item_, ruler_));
    dialog_.AddPaintControl(kPicture, 0, 0, 640, 360);
    panel.GetRotateWidget().Init(dialog_, kPicture);
    Paint(panel.GetRotateWidget());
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
  // Presses the handle's centre and moves to the point.
  void Drag(Widget& widget, Widget::Handle handle, int x, int y) {
    LRectangleF rect;
    widget.GetHandleRect(rect, handle);
    const int cx = int(rect.left + 6.5), cy = int(rect.top + 6.5);
    ASSERT_TRUE(widget.EvLButtonDown(cx, cy)) << handle;
    widget.EvMouseMove(x, y);
    widget.EvLButtonUp(x, y);
    widget.EvMouseOut();
    Paint(widget);
  }
  LEffectRotate item_;
};

TEST_F(RotatePanel, TheRotationHandleSnapsToFortyFiveWithinTenDegreesUnlessShiftIsHeld) {
  Rotate& panel = Panel();
  Widget& widget = panel.GetRotateWidget();
  // Down and right of the centre: (64, 77) turns 50.27 degrees clockwise, (71, 70) 44.59.
  Drag(widget, Widget::kRotation, 384, 257);
  EXPECT_EQ(item_.z.GetConstant(), 45);
  EXPECT_EQ(dialog_.Count(14), 1);
  Drag(widget, Widget::kRotation, 391, 250);
  EXPECT_DOUBLE_EQ(item_.z.GetConstant(), 44.59) << "44 lies 44 past 0: no snap";
  platform::ui::SetCurrentKeyModifiers(platform::ui::kShiftKey);
  Drag(widget, Widget::kRotation, 384, 257);
  EXPECT_DOUBLE_EQ(item_.z.GetConstant(), 50.27);
  EXPECT_EQ(item_.x.GetConstant(), 0) << "the other angles stay";
  EXPECT_EQ(item_.y.GetConstant(), 0);
}

TEST_F(RotatePanel, TheFlatEllipsesHandleReadsTheSqueezedAngle) {
  Rotate& panel = Panel();
  Widget& widget = panel.GetRotateWidget();
  Drag(widget, Widget::kHorizontal, 320, 150);  // 12 o'clock
  EXPECT_EQ(item_.y.GetConstant(), 180);
  Drag(widget, Widget::kHorizontal, 400, 180);  // 3 o'clock
  EXPECT_EQ(item_.y.GetConstant(), 270);
  Drag(widget, Widget::kVertical, 320, 100);  // straight up on the narrow ellipse: 90
  EXPECT_EQ(item_.x.GetConstant(), 90);
  // At the very centre the pointer has no direction: the angle stays.
  Drag(widget, Widget::kVertical, 320, 180);
  EXPECT_EQ(item_.x.GetConstant(), 90);
}

TEST_F(RotatePanel, APressOffTheHandlesIsLeftToThePreview) {
  Rotate& panel = Panel();
  Widget& widget = panel.GetRotateWidget();
  EXPECT_FALSE(widget.EvLButtonDown(320, 180));
  EXPECT_FALSE(widget.EvLButtonDown(10, 10));
  EXPECT_FALSE(widget.EvLButtonUp(10, 10));
  EXPECT_FALSE(widget.IsDragging());
  Widget unpainted(panel, item_);
  EXPECT_FALSE(unpainted.EvLButtonDown(395, 180)) << "before the first paint no handle has a place";
  EXPECT_TRUE(dialog_.Take().empty());
}

TEST_F(RotatePanel, TypingBeyondAFullTurnAppliesThreeHundredSixty) {
  Rotate& panel = Panel();
  qmtest::TypeInto(panel, Rotate::kHorizontal.box + 1, "400");
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 0.00 and 360.00");
  EXPECT_EQ(item_.y.GetConstant(), 360);
  panel.BubbleTipHide();
}

TEST_F(RotatePanel, TheEllipsesAndHandlesAreDottedAndTheHoveredOneLit) {
  Rotate& panel = Panel();
  Widget& widget = panel.GetRotateWidget();
  // The circle's box is (245, 105) to (395, 255); its idle handle at 3 o'clock spans
  // (388.5, 173.5) to (401.5, 186.5), drawn from (389, 174).
  LImageBuffer shot = Paint(widget);
  EXPECT_EQ(qmtest::DotProbe(shot, 390, 174, 1, 0, 12), "ggggwwwwgggg") << "the top edge after the corner";
  widget.EvMouseMove(395, 180);
  shot = Paint(widget);
  EXPECT_EQ(qmtest::DotProbe(shot, 392, 177, 1, 0, 4), "aaaa") << "a hovered handle is filled";
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Rotation: 0°");
}

}  // namespace
