/*
 * Pins down the edge rules of the integer rectangle, where right and bottom are exclusive, and the
 * edge-by-edge arithmetic of the double one.
 */
#include "llib/gen/rectangle.h"

#include <gtest/gtest.h>

namespace {

TEST(Rectangle, IntersectNeedsAnArea) {
  const LRectangle a(0, 0, 10, 10);
  EXPECT_TRUE(a.Intersect(LRectangle(9, 9, 20, 20)));
  EXPECT_FALSE(a.Intersect(LRectangle(10, 0, 20, 10)));  // touching edges
  EXPECT_FALSE(a.Intersect(LRectangle(0, 10, 10, 20)));
  // With no width the overlap runs from 3 to 3, and the strict comparison rejects it.
  EXPECT_FALSE(a.Intersect(LRectangle(3, 3, 3, 8)));  // empty
  EXPECT_TRUE(a.Intersect(LRectangle(-5, -5, 1, 1)));
  EXPECT_FALSE(a.Intersect(LRectangle(10, 10, 20, 20)));  // touching corners
  EXPECT_FALSE(a.Intersect(LRectangle(-5, 2, 0, 8)));
  EXPECT_TRUE(a.Intersect(LRectangle(2, 2, 4, 4)));  // inside
}

TEST(Rectangle, ForceInsideMovesAndShrinksOnlyWhereLarger) {
  // For 90,45,110,60 the size 20 by 15 is kept: the right edge passes 100, so left becomes 80, and
  // the bottom passes 50, so top becomes 35.
  const LRectangle bounds(0, 0, 100, 50);
  struct Case {
    LRectangle in, out;
  } cases[] = {
      {{10, 10, 30, 20}, {10, 10, 30, 20}},   {{-5, 10, 15, 20}, {0, 10, 20, 20}},
      {{90, 45, 110, 60}, {80, 35, 100, 50}}, {{-10, -10, 200, 70}, {0, 0, 100, 50}},
      {{20, 0, 220, 10}, {0, 0, 100, 10}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.in.ForceInside(bounds), c.out) << c.in.left << "," << c.in.top;
  // Bounds away from the origin: the left edge wins over the right one, then the top over
  // the bottom.
  const LRectangle away(50, 40, 90, 60);
  // The third case passes the bounds on all sides: its size is cut to 40 by 20 and it starts at
  // 50,40.
  const Case moved[] = {
      {{40, 30, 60, 45}, {50, 40, 70, 55}},
      {{85, 58, 95, 70}, {80, 48, 90, 60}},
      {{45, 35, 200, 100}, {50, 40, 90, 60}},
      {{60, 45, 70, 50}, {60, 45, 70, 50}},
  };
  for (const Case& c : moved) EXPECT_EQ(c.in.ForceInside(away), c.out) << c.in.left << "," << c.in.top;
}

TEST(Rectangle, FloatRectanglesDivideAndInterpolateEdgeByEdge) {
  const LRectangleF r(10, 20, 30, 40), other(-10, 0, 50, 100);
  EXPECT_EQ(r.Divide(10, 20), LRectangleF(1, 1, 3, 2));
  EXPECT_EQ(r.Interpolate(other, 0), r);
  EXPECT_EQ(r.Interpolate(other, 1), other);
  // A quarter of the way, left is 0.75 * 10 + 0.25 * -10 = 5; these values are exact in binary, so
  // plain equality holds.
  EXPECT_EQ(r.Interpolate(other, 0.25), LRectangleF(5, 15, 35, 55));
}

}  // namespace
