/*
 * Checks the position panel through typed values, commands, widget drags and the pixels of the
 * drawn frame. Results are read from item_, from the boxes and from the record in dialog_, which
 * Take() empties so that the next counts start at zero. Drags need Widget() first: until the
 * widget has painted once it knows no picture and refuses the press.
 */
#include "ui/effect_item_window_position.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/input_state.h"
#include "ui/effect_item_widget_test_support.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Position = QMEffectItemWindowPosition;

class PositionPanel : public qmtest::EffectPanelTest {
protected:
  static constexpr int kPicture = 5002;

  void SetUp() override {
    EffectPanelTest::SetUp();
    platform::ui::SetCurrentKeyModifiers(0);
  }
  // The tip is hidden and the modifiers are cleared while the dialog still exists, before the base
  // class takes the fixture down.
  void TearDown() override {
    platform::ui::SetCurrentKeyModifiers(0);
    dialog_.BubbleTipHide();
    EffectPanelTest::TearDown();
  }
  Position& Panel() { return Host(std::make_unique<Position>(dialog_, 700, item_, ruler_)); }
  std::string Box(Position& panel, const QMEffectValueRowIds& row) { return qmtest::ControlText(panel, row.box + 1); }
  // The widget over a 640 x 360 picture control, the 480 x 360 picture centred in it.
  QMEffectItemWidgetPosition& Widget(Position& panel) {
    dialog_.AddPaintControl(kPicture, 0, 0, 640, 360);
    QMEffectItemWidgetPosition& widget = panel.GetPositionWidget();
    widget.Init(dialog_, kPicture);
    painttest::BufferCanvas canvas(640, 360);
    LRectangle picture(80, 0, 560, 360);
    widget.EvPaint(canvas.ctx(), picture);
    return widget;
  }
  // Each drag starts at (300, 180), so only the distance to the target counts. The result of the
  // release is not checked here, because it depends on whether the press led to a move.
  void Drag(QMEffectItemWidgetPosition& widget, int x, int y) {
    ASSERT_TRUE(widget.EvLButtonDown(300, 180));
    widget.EvMouseMove(x, y);
    widget.EvLButtonUp(x, y);
    widget.EvMouseOut();
  }
  LEffectPosition item_;
};

TEST_F(PositionPanel, ATypedValueIsClampedAndEditsTheConstantOrAKeyAtTheCursor) {
  Position& panel = Panel();
  EXPECT_EQ(Box(panel, Position::kHorizontal), "0.00");
  EXPECT_EQ(panel.GetTotalHeight(), 2 * 60 + 71);
  // 150 lies above the range, so the tip appears and the constant is set to the limit, 100,
  // instead of keeping its old value.
  qmtest::TypeInto(panel, Position::kHorizontal.box + 1, "150");
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between -100.00 and 100.00");
  EXPECT_DOUBLE_EQ(item_.x.GetConstant(), 100);
  EXPECT_FALSE(item_.x.IsAnimated());
  EXPECT_EQ(dialog_.Count(11), 0) << "a constant shows no keyframes";
  EXPECT_GT(dialog_.Count(10), 0);
  panel.BubbleTipHide();

  // The offset rises from 0 to 50 over the clip, so halfway along it is 25. Typing 40 there has to
  // add a key, since the nearest ones are at the two ends.
  item_.y.AddKey(0, 0);
  item_.y.AddKey(1, 50);
  SetCursor(5000);  // pixel 500, far from both keys
  panel.UiPositionChange();
  EXPECT_EQ(Box(panel, Position::kVertical), "25.00");
  dialog_.Take();
  qmtest::TypeInto(panel, Position::kVertical.box + 1, "40");
  EXPECT_EQ(item_.y.GetKeys().GetCount(), 3) << "one key added, then edited as typing goes on";
  EXPECT_DOUBLE_EQ(item_.y.GetValue(0.5), 40);
  EXPECT_GE(dialog_.Count(11), 1);
  EXPECT_FALSE(panel.IsControlEnabled(Position::kVertical.add)) << "the cursor stands on a key now";

  // Two keys one pixel either side of the cursor: the earlier wins.
  LAnimationKey<double>* early = item_.x.AddKey(0.499, 1);
  item_.x.AddKey(0.501, 2);
  panel.UiPositionChange();
  EXPECT_EQ(panel.GetRow(0).selected, early);

  // "Delete All Keyframes" (the lane menu off any key) keeps the value at the clip's start.
  panel.Command(Position::kVertical.deleteCommand, 0);
  EXPECT_FALSE(item_.y.IsAnimated());
  EXPECT_DOUBLE_EQ(item_.y.GetConstant(), 0);
}

TEST_F(PositionPanel, ARulerOfLengthZeroTakesNoCommand) {
  Position& panel = Panel();
  qmtest::Shape(ruler_, 1001, 20, 0, 0, 0);
  // 12 is neither the default nor a value that a command below would write, so it reveals any
  // command that gets through.
  item_.x.SetConstant(12);
  // The casts turn the enumerators into int, because the braced list of a range for must have a
  // single element type.
  for (int id : {Position::kHorizontal.add, Position::kVertical.trackBarCommand, Position::kHorizontal.deleteCommand,
                 int(Position::kResetPreset), int(Position::kSavePreset)})
    panel.Command(id, 0);
  qmtest::TypeInto(panel, Position::kHorizontal.box + 1, "7");
  EXPECT_DOUBLE_EQ(item_.x.GetConstant(), 12);
  EXPECT_FALSE(item_.x.IsAnimated());
  EXPECT_TRUE(dialog_.Take().empty());
}

TEST_F(PositionPanel, ACollapsedPanelShowsNoBoxOverItsTitle) {
  // This panel is a local and does not go through Host, so the test sets the height, initialises
  // the panel and destroys it itself.
  Position panel(dialog_, 700, item_, ruler_);
  panel.panelHeight = panel.GetTotalHeight();
  ASSERT_TRUE(panel.Init(dialog_));  // collapsed: never laid out
  RECT box;
  panel.GetControlRectPixels(Position::kHorizontal.box + 1, box);
  // A bottom edge at or above 0 means that the box lies entirely above the panel's own area and
  // cannot cover the title.
  EXPECT_LE(box.bottom, 0);
  panel.Destroy();
}

TEST_F(PositionPanel, DraggingTheFrameSnapsNearTheCentreAndStopsAtTheRange) {
  Position& panel = Panel();
  QMEffectItemWidgetPosition& widget = Widget(panel);
  // The pointer moves by 4 of 480 and 2 of 360 pixels. Both offsets are close enough to the centre
  // to become exactly 0.
  Drag(widget, 304, 182);  // 0.83 % and 0.56 %: snapped
  EXPECT_EQ(item_.x.GetConstant(), 0);
  EXPECT_EQ(item_.y.GetConstant(), 0);

  // With Shift held the same drag is not snapped, and the offsets keep their two decimals.
  platform::ui::SetCurrentKeyModifiers(platform::ui::kShiftKey);
  dialog_.Take();
  Drag(widget, 304, 182);
  EXPECT_DOUBLE_EQ(item_.x.GetConstant(), 0.83);
  EXPECT_DOUBLE_EQ(item_.y.GetConstant(), 0.56);
  EXPECT_EQ(dialog_.Count(10), 1) << "both offsets in one report";
  EXPECT_EQ(dialog_.Count(14), 1);
  platform::ui::SetCurrentKeyModifiers(0);

  dialog_.Take();
  ASSERT_TRUE(widget.EvLButtonDown(300, 180));
  // 1700 pixels across are about 354 % and 1080 up are 300 %, so both offsets stop at the ends of
  // their range, 100 and -100.
  widget.EvMouseMove(2000, -900);
  EXPECT_EQ(item_.x.GetConstant(), 100);
  EXPECT_EQ(item_.y.GetConstant(), -100);
  // The offsets are already 100 and -100, so this move changes nothing and adds no report. The
  // next one takes the horizontal offset to -100 and makes the second report.
  widget.EvMouseMove(2100, -900);  // only across, and already at the range's end
  widget.EvMouseMove(-2000, -900);
  EXPECT_EQ(item_.x.GetConstant(), -100);
  EXPECT_EQ(dialog_.Count(10), 2) << "one report per step that changed an offset";
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Horizontal Offset: -100.00%\nVertical Offset: -100.00%");
  EXPECT_TRUE(widget.EvLButtonUp(-2000, -900));
  // However many moves lie between press and release, 14 is recorded once.
  EXPECT_EQ(dialog_.Count(14), 1);

  ASSERT_TRUE(widget.EvLButtonDown(300, 180)) << "every press on the preview is the widget's";
  EXPECT_FALSE(widget.EvLButtonUp(300, 180)) << "a click without a move leaves the release to the preview";
}

TEST_F(PositionPanel, TheFrameIsThePictureMovedAndDrawnDotted) {
  item_.x.SetConstant(10);
  item_.y.SetConstant(10);
  Position& panel = Panel();
  // The press has to be tried before Widget() runs, since that call paints and so supplies the
  // picture.
  QMEffectItemWidgetPosition& fresh = panel.GetPositionWidget();
  EXPECT_FALSE(fresh.EvLButtonDown(300, 180)) << "no picture yet: nothing to measure a drag by";
  QMEffectItemWidgetPosition& widget = Widget(panel);
  LRectangle frame;
  widget.GetPositionRect(frame);
  // 10 % of 480 is 48 and 10 % of 360 is 36. The picture (80, 0, 560, 360) shifted by these gives
  // the expected rectangle, its size unchanged.
  EXPECT_EQ(frame, LRectangle(128, 36, 608, 396));
  // The canvas is 400 high because the moved frame reaches down to 396, beyond the 360 of the
  // picture control.
  painttest::BufferCanvas canvas(640, 400);
  const LPixelColour black(0, 0, 0, 255);
  painttest::FillBuffer(canvas.buffer, black);
  LRectangle picture(80, 0, 560, 360);
  widget.EvPaint(canvas.ctx(), picture);
  const LImageBuffer& shot = canvas.Finish();
  // The probe starts one pixel right of the corner at 128. The dots are runs of four, and 15
  // pixels cut the last run to three.
  EXPECT_EQ(qmtest::DotProbe(shot, 129, 36, 1, 0, 15), "aaaawwwwaaaawww") << "top edge, after the corner";
  EXPECT_EQ(qmtest::DotProbe(shot, 128, 40, 0, 1, 16).find('.'), std::string::npos) << "left edge";
  EXPECT_EQ(qmtest::DotProbe(shot, 300, 200, 1, 0, 4), "....") << "the inside is left alone";
}

}  // namespace
