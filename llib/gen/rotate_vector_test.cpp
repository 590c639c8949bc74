/*
 * Checks quarter, half, zero and negative turns against known results.
 */
#include "llib/gen/rotate_vector.h"

#include <gtest/gtest.h>

TEST(RotateVector, TurnsByTheAngleInPlace) {
  struct Case {
    float x, y, angle, turnedX, turnedY;
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {75, 0, pi / 2, 0, 75},
      {75, 0, pi, -75, 0},
      {0, 75, pi / 2, -75, 0},
      {3, 4, 0, 3, 4},
      {10, 0, -pi / 4, 7.0710678f, -7.0710678f},
  };
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    LMathRotateVector(x, y, c.angle);
    // The float pi is slightly off, so its sine times 75 leaves about 0.000007 instead of 0, which
    // the tolerance admits.
    EXPECT_NEAR(x, c.turnedX, 1e-5) << c.x << "," << c.y << " by " << c.angle;
    EXPECT_NEAR(y, c.turnedY, 1e-5) << c.x << "," << c.y << " by " << c.angle;
  }
}
