/*
 * Adds a running correction to each entry: after 3.0, a -3.0 steps by -6.0 and becomes about 3.28.
 */
#include "llib/media/unwrap_phase.h"

#include <cmath>

void UnwrapPhase(LArray<double>& in, LArray<double>& out, int count) {
  double correction = 0;
  for (int j = 0; j < count; ++j) {
    if (j > 0) {
      double step = in[j] - in[j - 1];
      if (step > M_PI) correction -= 2 * M_PI;
      else if (step < -M_PI) correction += 2 * M_PI;
    }
    out[j] = in[j] + correction;
  }
}
