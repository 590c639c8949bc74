/*
 * Waits by repeating short receive steps, so that window events go on being dispatched until the
 * time, a signalled object or a stop request ends the wait. The object and group waits share
 * WaitSignaled, where file descriptors can cut a step short. Each wait loop tests its end
 * conditions before it receives, and the order of those tests decides the answer when several hold
 * at once.
 */
#include "llib/gui/process_events_handler.h"

#include <algorithm>
#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/gen/tick_count.h"
#include "llib/gui/window.h"
#include "llib/unix/signal_object_group.h"
#include "platform/ui/event_queue.h"

namespace ui = platform::ui;

namespace {

// A dispatched event of this kind, of whatever class, ends a timed wait as a stop request.
constexpr uint32_t kStopKind = 3;

// The repaint and scroll requests that painted controls post from other threads.
constexpr uint32_t kLEventPaintUpdate = FourCharCode("PaiU");
constexpr uint32_t kLEventPaintScroll = FourCharCode("PaiS");

// Milliseconds since start; a clock set back or a wrap of the count reads as a very long
// time, which ends any wait.
uint64_t Elapsed(uint32_t start) { return uint64_t(LGetTickCountMS()) - uint64_t(start); }

// The caller must have ruled out elapsed >= ms, or the unsigned subtraction wraps. For ms = 40,
// elapsed 0 gives a step of 33 and elapsed 25 gives 15.
int Step(uint64_t elapsed, unsigned ms) {
  uint64_t left = uint64_t(ms) - elapsed;
  return static_cast<int>(std::min<uint64_t>(left, LProcessEventsHandler::kStepMs));
}

bool IsLibraryEvent(uint32_t eventClass, uint32_t kind) {
  return eventClass == ui::kEventClassCommand &&
         (kind == kLEventPaintUpdate || kind == kLEventPaintScroll || kind == kLEventInterWinMessagePost ||
          kind == kLEventInterWinMessage);
}

}  // namespace

bool LProcessEventsHandler::IsToStop() {
  // The parent is asked only if the own answer is no, and asking can have effects:
  // LProcessInterfaceEvents passes itself as parent, so this call dispatches its pending events
  // before reading its flag.
  return IsProcessEventHandlerToStop() || (parent_ != nullptr && parent_->IsToStop());
}

void LProcessEventsHandler::ClearEventQueue() { LWindow::LProcessClearEventQueue(); }

int LProcessEventsHandler::ProcessWaitAndProcessEvents(unsigned ms) {
  if (ms == kLWaitForever)
    return ProcessWaitForeverAndProcessEvents();
  uint32_t start = LGetTickCountMS();
  for (;;) {
    uint64_t elapsed = Elapsed(start);
    // Tested before the stop request, so a wait of 0 answers time-out and dispatches nothing.
    if (elapsed >= ms)
      return kLWaitTimeout;
    if (IsToStop())
      return kLWaitStopRequested;
    if (ui::ReceiveAndDispatchEvents(Step(elapsed, ms), nullptr, kStopKind))
      return kLWaitStopRequested;
  }
}

int LProcessEventsHandler::ProcessWaitForeverAndProcessEvents() {
  // No stop kind is passed, so an event of kind 3 is dispatched without ending this wait.
  while (!IsToStop())
    ui::ReceiveAndDispatchEvents(kStepMs, nullptr);
  return kLWaitStopRequested;
}

// Uses the group if there is one, otherwise the object, which must then not be null. ms counts
// only when timed is true.
int LProcessEventsHandler::WaitSignaled(const LSignalObjectRef* object, LSignalObjectGroup* group, unsigned ms,
                                        bool timed) {
  LVector<int> descriptors;
  if (group != nullptr) {
    group->GetFileDescriptors(descriptors);
  } else {
    descriptors.SetSizeNoCopy(1);
    descriptors[0] = object->GetFileDescriptor();
  }
  // Built once for the whole wait; descriptors is declared first and so outlives it.
  ui::ReadableWakeUp wake(descriptors.GetData(), static_cast<int>(descriptors.GetSize()));
  uint32_t start = LGetTickCountMS();
  for (;;) {
    uint64_t elapsed = Elapsed(start);
    if (timed && elapsed >= ms)
      return kLWaitTimeout;
    // Comes before the stop test, so a signal that is already there is not lost to a Cancel.
    if (group != nullptr ? group->IsSignaled() : object->IsSignaled())
      return kLWaitSignaled;
    if (IsToStop())
      return kLWaitStopRequested;
    ui::ReceiveAndDispatchEvents(timed ? Step(elapsed, ms) : static_cast<int>(kStepMs), &wake);
  }
}

int LProcessEventsHandler::ProcessWaitSignalAndProcessEvents(const LSignalObjectRef& object, unsigned ms) {
  return WaitSignaled(&object, nullptr, ms, true);
}

int LProcessEventsHandler::ProcessWaitSignalForeverAndProcessEvents(const LSignalObjectRef& object) {
  return WaitSignaled(&object, nullptr, 0, false);
}

int LProcessEventsHandler::ProcessWaitSignalObjectGroupAndProcessEvents(LSignalObjectGroup& group, unsigned ms) {
  return WaitSignaled(nullptr, &group, ms, true);
}

int ProcessWaitSignalObjectAndProcessEvents(const LSignalObjectRef& object) {
  LProcessEventsHandlerNeverStop handler;
  return handler.ProcessWaitSignalForeverAndProcessEvents(object);
}

bool LProcessClearLLibEvents() {
  int waiting = 0;
  for (uint32_t kind : {kLEventPaintUpdate, kLEventPaintScroll, kLEventInterWinMessagePost, kLEventInterWinMessage})
    waiting += ui::CountPendingEvents(ui::kEventClassCommand, kind);
  // Only those waiting now: a handler that posts another would otherwise keep this going.
  bool any = false;
  // Ends early if a handler has itself used up some of the counted events.
  for (int i = 0; i < waiting && ui::DispatchFirstPendingEvent(IsLibraryEvent); ++i)
    any = true;
  return any;
}
