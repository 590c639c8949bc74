/*
 * Checks the motion panel from two sides: values typed or stepped in the boxes, and drags of the
 * widget over a painted picture. Both must end in motion_ with the value that the box shows.
 * Widget() has to run before Drag(), because its paint call hands over the picture rectangle by
 * which a drag is measured.
 */
#include "ui/effect_item_window_motion.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/decimal_input_control.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/event.h"
#include "platform/ui/input_state.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Motion = QMEffectItemWindowMotion;

class MotionPanel : public qmtest::EffectPanelTest {
protected:
  static constexpr int kPicture = 5002;

  // The key modifiers are set through a free function and outlive a test, so they are cleared both
  // before and after each one.
  void SetUp() override {
    EffectPanelTest::SetUp();
    platform::ui::SetCurrentKeyModifiers(0);
  }
  void TearDown() override {
    platform::ui::SetCurrentKeyModifiers(0);
    dialog_.BubbleTipHide();
    EffectPanelTest::TearDown();
  }
  Motion& Panel() { return Host(std::make_unique<Motion>(dialog_, 700, motion_, ruler_)); }
  // The text of a row's box is read from the control numbered one above the box itself.
  std::string Box(Motion& panel, const QMEffectValueRowIds& row) { return qmtest::ControlText(panel, row.box + 1); }
  // The widget over a 640 x 360 picture control of the dialog, the picture centred in it.
  QMEffectItemWidgetMotion& Widget(Motion& panel) {
    dialog_.AddPaintControl(kPicture, 0, 0, 640, 360);
    QMEffectItemWidgetMotion& widget = panel.GetMotionWidget();
    widget.Init(dialog_, kPicture);
    painttest::BufferCanvas canvas(640, 360);
    // The picture is 480 wide and starts at 80, which leaves 80 free on either side of the 640
    // wide control.
    LRectangle picture(80, 0, 560, 360);
    widget.EvPaint(canvas.ctx(), picture);
    return widget;
  }
  // The pointer goes by way of the midpoint, so a drag has two moves and can show that
  // intermediate steps are reported too.
  void Drag(QMEffectItemWidgetMotion& widget, int pressX, int pressY, int x, int y) {
    ASSERT_TRUE(widget.EvLButtonDown(pressX, pressY));
    widget.EvMouseMove((pressX + x) / 2, (pressY + y) / 2);
    widget.EvMouseMove(x, y);
    EXPECT_TRUE(widget.EvLButtonUp(x, y));
    widget.EvMouseOut();
  }
  LEffectMotion motion_;
};

TEST_F(MotionPanel, TheBoxesShowTheValuesWithScaleInPercentAndTheUpArrowLowers) {
  Motion& panel = Panel();
  EXPECT_EQ(Box(panel, Motion::kHorizontal), "0.00");
  EXPECT_EQ(Box(panel, Motion::kVertical), "0.00");
  EXPECT_EQ(Box(panel, Motion::kRotation), "0");
  EXPECT_EQ(Box(panel, Motion::kScale), "100.00");
  EXPECT_EQ(panel.GetTotalHeight(), 4 * 60 + 71);
  EXPECT_EQ(panel.GetWidget(), &panel.GetMotionWidget());

  // The step is -0.1, so one press of the up button takes 0.00 to -0.10.
  LDecimalInputControl::UpDownHandler(panel.FindControlHandle(Motion::kHorizontal.box), platform::ui::kControlUpButtonPart);
  platform::ui::test::RunPendingEvents();
  EXPECT_EQ(Box(panel, Motion::kHorizontal), "-0.10");
  EXPECT_DOUBLE_EQ(motion_.positionX.GetConstant(), -0.1);

  // 150 divided by the box factor 100 gives 1.5, half of the maximum 3, and the track bar stands
  // at 5000. The 400 typed next would be 4 and is held at 3.
  qmtest::TypeInto(panel, Motion::kScale.box + 1, "150");
  EXPECT_DOUBLE_EQ(motion_.scale.GetConstant(), 1.5);
  EXPECT_EQ(panel.TBGetPosition(Motion::kScale.trackBar), 5000);
  qmtest::TypeInto(panel, Motion::kScale.box + 1, "400");
  EXPECT_DOUBLE_EQ(motion_.scale.GetConstant(), 3) << "clamped as the rows do";
  dialog_.BubbleTipHide();
  qmtest::TypeInto(panel, Motion::kRotation.box + 1, "91");
  EXPECT_DOUBLE_EQ(motion_.rotation.GetConstant(), 91);
}

TEST_F(MotionPanel, ADragWritesTheEffectAtTheBoxesPrecisionAndEndsInOneUndoStep) {
  Motion& panel = Panel();
  QMEffectItemWidgetMotion& widget = Widget(panel);
  // 97 / 480 is 20.208 % and 37 / 360 is 10.278 %. The effect receives the rounded 20.21 and
  // 10.28, so that it agrees with the boxes.
  Drag(widget, 200, 100, 297, 137);  // 97 / 480 and 37 / 360 of the picture
  EXPECT_EQ(Box(panel, Motion::kHorizontal), "20.21");
  EXPECT_EQ(Box(panel, Motion::kVertical), "10.28");
  EXPECT_DOUBLE_EQ(motion_.positionX.GetConstant(), 20.21);
  EXPECT_DOUBLE_EQ(motion_.positionY.GetConstant(), 10.28);
  EXPECT_EQ(dialog_.Count(14), 1);
  EXPECT_GE(dialog_.Count(10), 2) << "every step shows";
  // The record is emptied between drags so that each count of 14 belongs to a single drag.
  dialog_.Take();

  // The rotation handle to (270, 267), 119.89 degrees clockwise: whole degrees.
  LRectangle handle;
  widget.GetRotateHandleRect(handle);
  // The press lands 6 pixels inside the handle's top left corner, so that it takes hold of the
  // handle and not the picture.
  Drag(widget, handle.left + 6, handle.top + 6, 270, 267);
  EXPECT_EQ(Box(panel, Motion::kRotation), "119");
  EXPECT_DOUBLE_EQ(motion_.rotation.GetConstant(), 119);
  EXPECT_EQ(dialog_.Count(14), 1);

  dialog_.Take();
  widget.GetScaleHandleRect(handle);
  // The release point lies outside the 640 x 360 control, far enough out for the scale to stop at
  // its maximum of 3.
  Drag(widget, handle.left + 6, handle.top + 6, 700, 500);
  EXPECT_EQ(Box(panel, Motion::kScale), "300.00");
  EXPECT_DOUBLE_EQ(motion_.scale.GetConstant(), 3);
  EXPECT_EQ(dialog_.Count(14), 1);
}

TEST_F(MotionPanel, AnAnimatedParameterTakesTheDragAsAKeyAtTheCursor) {
  // The keys run from 0 to 50 over the clip, and the cursor at 5000 is halfway, hence 25.00 in the
  // box.
  motion_.positionX.AddKeyUnique(0, 0);
  motion_.positionX.AddKeyUnique(1, 50);
  SetCursor(5000);
  Motion& panel = Panel();
  EXPECT_EQ(Box(panel, Motion::kHorizontal), "25.00");
  QMEffectItemWidgetMotion& widget = Widget(panel);
  // The widget is given the position separately from the cursor; both must name the same moment
  // for the drag to start from 25.
  widget.SetPosition(0.5);
  Drag(widget, 200, 100, 248, 100);  // 25 % + 48 / 480
  EXPECT_EQ(Box(panel, Motion::kHorizontal), "35.00");
  EXPECT_DOUBLE_EQ(motion_.positionX.GetValue(0.5), 35);
  // The third key is the one the drag added at 0.5; the two outer keys remain.
  EXPECT_EQ(motion_.positionX.GetKeys().GetCount(), 3);
}

}  // namespace
