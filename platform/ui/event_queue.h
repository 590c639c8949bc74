// The main event queue: events posted from any thread wait among the main loop's other work
// and are then sent to their target (the application's when none is named) on the main
// thread; waiting events can be counted and removed by class and kind, and what is waiting
// can be dispatched at once without waiting for more.
#pragma once

#include <cstdint>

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

}  // namespace platform::ui
