/*
 * Ties a long operation to the page's life: Activate clears the stop flag and arms a timer, whose
 * event calls Start, while Deactivate and CmCancel raise the flag again. Reports go to the page's
 * own controls by id.
 */
#include "llib/gui/wizard_process_base.h"

#include "llib/gui/alert.h"

LWizardProcessBase::LWizardProcessBase(int status0, int status1, int status2, int progress)
    : statusIds_{status0 != -1 ? status0 : 23602, status1 != -1 ? status1 : 23603, status2 != -1 ? status2 : 23604},
      progressId_(progress != -1 ? progress : 23605) {}

void LWizardProcessBase::InitDialog() {
  for (int id : statusIds_) {
    SetStaticText(id, "");
    EnableControl(id, false);
  }
}

void LWizardProcessBase::Activate() {
  stop_ = false;
  TimerInit(*this);
  // A zero delay still goes through the event loop, so Start runs after Activate has returned and
  // not inside ShowCurrentPage.
  TimerSet(kStartTimer, 0);
}

void LWizardProcessBase::Deactivate() {
  stop_ = true;
  TimerReset(kStartTimer);  // a page left before it showed starts nothing
}

bool LWizardProcessBase::CmCancel() {
  // Cancel is accepted at once; the operation learns of it at its next stop test or wait.
  stop_ = true;
  return true;
}

void LWizardProcessBase::DestroyDialog() { TimerDestroy(*this); }

void LWizardProcessBase::EvTimer(int id) {
  if (id == kStartTimer)
    Start();
}

void LWizardProcessBase::SetError(const char* text) { LAlert::DisplayOkError(GetWindowRef(), text, ""); }

void LWizardProcessBase::SetStatus(const char* text, int line) {
  int id = GetStatusId(line);
  if (id != -1)
    ShowStatus(*this, id, text);
}

void LWizardProcessBase::SetProgress(double fraction) { ShowProgress(*this, progressId_, fraction); }

void LWizardProcessBase::SetProgressIndeterminateOn() { ShowIndeterminate(*this, progressId_, true); }

void LWizardProcessBase::SetProgressIndeterminateOff() { ShowIndeterminate(*this, progressId_, false); }
