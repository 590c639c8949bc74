// LTimeRemaining: how long a piece of work still needs, from the fraction done and the
// seconds since it began: (1/p - 1) x elapsed. The clock starts again while the work is
// below 1 %, and an estimate does not creep upwards by less than 10 seconds. The progress
// windows and the status bar's export progress show it in the same words.
#pragma once

#include <cstddef>
#include <cstdint>

class LTimeRemaining {
public:
  static constexpr int kNoEstimate = 10000000;

  void Restart(int64_t nowSeconds);
  // The clock starts again while the fraction (0 to 1) is below 1 %.
  void Track(double fraction, int64_t nowSeconds);
  // Seconds still needed, after Track; -1 while below 1 % or before a second has passed.
  int Estimate(double fraction, int64_t nowSeconds);

  // "42% Complete, Estimated Time Remaining: 00:01:05"; hours take as many digits as they need.
  static void FormatText(char* text, size_t size, int percent, int seconds);
  // The whole per cent of a fraction, truncated; 0 for one out of range.
  static int Percent(double fraction);

private:
  int64_t start_ = 0;
  int lastEstimate_ = kNoEstimate;
};
