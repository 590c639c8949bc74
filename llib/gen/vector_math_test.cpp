/*
 * Checks normalized vectors against hand-computed results: 3,4 has length 5 and becomes 0.6,0.8,
 * while 0,0 must come back unchanged, not divided by zero.
 */
#include "llib/gen/vector_math.h"

#include <gtest/gtest.h>

namespace {

TEST(VectorMath, NormalizingKeepsTheDirectionAndLeavesTheZeroVector) {
  struct Case {
    float x, y, nx, ny;
  } cases[] = {{3, 4, 0.6f, 0.8f}, {-10, 0, -1, 0}, {0, 2, 0, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    LMathNormalizeVector(x, y);
    EXPECT_FLOAT_EQ(x, c.nx) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(y, c.ny) << c.x << "," << c.y;
  }
}

}  // namespace
