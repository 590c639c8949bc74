#include "llib/gui/progress_dialog_with_eta.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "llib/gen/date_time.h"
#include "llib/gen/tick_count.h"

LProgressDialogWithETA::LProgressDialogWithETA(const char* caption, const char* question)
    : LProgressDialogConfirmCancel(caption, question) {
  start_ = LDateTime::Now().GetSeconds();
}

uint32_t LProgressDialogWithETA::TickCountMS() { return LGetTickCountMS(); }

int64_t LProgressDialogWithETA::NowSeconds() { return static_cast<int64_t>(LDateTime::Now().GetSeconds()); }

void LProgressDialogWithETA::Restart() {
  start_ = NowSeconds();
  skipped_ = 0;
  lastEstimate_ = kNoEstimate;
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
  if (static_cast<uint32_t>(tick - lastTick_) <= 99)
    return;
  lastTick_ = tick;
  int percent = static_cast<int>(fraction * 100);
  if (percent == 0)
    start_ = NowSeconds();
  int64_t elapsed = NowSeconds() - start_;
  if (skipped_ > threshold_ && percent > 0 && elapsed > 0) {
    int remaining = static_cast<int>((1 / fraction - 1) * static_cast<double>(elapsed));
    int shown = remaining;
    if (remaining > lastEstimate_ && remaining < lastEstimate_ + 10)
      shown = lastEstimate_;
    else if (remaining != 0)
      lastEstimate_ = remaining;
    char text[260];
    snprintf(text, sizeof text, "%d%% Complete, Estimated Time Remaining: %.2d:%.2d:%.2d", percent, shown / 3600,
             (shown / 60) % 60, shown % 60);
    SetStaticText(kTimeLineId, text);
    RedrawControl(kTimeLineId);
    skipped_ = 0;
    LProgressDialog::SetProgress(fraction);
  } else {
    ++skipped_;
  }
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
