// Event targets: the application, each window and each view. Handlers are installed on a
// target for a list of event (class, kind) pairs; an event sent to a target meets its
// handlers newest first, and one that answers "not handled" passes it to the next handler,
// then to the next target up (view, its superview ... its window, the application).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/event.h"

namespace platform::ui {

enum class EventStatus { kHandled, kNotHandled };

struct EventTypeSpec {
  uint32_t eventClass;
  uint32_t kind;
  bool operator==(const EventTypeSpec&) const = default;
};

using EventHandlerFunction = std::function<EventStatus(Event&)>;
// Names one installed handler; 0 names none.
using EventHandlerRef = uint64_t;

enum class SendOption { kPropagate, kDontPropagate };

class EventTarget {
public:
  EventTarget(const EventTarget&) = delete;
  EventTarget& operator=(const EventTarget&) = delete;
  // Drops the target's handlers and its events still waiting in the main queue.
  virtual ~EventTarget();

  EventHandlerRef InstallHandler(std::vector<EventTypeSpec> types, EventHandlerFunction function);
  // False when the handler is gone.
  static bool AddEventTypes(EventHandlerRef handler, const std::vector<EventTypeSpec>& types);
  static void RemoveHandler(EventHandlerRef handler);
  static bool IsHandlerInstalled(EventHandlerRef handler);

  // Handlers may remove themselves, others, or dispose of the target while it runs.
  EventStatus Send(Event& event, SendOption option = SendOption::kPropagate);

  // True while the target exists (an address taken before it was destroyed answers false).
  static bool IsLive(const EventTarget* target);

protected:
  EventTarget();
  // Where an event that no handler here took goes on to; null: nowhere.
  virtual EventTarget* PropagationParent() const = 0;

private:
  struct Handler;
  std::vector<std::shared_ptr<Handler>> handlers_;  // oldest first
};

// The application's target: the last stop of every event.
EventTarget& ApplicationEventTarget();

}  // namespace platform::ui
