#include "llib/media/find_peaks.h"

#include <cmath>

void FindPeaks(LArray<double>& m, int count, LArray<int>& peaks, int& peakCount, LdB<signed char> threshold) {
  peakCount = 0;
  double largest = 0;
  for (int k = 0; k < count; ++k)
    if (m[k] > largest) largest = m[k];
  // Silence has no level to compare with.
  if (!(largest > 0)) return;
  for (int k = 2; k < count; ++k) {
    double d = m[k] - m[k - 1], before = m[k - 1] - m[k - 2];
    bool rising = before > 0 || (before == 0 && k >= 3 && m[k - 2] - m[k - 3] > 0);
    if (!(d < 0 && rising)) continue;
    double level = m[k] > 0 ? std::round(20 * std::log10(m[k] / largest)) : -127;
    if (level < -127) level = -127;
    if (level > 127) level = 127;
    if (level > threshold.GetDB()) peaks[peakCount++] = k - 1;
  }
}
