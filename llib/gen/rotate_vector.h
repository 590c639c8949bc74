// LMathRotateVector: turns a vector in place by an angle in radians, in single precision as
// the on-preview handles are placed. With the screen's y axis pointing down a positive angle
// turns clockwise.
#pragma once

#include <cmath>

inline void LMathRotateVector(float& x, float& y, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float turnedX = x * c - y * s;
  y = y * c + x * s;
  x = turnedX;
}
