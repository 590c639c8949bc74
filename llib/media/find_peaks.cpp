#include "llib/media/find_peaks.h"

#include <cmath>

void FindPeaks(LArray<double>& m, int count, LArray<int>& peaks, int& peakCount, LdB<signed char> threshold) {
  peakCount = 0;
  double largest = 0;
  for (int k = 0; k < count; ++k)
    if (m[k] > largest) largest = m[k];
  // Silence has no level to compare with.
  if (!(largest > 0)) return;
  // round(20 log10(m / M)), clamped to -127..127, is above t exactly when m / M exceeds
  // 10^((t + 0.5) / 20): no logarithm per bin.
  const int t = threshold.GetDB();
  const double floor = t >= 0 ? HUGE_VAL : t < -127 ? -1 : largest * std::pow(10.0, (t + 0.5) / 20);
  for (int k = 2; k < count; ++k) {
    double d = m[k] - m[k - 1], before = m[k - 1] - m[k - 2];
    bool rising = before > 0 || (before == 0 && k >= 3 && m[k - 2] - m[k - 3] > 0);
    if (d < 0 && rising && m[k] > floor) peaks[peakCount++] = k - 1;
  }
}
