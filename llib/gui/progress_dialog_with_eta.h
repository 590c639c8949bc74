// LProgressDialogWithETA: the progress window of the long exports and burns. It adds a third
// line with the percentage done and the time still needed, and asks before it cancels. The
// bar and that line move together on every sixth report accepted (reports less than 100 ms
// apart or repeating the last value are passed over), and the estimate does not creep
// upwards by less than 10 seconds. LProcessDialogWithETA<T> runs one data object's Process
// under it; ProcessRunAsDialogWithETA<T> is the entry point.
#pragma once

#include <cstdint>

#include "llib/gen/time_remaining.h"
#include "llib/gui/process_dialog.h"

class LProgressDialogWithETA : public LProgressDialogConfirmCancel {
public:
  static constexpr int kReportThreshold = 4;

  // A null or empty question cancels without asking.
  LProgressDialogWithETA(const char* caption, const char* question);

  // The window with the time line; the estimate starts afresh. False when the window
  // cannot be made, else what MainFunction answered.
  bool Open(WindowRef parent);

  void SetProgress(double fraction) override;
  // Hides the time line; Off shows it again with its last text.
  void SetProgressIndeterminateOn() override;
  void SetProgressIndeterminateOff() override;

protected:
  // The clocks: milliseconds of the tick count, and seconds since 1970.
  virtual uint32_t TickCountMS();
  virtual int64_t NowSeconds();

private:
  void Restart();

  LTimeRemaining estimate_;
  int threshold_ = kReportThreshold;
  int skipped_ = 0;
  double lastProgress_ = 0;
  uint32_t lastTick_ = 0;
};

template <typename T>
class LProcessDialogWithETA : public LProcessDialogRunningData<LProgressDialogWithETA, T> {
public:
  LProcessDialogWithETA(const char* caption, const char* question, T& data)
      : LProcessDialogRunningData<LProgressDialogWithETA, T>(data, caption, question) {}
};

template <typename T>
LProcessResult ProcessRunAsDialogWithETA(WindowRef parent, const char* caption, const char* question, T& data) {
  LProcessDialogWithETA<T> dialog(caption, question, data);
  dialog.Open(parent);
  return dialog.GetResult();
}
