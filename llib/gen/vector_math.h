// Plane vectors of the painting and widget code, in single precision as the shapes drawn
// from them.
#pragma once

#include <cmath>

// Scaled to length 1; a vector of length 0 has no direction and stays as it is.
inline void LMathNormalizeVector(float& x, float& y) {
  const float length = std::sqrt(x * x + y * y);
  if (length > 0) {
    x /= length;
    y /= length;
  }
}
