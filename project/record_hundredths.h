// Fractions in project records (gradient points and stops, title offsets and outline) are
// stored as whole hundredths, cut toward zero. A float read back from such a record sits a
// hair below its hundredths (70 / 100.0 is 0.69999999 as a float); cutting that would
// write 69 and let the value creep down on every save, so a product within rounding noise
// of a whole number counts as that number.
#pragma once

#include <cmath>

#include "llib/gen/rounding.h"

inline int QMToHundredths(double value) {
  double hundredths = value * 100;
  double whole = std::round(hundredths);
  if (std::fabs(hundredths - whole) < 1e-3) hundredths = whole;
  return LTruncateToInt(hundredths);
}
