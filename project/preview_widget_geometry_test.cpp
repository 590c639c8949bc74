/*
 * Checks the geometry with small numbers that can be worked out by hand. The angle and corner
 * tests run through tables of cases, and a failure prints the angle or label of its row.
 */
#include "project/preview_widget_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewWidgetGeometry, ScaleAboutTheCentreAndHitTestsWithEdgesInside) {
  LRectangleF rect(10, 20, 110, 70);
  QMScaleRect(rect, 0.5, 2);
  // The height doubles from 50 to 100, so dy is -25: top 20 becomes -5 and bottom 70 becomes 95.
  EXPECT_EQ(rect, LRectangleF(35, -5, 85, 95));
  EXPECT_TRUE(QMIsPointInRect(rect, 35, -5));
  EXPECT_TRUE(QMIsPointInRect(rect, 85, 95));
  EXPECT_FALSE(QMIsPointInRect(rect, 86, 50));
}

TEST(PreviewWidgetGeometry, AnglesSnapToWholeStepsWithinTheTolerance) {
  struct Case {
    double angle;
    int step, tolerance;
    bool snapped;
    double result;
  } cases[] = {{93.7, 45, 5, true, 90},   {100, 45, 5, false, 100}, {-93.7, 45, 5, true, -90},
               {45.9, 45, 0, true, 45},   {30, 0, 5, false, 30},    {1e300, 45, 5, false, 1e300}};
  // 100 leaves 10 past 90, more than 5, and stays. 45.9 snaps even at tolerance 0 because only
  // whole degrees are compared. Step 0 and 1e300 are turned away before the division.
  for (const Case& c : cases) {
    double angle = c.angle;
    EXPECT_EQ(QMSnapAngle(angle, c.step, c.tolerance), c.snapped) << c.angle;
    EXPECT_EQ(angle, c.result) << c.angle;
  }
}

TEST(PreviewWidgetGeometry, PointRectOperationsKeepWhichCornerIsWhich) {
  using R = QMPointRect;
  struct Case {
    const char* what;
    R got, want;
  } cases[] = {
      {"offset", R(10, 20, 30, 40).Offset(5, -5), R(15, 15, 35, 35)},
      {"inflate 0", R(10, 20, 30, 40).Inflate(0), R(10, 20, 30, 40)},
      {"inflate -4", R(10, 20, 30, 40).Inflate(-4), R(10, 20, 30, 40)},
      {"inflate 4", R(10, 20, 30, 40).Inflate(4), R(8, 18, 32, 42)},
      {"inflate 4, 4", R(10, 20, 30, 40).Inflate(4, 4), R(8, 18, 32, 42)},
      {"inflate -4, 6", R(10, 20, 30, 40).Inflate(-4, 6), R(12, 17, 28, 43)},
      {"multiply", R(10, 20, 30, 40).Multiply(2, 0.5), R(20, 10, 60, 20)},
      // Outer 0..100 in x, 0..50 in y.
      {"wider than outer", R(-20, 10, 130, 20).ForceIntoRect(R(0, 0, 100, 50)), R(0, 10, 100, 20)},
      {"wider, flipped", R(130, 10, -20, 20).ForceIntoRect(R(0, 0, 100, 50)), R(100, 10, 0, 20)},
      {"left of outer", R(-10, 10, 20, 20).ForceIntoRect(R(0, 0, 100, 50)), R(0, 10, 30, 20)},
      {"right of outer, flipped", R(110, 10, 90, 20).ForceIntoRect(R(0, 0, 100, 50)), R(100, 10, 80, 20)},
      {"below outer", R(10, 45, 20, 60).ForceIntoRect(R(0, 0, 100, 50)), R(10, 35, 20, 50)},
      {"inside", R(10, 10, 20, 20).ForceIntoRect(R(100, 50, 0, 0)), R(10, 10, 20, 20)},
  };
  // The operations already ran while the table was built. In "below outer", 45 to 60 is 15 high,
  // so it ends at 50 and starts at 35; "inside" also has the outer corners swapped.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  // The first corner is the greater one on both axes, so the area is 10 to 30 by 20 to 40.
  const R flipped(30, 40, 10, 20);
  for (LPoint edge : {LPoint(10, 30), LPoint(30, 30), LPoint(20, 20), LPoint(20, 40), LPoint(10, 20)})
    EXPECT_TRUE(flipped.Collision(edge)) << edge.x << "," << edge.y;
  for (LPoint out : {LPoint(9, 30), LPoint(31, 30), LPoint(20, 19), LPoint(20, 41)})
    EXPECT_FALSE(flipped.Collision(out)) << out.x << "," << out.y;
}

}  // namespace
