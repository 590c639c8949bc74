#include "ui/effect_item_window_crop_zoom.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/paint_test_support.h"
#include "ui/effect_panel_test_host.h"
#include "ui/test_dialog_support.h"

namespace {

using Crop = QMEffectItemWindowCropZoom;

class CropPanel : public qmtest::EffectPanelTest {
protected:
  static constexpr int kPicture = 5002;

  void TearDown() override {
    dialog_.BubbleTipHide();
    EffectPanelTest::TearDown();
  }
  Crop& Panel(LEffectCrop& item, bool zoom = false) {
    return Host(std::make_unique<Crop>(dialog_, 700, item, ruler_, zoom));
  }
  std::string Box(Crop& panel, const QMEffectValueRowIds& row) { return qmtest::ControlText(panel, row.box + 1); }
  // Over a 640 x 360 picture control, the 480 x 360 picture centred in it.
  QMEffectItemWidgetCropZoom& Widget(Crop& panel) {
    dialog_.AddPaintControl(kPicture, 0, 0, 640, 360);
    QMEffectItemWidgetCropZoom& widget = panel.GetCropWidget();
    widget.Init(dialog_, kPicture);
    painttest::BufferCanvas canvas(640, 360);
    LRectangle picture(80, 0, 560, 360);
    widget.EvPaint(canvas.ctx(), picture);
    return widget;
  }
  LEffectCrop item_;
};

TEST_F(CropPanel, ADragWritesTheCornersAtTwoDecimals) {
  Crop& panel = Panel(item_);
  EXPECT_EQ(Box(panel, Crop::kX2), "100.00");
  QMEffectItemWidgetCropZoom& widget = Widget(panel);
  ASSERT_TRUE(widget.EvLButtonDown(81, 1));
  widget.EvMouseMove(200, 90);
  EXPECT_TRUE(widget.EvLButtonUp(200, 90));
  ASSERT_TRUE(widget.EvLButtonDown(558, 358));
  widget.EvMouseMove(440, 270);
  EXPECT_TRUE(widget.EvLButtonUp(440, 270));
  EXPECT_DOUBLE_EQ(item_.x1.GetConstant(), 25);
  EXPECT_DOUBLE_EQ(item_.y1.GetConstant(), 25);
  EXPECT_DOUBLE_EQ(item_.x2.GetConstant(), 75);
  EXPECT_DOUBLE_EQ(item_.y2.GetConstant(), 75);
  EXPECT_EQ(Box(panel, Crop::kY2), "75.00");
  EXPECT_EQ(dialog_.Count(14), 2);

  // A third of a pixel's worth is kept only to two decimals.
  ASSERT_TRUE(widget.EvLButtonDown(201, 91));
  widget.EvMouseMove(201, 91);
  widget.EvLButtonUp(201, 91);
  EXPECT_DOUBLE_EQ(item_.x1.GetConstant(), 25.21);
  EXPECT_FALSE(item_.IsAnimated());
}

TEST_F(CropPanel, TheForcedRatioButtonsRefitOrKeepTheRectangle) {
  item_.x1.SetConstant(10), item_.y1.SetConstant(20), item_.x2.SetConstant(50), item_.y2.SetConstant(80);
  Crop& panel = Panel(item_);
  QMEffectItemWidgetCropZoom& widget = Widget(panel);
  EXPECT_TRUE(panel.GetButtonCheck(Crop::kNone));

  panel.Command(Crop::k16By9, 0);
  EXPECT_DOUBLE_EQ(item_.restraint.GetConstant(), 2);
  EXPECT_TRUE(widget.IsLocked());
  EXPECT_TRUE(panel.GetButtonCheck(Crop::k16By9));
  EXPECT_FALSE(panel.GetButtonCheck(Crop::kNone));
  // Height 60 % of a 4:3 picture at 16:9: a width of 80 %.
  EXPECT_DOUBLE_EQ(item_.x2.GetConstant(), 90);
  EXPECT_EQ(Box(panel, Crop::kX2), "90.00");

  panel.Command(Crop::kNone, 0);
  EXPECT_DOUBLE_EQ(item_.restraint.GetConstant(), 0);
  EXPECT_FALSE(widget.IsLocked());
  EXPECT_DOUBLE_EQ(item_.x2.GetConstant(), 90) << "unlocking keeps the rectangle";

  // With 4:3 on, a typed corner moves its edge and the others follow.
  panel.Command(Crop::k4By3, 0);
  ASSERT_DOUBLE_EQ(item_.x2.GetConstant() - item_.x1.GetConstant(), 60);
  qmtest::TypeInto(panel, Crop::kY1.box + 1, "40");
  EXPECT_DOUBLE_EQ(item_.y1.GetConstant(), 40);
  EXPECT_DOUBLE_EQ(item_.y2.GetConstant(), 80);
  EXPECT_DOUBLE_EQ(item_.x2.GetConstant() - item_.x1.GetConstant(), 40);
  EXPECT_DOUBLE_EQ(item_.x1.GetConstant() + item_.x2.GetConstant(), 80) << "about the old centre";
  EXPECT_EQ(Box(panel, Crop::kX1), "20.00");
}

TEST_F(CropPanel, AWideDoubleClickIsClampedWithTheRangeTip) {
  item_.restraint.SetConstant(2);
  Crop& panel = Panel(item_);
  QMEffectItemWidgetCropZoom& widget = Widget(panel);
  ASSERT_TRUE(widget.IsLocked());
  dialog_.Take();
  widget.EvDoubleClick(300, 200);
  EXPECT_DOUBLE_EQ(item_.x1.GetConstant(), 0);
  EXPECT_DOUBLE_EQ(item_.x2.GetConstant(), 100);
  ASSERT_TRUE(panel.GetBubbleTip().IsShown());
  EXPECT_STREQ(panel.GetBubbleTip().GetBody(), "Please input a valid number between 0.00 and 100.00");
  EXPECT_EQ(dialog_.Count(14), 0) << "a double click is no undo point";
}

TEST_F(CropPanel, LaneKeysMakeWholeSetsAndAreRefittedToTheForcedRatio) {
  item_.x1.SetConstant(10), item_.y1.SetConstant(20), item_.x2.SetConstant(50), item_.y2.SetConstant(80);
  item_.restraint.SetConstant(1);
  Crop& panel = Panel(item_);
  Widget(panel);  // a 4:3 picture: at 4:3 the percentages' width equals their height
  // Lanes start under the 28-pixel title, 60 high, values from y 6 (100) to 54 (0).
  panel.EvKeyFrameMouseDown(500, 28 + 30);  // X1 lane at 50: 40 % away from the curve
  panel.EvKeyFrameMouseUp(500, 28 + 30);
  EXPECT_FALSE(item_.IsAnimated());

  panel.EvKeyFrameMouseDown(500, 88 + 44);  // Y1 lane near 20
  for (const LEffectItemT<double>* p : {&item_.x1, &item_.y1, &item_.x2, &item_.y2, &item_.restraint})
    EXPECT_EQ(p->GetKeys().GetCount(), 1) << "a key set at 0.5";
  panel.EvKeyFrameMouseMove(600, 88 + 35);
  panel.EvKeyFrameMouseUp(600, 88 + 35);
  const LAnimationKey<double>* y1 = item_.y1.GetKeyAtPosition(0.6);
  ASSERT_NE(y1, nullptr);
  for (const LEffectItemT<double>* p : {&item_.x1, &item_.x2, &item_.y2, &item_.restraint})
    EXPECT_NE(p->GetKeyAtPosition(0.6), nullptr) << "the set moved together";
  EXPECT_NEAR(y1->value, 39.58, 0.01);
  EXPECT_DOUBLE_EQ(item_.x2.GetKeyAtPosition(0.6)->value, 10 + (80 - y1->value));

  // The lane menu off any key clears the keys of all five parameters.
  panel.Command(Crop::kY1.deleteCommand, 0);
  EXPECT_FALSE(item_.IsAnimated());
}

// Any corner's add button keys the whole set at the cursor, each corner and the restraint
// at its value there, so that the rectangle keeps its shape between keys.
TEST_F(CropPanel, AnAddButtonKeysTheWholeSetWhereTheKeyPositionIs) {
  item_.x1.SetConstant(10), item_.y1.SetConstant(20), item_.x2.SetConstant(50), item_.y2.SetConstant(80);
  item_.restraint.SetConstant(1);
  Crop& panel = Panel(item_);
  SetCursor(kClipLength / 4);
  panel.Command(Crop::kY2.add, 0);
  const std::pair<const LEffectItemT<double>*, double> kept[] = {
      {&item_.x1, 10}, {&item_.y1, 20}, {&item_.x2, 50}, {&item_.y2, 80}, {&item_.restraint, 1}};
  for (const auto& [parameter, value] : kept) {
    ASSERT_EQ(parameter->GetKeys().GetCount(), 1);
    const LAnimationKey<double>* key = parameter->GetKeyAtPosition(0.25);
    ASSERT_NE(key, nullptr);
    EXPECT_DOUBLE_EQ(key->value, value);
  }
  for (const QMEffectValueRowIds& row : {Crop::kX1, Crop::kY1, Crop::kX2, Crop::kY2})
    EXPECT_FALSE(panel.IsControlEnabled(row.add)) << "a key is at the cursor";
}

TEST_F(CropPanel, AKeySetIsForcedIntoTheFrameKeepingWhichCornerIsLesser) {
  LAnimationKey<double> x1(0, 120), y1(0, -10), x2(0, 40), y2(0, 30);
  Crop::ForceKeySetIntoRect(x1, y1, x2, y2);
  EXPECT_EQ(x1.value, 100);
  EXPECT_EQ(x2.value, 20);
  EXPECT_EQ(y1.value, 0);
  EXPECT_EQ(y2.value, 40);
}

// The panel is built before the dialog has settled its size: a moment later it lays itself
// out again, whatever moved its controls meanwhile.
TEST_F(CropPanel, ThePanelLaysItselfOutAgainAMomentAfterItIsBuilt) {
  LTimerHandler::Enable(false);  // the request waits, so that the move below comes first
  Crop& panel = Panel(item_);
  int x = 0, y = 0, width = 0, height = 0;
  panel.GetControlPixels(Crop::k4By3, x, y, width, height);
  panel.MoveControlPixels(Crop::k4By3, 0, 0, 5, 5);
  LTimerHandler::Enable(true);
  EXPECT_TRUE(platform::ui::test::RunMainLoopUntil([&] {
    int nx = 0, ny = 0, nw = 0, nh = 0;
    panel.GetControlPixels(Crop::k4By3, nx, ny, nw, nh);
    return nx == x && ny == y && nw == width && nh == height;
  }, 3000));
}

TEST_F(CropPanel, ZoomShowsItsFlagAndAZeroLengthClipTakesNoCommand) {
  LEffectZoom zoom;
  Crop& panel = Panel(zoom, true);
  EXPECT_TRUE(panel.IsControlValid(Crop::kKeepAspect));
  panel.SetCheck(Crop::kKeepAspect, true);
  panel.Command(Crop::kKeepAspect, 0);
  EXPECT_TRUE(zoom.maintainAspect);

  qmtest::Shape(ruler_, 1001, 20, 0, 0, 0);
  panel.Command(Crop::k4By3, 0);
  EXPECT_DOUBLE_EQ(zoom.restraint.GetConstant(), 0);
}

}  // namespace
