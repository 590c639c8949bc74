/*
 * Converts between slider positions and effect values by first moving the range to start at 0.
 * Over -1..1 the moved maximum is 2, so position 5000 of 10000 gives -1 + 0.5 x 2 = 0.
 */
#include "llib/effects/effect_value_mapping.h"

#include <climits>
#include <cmath>

void QMGetPositiveEffectValues(double& value, double& min, double& max) {
  const double m = std::fabs(min);
  value = (value + m) - (min + m);
  max = (max + m) - (min + m);
  min = 0;
}

double QMTBToEffectValue(int steps, int position, double min, double max) {
  double value = 0, movedMin = min, movedMax = max;
  QMGetPositiveEffectValues(value, movedMin, movedMax);
  return min + double(position) / double(steps) * movedMax;
}

int QMEffectValueToTB(double value, double min, double max, int steps) {
  QMGetPositiveEffectValues(value, min, max);
  if (max - min == 0) return 0;
  const double position = std::trunc(value / (max - min) * steps);
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(position)) return 0;
  if (position <= double(INT_MIN)) return INT_MIN;
  if (position >= double(INT_MAX)) return INT_MAX;
  return int(position);
}
