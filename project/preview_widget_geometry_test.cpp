#include "project/preview_widget_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewWidgetGeometry, ScaleAboutTheCentreAndHitTestsWithEdgesInside) {
  LRectangleF rect(10, 20, 110, 70);
  QMScaleRect(rect, 0.5, 2);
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
  for (const Case& c : cases) {
    double angle = c.angle;
    EXPECT_EQ(QMSnapAngle(angle, c.step, c.tolerance), c.snapped) << c.angle;
    EXPECT_EQ(angle, c.result) << c.angle;
  }
}

}  // namespace
