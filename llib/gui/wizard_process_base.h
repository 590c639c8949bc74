// LWizardProcessBase: a wizard page that runs a long operation on the main thread once it is
// on screen, and is itself the operation's progress interface: three status lines and a
// progress bar of the page show the reports, and every report, stop test and wait handles
// the pending user events so the wizard stays live. Cancel, Back and leaving the page ask
// the operation to stop.
#pragma once

#include "llib/gui/process_interface_events.h"
#include "llib/gui/timer_handler.h"
#include "llib/gui/wizard.h"

class LWizardProcessBase : public LWizardPage, public LProcessInterfaceEvents, public LTimerHandler {
public:
  static constexpr int kStartTimer = 100;

  // -1 picks the ids 23602, 23603 and 23604 (status lines) and 23605 (progress bar).
  LWizardProcessBase(int status0 = -1, int status1 = -1, int status2 = -1, int progress = -1);
  ~LWizardProcessBase() override = default;

  // The page's operation, run from the main loop once the page shows.
  virtual void Start() = 0;

  void InitDialog() override;
  void Activate() override;
  void Deactivate() override;
  bool CmCancel() override;
  void DestroyDialog() override;
  void EvTimer(int id) override;

  void SetError(const char* text) override;
  // Lines 0 to 2; others are ignored.
  void SetStatus(const char* text, int line) override;
  void SetProgress(double fraction) override;
  void SetProgressIndeterminateOn() override;
  void SetProgressIndeterminateOff() override;

  int GetStatusId(int line) const { return line >= 0 && line < 3 ? statusIds_[line] : -1; }
  int GetProgressId() const { return progressId_; }

private:
  int statusIds_[3];
  int progressId_;
};
