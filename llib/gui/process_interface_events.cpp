/*
 * Implements the progress interface on top of the event-dispatching waits, and follows each change
 * to a control with a run of the pending events, so that the window can react before the operation
 * goes on.
 */
#include "llib/gui/process_interface_events.h"

#include "llib/gui/control_text.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"

bool LProcessInterfaceEvents::IsToStop() {
  // Comes before the flag is read, so a Cancel still waiting in the queue counts in this very
  // answer.
  ClearEventQueue();
  return stop_;
}

int LProcessInterfaceEvents::ProcessWait(unsigned ms) { return ProcessWaitAndProcessEvents(ms); }

int LProcessInterfaceEvents::ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) {
  return ProcessWaitSignalAndProcessEvents(object, ms);
}

int LProcessInterfaceEvents::ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) {
  return ProcessWaitSignalObjectGroupAndProcessEvents(group, ms);
}

void LProcessInterfaceEvents::ShowStatus(LWindow& window, int id, const char* text) {
  // Room for 259 bytes and the terminator; longer text is cut.
  char cut[260];
  LCopyTextCut(cut, sizeof cut, LValidUTF8Prefix(text));
  window.SetStaticText(id, cut);
  window.EnableControl(id, true);
  ClearEventQueue();
}

void LProcessInterfaceEvents::ShowProgress(LWindow& window, int barId, double fraction) {
  window.PBSetProgress(barId, fraction);
  ClearEventQueue();
}

void LProcessInterfaceEvents::ShowIndeterminate(LWindow& window, int barId, bool on) {
  if (on)
    window.PBSetProgressIndeterminateOn(barId);
  else
    window.PBSetProgressIndeterminateOff(barId);
  ClearEventQueue();
}
