#include "llib/gui/wizard_process_base.h"

#include "llib/gui/alert.h"
#include "llib/gui/control_text.h"
#include "llib/gui/text_cut.h"

LWizardProcessBase::LWizardProcessBase(int status0, int status1, int status2, int progress)
    : LProcessEventsHandler(static_cast<LProcessInterface*>(this)),
      statusIds_{status0 != -1 ? status0 : 23602, status1 != -1 ? status1 : 23603, status2 != -1 ? status2 : 23604},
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
  TimerSet(kStartTimer, 0);
}

void LWizardProcessBase::Deactivate() {
  stop_ = true;
  TimerReset(kStartTimer);  // a page left before it showed starts nothing
}

bool LWizardProcessBase::CmCancel() {
  stop_ = true;
  return true;
}

void LWizardProcessBase::DestroyDialog() { TimerDestroy(*this); }

void LWizardProcessBase::EvTimer(int id) {
  if (id == kStartTimer)
    Start();
}

bool LWizardProcessBase::IsToStop() {
  LProcessEventsHandler::ClearEventQueue();
  return stop_;
}

int LWizardProcessBase::ProcessWait(unsigned ms) { return ProcessWaitAndProcessEvents(ms); }

int LWizardProcessBase::ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) {
  return ProcessWaitSignalAndProcessEvents(object, ms);
}

int LWizardProcessBase::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) {
  return ProcessWaitSignalObjectGroupAndProcessEvents(group, ms);
}

void LWizardProcessBase::SetError(const char* text) { LAlert::DisplayOkError(GetWindowRef(), text, ""); }

void LWizardProcessBase::SetStatus(const char* text, int line) {
  int id = GetStatusId(line);
  if (id == -1)
    return;
  char cut[260];
  LCopyTextCut(cut, sizeof cut, LValidUTF8Prefix(text));
  SetStaticText(id, cut);
  EnableControl(id, true);
  LProcessEventsHandler::ClearEventQueue();
}

void LWizardProcessBase::SetProgress(double fraction) {
  PBSetProgress(progressId_, fraction);
  LProcessEventsHandler::ClearEventQueue();
}

void LWizardProcessBase::SetProgressIndeterminateOn() {
  PBSetProgressIndeterminateOn(progressId_);
  LProcessEventsHandler::ClearEventQueue();
}

void LWizardProcessBase::SetProgressIndeterminateOff() {
  PBSetProgressIndeterminateOff(progressId_);
  LProcessEventsHandler::ClearEventQueue();
}
