// The main event queue: events posted from any thread wait among the main loop's other work
// and are then sent to their target (the application's when none is named) on the main
// thread; waiting events can be counted and removed by class and kind, and what is waiting
// can be dispatched at once without waiting for more, or after one wait for work to come
// that descriptors becoming readable cut short.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/event.h"

namespace platform::ui {

class EventTarget;

// Any thread: queues a copy of event after everything posted before it. A target that is
// gone by the time the event comes up drops it. False when the main queue is closed.
bool PostEvent(const Event& event, EventTarget* target = nullptr);

// Main thread: waiting events of this class and kind, whatever their target.
int CountPendingEvents(uint32_t eventClass, uint32_t kind);
int RemovePendingEvents(uint32_t eventClass, uint32_t kind);

// Main thread: dispatches the events and posted work that are waiting now, without waiting
// for more. True when anything was dispatched.
bool DispatchPendingEvents();

// Main thread: dispatches the earliest waiting event posted with PostEvent that match
// accepts (by class and kind); false when none waits. Other events stay queued.
bool DispatchFirstPendingEvent(const std::function<bool(uint32_t eventClass, uint32_t kind)>& match);

// While it lives, any of the descriptors becoming readable ends the receive step that is
// waiting (ReceiveAndDispatchEvents). Negative descriptors are left out. Main thread.
class ReadableWakeUp {
public:
  struct Native;
  ReadableWakeUp(const int* descriptors, int count);
  ~ReadableWakeUp();
  ReadableWakeUp(const ReadableWakeUp&) = delete;
  ReadableWakeUp& operator=(const ReadableWakeUp&) = delete;
  Native& GetNative() const { return *native_; }

private:
  std::unique_ptr<Native> native_;
};

inline constexpr uint32_t kNoWatchedKind = 0xFFFFFFFFu;

// Main thread: one receive step of a wait that keeps the program alive. Waits at most
// timeoutMs for work to come (input, a posted event or job, a timer, a descriptor of wake
// becoming readable), then dispatches what waits. True when an event posted with PostEvent
// of the watched kind ran in this step (not in a step of a wait nested in it). Without an
// application object, or off the main thread, it only waits for the descriptors.
bool ReceiveAndDispatchEvents(int timeoutMs, ReadableWakeUp* wake, uint32_t watchedKind = kNoWatchedKind);

}  // namespace platform::ui
