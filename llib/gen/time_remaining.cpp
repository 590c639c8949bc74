#include "llib/gen/time_remaining.h"

#include <cmath>
#include <cstdio>

void LTimeRemaining::Restart(int64_t nowSeconds) {
  start_ = nowSeconds;
  lastEstimate_ = kNoEstimate;
}

int LTimeRemaining::Percent(double fraction) {
  return std::isfinite(fraction) && fraction > 0 ? static_cast<int>(std::fmin(fraction, 1.0) * 100)
                                                 : 0;
}

void LTimeRemaining::Track(double fraction, int64_t nowSeconds) {
  if (Percent(fraction) == 0) start_ = nowSeconds;
}

int LTimeRemaining::Estimate(double fraction, int64_t nowSeconds) {
  const int64_t elapsed = nowSeconds - start_;
  if (Percent(fraction) == 0 || elapsed <= 0) return -1;
  const double remaining = (1 / std::fmin(fraction, 1.0) - 1) * static_cast<double>(elapsed);
  const int seconds = remaining < kNoEstimate ? static_cast<int>(remaining) : kNoEstimate;
  if (seconds > lastEstimate_ && seconds < lastEstimate_ + 10) return lastEstimate_;
  if (seconds != 0) lastEstimate_ = seconds;
  return seconds;
}

void LTimeRemaining::FormatText(char* text, size_t size, int percent, int seconds) {
  snprintf(text, size, "%d%% Complete, Estimated Time Remaining: %.2d:%.2d:%.2d", percent,
           seconds / 3600, (seconds / 60) % 60, seconds % 60);
}
