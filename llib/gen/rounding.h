// Rounding of doubles to whole numbers for pixel and sample positions.
#pragma once

#include <cmath>

// The nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3),
// as a double; exact also where floor(x + 0.5) is not (0.49999999999999994).
inline double Round(double value) { return std::round(value); }
