#include "llib/gen/bounding_box.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using B = LBoundingBox2i;
using F = LBoundingBox2f;

TEST(BoundingBox, IntegerIntersections) {
  struct Case {
    B a, b, result;
  } cases[] = {
    {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},  // touching: empty, not zero
    {{0, 0, 10, 10}, {11, 0, 20, 10}, {0, 0, 0, 0}},
    {{0, 0, 10, 10}, {5, -5, 20, 5}, {5, 0, 10, 5}},
    {{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}},
    {{0, 0, 10, 10}, {0, 11, 10, 20}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.GetIntersection(c.b), c.result);
    EXPECT_EQ(c.b.GetIntersection(c.a), c.result);
  }
  EXPECT_TRUE(B(10, 0, 10, 10).IsEmpty());
  EXPECT_TRUE(B(10, 0, 10, 10).IsValid());
  EXPECT_FALSE(B(0, 0, 1, 1).IsEmpty());
  EXPECT_FALSE(B(5, 0, 4, 10).IsValid());
  EXPECT_EQ(B(-3, 2, 7, 12).GetWidth(), 10);
  EXPECT_EQ(B(-3, 2, 7, 12).GetHeight(), 10);
  EXPECT_TRUE(B(INT_MIN, INT_MIN, INT_MAX, INT_MAX).IsValid());  // no overflow
}

TEST(BoundingBox, FloatUnionSkipsEmptyBoxes) {
  struct Case {
    F target, added, result;
  } cases[] = {
    {{0, 0, 1, 1}, {2, 3, 4, 5}, {0, 0, 4, 5}},
    {{0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 2}, {0, 0, 1, 1}},  // empty: ignored
    {{0, 0, 1, 1}, {3, 3, 2, 4}, {0, 0, 1, 1}},           // invalid: ignored
    {{0, 0, 0, 0}, {2, 3, 4, 5}, {2, 3, 4, 5}},           // empty target: replaced
    {{5, 5, 1, 1}, {2, 3, 4, 5}, {2, 3, 4, 5}},           // invalid target: replaced
  };
  for (const Case& c : cases) {
    F box = c.target;
    box += c.added;
    EXPECT_EQ(box, c.result);
  }
}

}  // namespace
