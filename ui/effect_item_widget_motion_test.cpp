#include "ui/effect_item_widget_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/effect_item_widget_test_support.h"

namespace {

// Over the 480 x 360 picture centred in the 640 x 360 control: the centre (320, 180), the
// rotation handle at rotation 0 (388, 173) to (401, 186), the scale range (333, 193) to
// (547, 347) and the scale handle at scale 1 (404, 244).
class MotionWidget : public qmtest::EffectWidgetTest {
protected:
  void SetUp() override {
    EffectWidgetTest::SetUp();
    // As the panel does: the effect takes the dragged values.
    listener_.onChange = [this](QMWidgetBase&) {
      motion_.rotation.SetConstant(widget_.GetRotation());
      motion_.scale.SetConstant(widget_.GetScale());
      motion_.positionX.SetConstant(widget_.GetHorizontal());
      motion_.positionY.SetConstant(widget_.GetVertical());
    };
    Show(widget_);
  }
  // The pointer at the angle (degrees, clockwise on the screen) 100 pixels from the centre.
  static int AtX(double degrees) { return 320 + int(std::lround(100 * std::cos(degrees * M_PI / 180))); }
  static int AtY(double degrees) { return 180 + int(std::lround(100 * std::sin(degrees * M_PI / 180))); }

  LEffectMotion motion_;
  QMEffectItemWidgetMotion widget_{listener_, motion_};
};

TEST_F(MotionWidget, TheRotationHandleTurnsWithThePointerAndSnapsToFortyFiveDegreesUnlessShift) {
  LRectangle handle;
  widget_.GetRotateHandleRect(handle);
  EXPECT_EQ(handle.left, 388);
  EXPECT_EQ(handle.top, 173);
  struct Case {
    double degrees;
    bool shift;
    double rotation, tolerance;
  };
  const Case cases[] = {
      {0, false, 360, 0},     // straight right of the centre
      {53, false, 45, 0},     // within 10 past 45
      {44, false, 44, 0.5},   // below it: kept
      {53, true, 53, 0.5},    // Shift: no snap
      {180, false, 180, 1e-6},
  };
  for (const Case& c : cases) {
    motion_.rotation.SetConstant(0);
    listener_.changes = listener_.ends = 0;
    Shift(false);
    ASSERT_TRUE(widget_.EvLButtonDown(394, 179));
    Shift(c.shift);
    EXPECT_TRUE(widget_.EvMouseMove(AtX(c.degrees), AtY(c.degrees)));
    EXPECT_NEAR(motion_.rotation.GetConstant(), c.rotation, c.tolerance) << c.degrees << (c.shift ? " Shift" : "");
    EXPECT_TRUE(widget_.EvLButtonUp(AtX(c.degrees), AtY(c.degrees)));
    EXPECT_EQ(listener_.changes, 1);
    EXPECT_EQ(listener_.ends, 1);
  }
}

TEST_F(MotionWidget, TheScaleHandleSnapsToOneUnlessShiftAndStopsAtThree) {
  LRectangle handle;
  widget_.GetScaleHandleRect(handle);
  EXPECT_EQ(handle.left, 404);
  EXPECT_EQ(handle.top, 244);
  struct Case {
    int x, y;
    bool shift;
    double scale;
  };
  const Case cases[] = {
      {412, 252, false, 1.0},     // p 3426: 1.028, snapped
      {412, 252, true, 1.0278},   // Shift: kept
      {700, 500, false, 3.0},     // beyond the range's corner
      {339, 199, false, 0.0},     // the range's start
  };
  for (const Case& c : cases) {
    motion_.scale.SetConstant(1);
    Shift(false);
    ASSERT_TRUE(widget_.EvLButtonDown(410, 250));
    EXPECT_FALSE(widget_.EvMouseMove(410, 250)) << "not moved from the press";
    Shift(c.shift);
    widget_.EvMouseMove(c.x, c.y);
    EXPECT_NEAR(motion_.scale.GetConstant(), c.scale, 1e-4) << c.x << "," << c.y;
    widget_.EvLButtonUp(c.x, c.y);
  }
}

TEST_F(MotionWidget, APressOutsideTheHandlesMovesThePictureEvenOutsideItAndSmallMovesSnapToTheCentre) {
  struct Case {
    int pressX, pressY, x, y;
    bool shift;
    double horizontal, vertical;
  };
  const Case cases[] = {
      {200, 100, 203, 102, false, 0, 0},           // under 1 %: the centre
      {200, 100, 203, 102, true, 0.625, 0.5556},   // Shift: kept
      {200, 100, 296, 136, false, 20, 10},
      {20, 20, 116, 56, false, 20, 10},            // outside the picture
      {200, 100, 2000, -900, false, 100, -100},    // clamped
  };
  for (const Case& c : cases) {
    motion_.positionX.SetConstant(0);
    motion_.positionY.SetConstant(0);
    Shift(false);
    ASSERT_TRUE(widget_.EvLButtonDown(c.pressX, c.pressY));
    Shift(c.shift);
    EXPECT_TRUE(widget_.EvMouseMove(c.x, c.y));
    EXPECT_NEAR(motion_.positionX.GetConstant(), c.horizontal, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(motion_.positionY.GetConstant(), c.vertical, 1e-3) << c.x << "," << c.y;
    widget_.EvLButtonUp(c.x, c.y);
    widget_.EvMouseOut();  // the next case moves to the same point
  }
}

TEST_F(MotionWidget, NoDragStartsBeforeThePaintOrOverATinyPicture) {
  QMEffectItemWidgetMotion fresh(listener_, motion_);
  fresh.Init(window_, kControl);
  EXPECT_FALSE(fresh.EvLButtonDown(100, 100));
  EXPECT_FALSE(fresh.EvMouseMove(120, 120));
  Show(fresh, LRectangle(300, 160, 326, 186));
  EXPECT_FALSE(fresh.EvLButtonDown(313, 173));
  Show(fresh, LRectangle(300, 160, 340, 200));  // room for the rotation handle, none for the scale range
  EXPECT_TRUE(fresh.EvLButtonDown(320, 180));
  EXPECT_TRUE(fresh.EvMouseMove(321, 181));
  EXPECT_TRUE(std::isfinite(fresh.GetScale()));
  EXPECT_TRUE(std::isfinite(fresh.GetHorizontal()));
  fresh.EvLButtonUp(321, 181);
  EXPECT_EQ(listener_.changes, 1);
}

TEST_F(MotionWidget, TipsNameWhatIsUnderThePointer) {
  motion_.rotation.SetConstant(90.7);
  motion_.positionX.SetConstant(12.345);
  Show(widget_);
  LRectangle handle;
  widget_.GetRotateHandleRect(handle);  // below the centre
  EXPECT_TRUE(widget_.EvMouseMove(handle.left + 6, handle.top + 6));
  EXPECT_STREQ(Tip(), "Rotation: 90°");
  widget_.GetScaleHandleRect(handle);
  EXPECT_TRUE(widget_.EvMouseMove(handle.left + 2, handle.top + 2));
  EXPECT_STREQ(Tip(), "Scale: 100.00%");
  EXPECT_FALSE(widget_.EvMouseMove(150, 50));
  EXPECT_STREQ(Tip(), "Horizontal Offset: 12.35%\nVertical Offset: 0.00%");
  EXPECT_FALSE(widget_.EvMouseMove(20, 50));
  EXPECT_STREQ(Tip(), "") << "outside the picture";
  EXPECT_STREQ(widget_.GetLastText(), "");
}

}  // namespace
