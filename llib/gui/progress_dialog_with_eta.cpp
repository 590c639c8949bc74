/*
 * Thins out the reports of a long operation before they reach the window. SetProgress drops
 * repeated and too frequent values, feeds the others to estimate_, and redraws the bar and time
 * line only after enough have been held back. Open resets this state between making the window and
 * running MainFunction.
 */
#include "llib/gui/progress_dialog_with_eta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "llib/gen/date_time.h"
#include "llib/gen/tick_count.h"
#include "llib/gen/time_remaining.h"

LProgressDialogWithETA::LProgressDialogWithETA(const char* caption, const char* question)
    : LProgressDialogConfirmCancel(caption, question) {
  estimate_.Restart(LDateTime::Now().GetSeconds());
}

uint32_t LProgressDialogWithETA::TickCountMS() { return LGetTickCountMS(); }

int64_t LProgressDialogWithETA::NowSeconds() { return static_cast<int64_t>(LDateTime::Now().GetSeconds()); }

void LProgressDialogWithETA::Restart() {
  estimate_.Restart(NowSeconds());
  skipped_ = 0;
  lastProgress_ = 0;
  lastTick_ = 0;
}

bool LProgressDialogWithETA::Open(WindowRef parent) {
  if (!_Open(parent, true))
    return false;
  Restart();
  return RunModally();
}

void LProgressDialogWithETA::SetProgress(double fraction) {
  // A report out of range must not reach the integer arithmetic below.
  if (!std::isfinite(fraction))
    return;
  fraction = std::clamp(fraction, 0.0, 1.0);
  if (fraction == lastProgress_)
    return;
  uint32_t tick = TickCountMS();
  // Unsigned, so it survives the counter's wrap: from 4294967246 to 50 gives 100, which is
  // accepted.
  if (static_cast<uint32_t>(tick - lastTick_) <= 99)
    return;
  lastTick_ = tick;
  estimate_.Track(fraction, NowSeconds());
  // Five accepted reports bring skipped_ to 5, so the sixth is shown. Without an estimate the
  // count keeps growing and the next report tries again.
  const int shown = skipped_ > threshold_ ? estimate_.Estimate(fraction, NowSeconds()) : -1;
  if (shown >= 0) {
    char text[260];
    LTimeRemaining::FormatText(text, sizeof text, LTimeRemaining::Percent(fraction), shown);
    SetStaticText(kTimeLineId, text);
    RedrawControl(kTimeLineId);
    skipped_ = 0;
    LProgressDialog::SetProgress(fraction);
  } else {
    ++skipped_;
  }
  // Set for accepted reports only; a value dropped for its timing is not taken for a repeat later.
  lastProgress_ = fraction;
}

void LProgressDialogWithETA::SetProgressIndeterminateOn() {
  ShowControl(kTimeLineId, false);
  LProgressDialog::SetProgressIndeterminateOn();
}

void LProgressDialogWithETA::SetProgressIndeterminateOff() {
  ShowControl(kTimeLineId, true);
  LProgressDialog::SetProgressIndeterminateOff();
}
