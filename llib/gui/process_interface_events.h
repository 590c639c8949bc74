// LProcessInterfaceEvents: the progress interface of a window that runs a long operation on
// the main thread (a progress dialog, a wizard page): a stop flag that Cancel sets, and
// stop tests and waits that dispatch the pending window events, so the window and the rest
// of the program stay live. The window shows the reports in its own controls, through the
// helpers here, which dispatch the pending events after each change.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/gui/process_events_handler.h"

class LWindow;

class LProcessInterfaceEvents : public LProcessInterface, public LProcessEventsHandler {
public:
  // Dispatches the pending events, then answers the stop flag.
  bool IsToStop() override;
  // 1 on a stop request (or an event of kind 3), 2 when the time is up; never 0.
  int ProcessWait(unsigned ms) override;
  // The time first, then the object, then the stop request.
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override;
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override;
  bool IsProcessEventHandlerToStop() const override { return stop_; }

protected:
  LProcessInterfaceEvents() : LProcessEventsHandler(this) {}
  ~LProcessInterfaceEvents() override = default;

  // A status line (cut to 259 bytes) shown and enabled; the bar's progress or its barber
  // pole; then the pending events.
  static void ShowStatus(LWindow& window, int id, const char* text);
  static void ShowProgress(LWindow& window, int barId, double fraction);
  static void ShowIndeterminate(LWindow& window, int barId, bool on);

  bool stop_ = false;
};
