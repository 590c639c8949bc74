// Rounding of doubles to whole numbers for pixel and sample positions.
#pragma once

#include <climits>
#include <cmath>

// The nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3),
// as a double; exact also where floor(x + 0.5) is not (0.49999999999999994).
inline double Round(double value) { return std::round(value); }

// Cut toward zero; beyond int it stops at the limit, and what is no number is 0
// (converting either to int is undefined).
inline int LTruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= double(INT_MAX)) return INT_MAX;
  if (value <= double(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}
