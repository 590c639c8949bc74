// LProcessEventsHandler: the waits of code on the main thread that must keep the program
// alive while it waits (a progress dialog whose operation waits for a worker, an alert that
// waits to be dismissed): for time, an event object or a group of them, receiving and
// dispatching the window events in steps of at most 33 ms, and ending early when the owner
// asks to stop. An event object that becomes set ends the step at once.
// Results are those of the waits of LProcessInterface: 0 signalled, 1 stop, 2 time-out.
#pragma once

#include "llib/gen/process_interface.h"

class LSignalObjectRef;
class LSignalObjectGroup;

class LProcessEventsHandler {
public:
  // The longest receive step.
  static constexpr unsigned kStepMs = 33;

  // The parent is asked too whether to stop; it is not owned and may be null.
  explicit LProcessEventsHandler(LProcessInterface* parent = nullptr) : parent_(parent) {}
  virtual ~LProcessEventsHandler() = default;

  virtual bool IsProcessEventHandlerToStop() const = 0;
  // Its own answer, or the parent's.
  bool IsToStop();

  // Never 0: 2 when the time is up (at once for 0), 1 on a stop request or when an event of
  // kind 3 was dispatched; 0xFFFFFFFF waits until a stop request.
  int ProcessWaitAndProcessEvents(unsigned ms);
  int ProcessWaitForeverAndProcessEvents();
  // The time-out is tested first, then the object, then the stop request.
  int ProcessWaitSignalAndProcessEvents(const LSignalObjectRef& object, unsigned ms);
  int ProcessWaitSignalForeverAndProcessEvents(const LSignalObjectRef& object);
  // Any member set counts; a group without members waits for the time or the stop.
  int ProcessWaitSignalObjectGroupAndProcessEvents(LSignalObjectGroup& group, unsigned ms);
  // Dispatches what waits in the main queue now, without waiting.
  static void ClearEventQueue();

protected:
  LProcessInterface* parent_;

private:
  int WaitSignaled(const LSignalObjectRef* object, LSignalObjectGroup* group, unsigned ms, bool timed);
};

class LProcessEventsHandlerNeverStop : public LProcessEventsHandler {
public:
  bool IsProcessEventHandlerToStop() const override { return false; }
};

// Waits without a time limit for the object while dispatching events; nothing stops it. 0
// once the object is set.
int ProcessWaitSignalObjectAndProcessEvents(const LSignalObjectRef& object);

// Dispatches, without waiting, the library's own waiting events (repaint and scroll
// requests of painted controls, inter-window messages), the ones waiting when called;
// true when any was.
bool LProcessClearLLibEvents();
