#include "llib/gen/point.h"

#include <gtest/gtest.h>

namespace {

TEST(Point, PointsInAnOwningList) {
  LList<LPointListableTemplate<int>> points;
  points.AddBottom(new LPointListableTemplate<int>(1, 2));
  points.AddBottom(new LPointListableTemplate<int>(3, 4));
  int sum = 0;
  for (const auto& p : points) sum += p.x * p.y;
  EXPECT_EQ(sum, 14);
  EXPECT_EQ(LPoint(1, 2), LPoint(1, 2));
  EXPECT_EQ(LPointTemplate<float>().x, 0.0f);
}

}  // namespace
