/*
 * Passes an event through a target's handlers and on up the chain of parents until one answers
 * kHandled. One process-wide registry records which targets exist and which target owns each
 * handler ref, so the static calls work from a bare ref or address. Installing, removing and
 * destroying must keep that registry and the targets' own handler lists in step, because Send
 * relies on both while handlers change them under it.
 */
#include "platform/ui/event_target.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/main_queue/main_queue.h"

namespace platform::ui {

// Held by shared_ptr because a running Send shares it with the target's list: a handler that
// removes itself stays alive until its function has returned.
struct EventTarget::Handler {
  EventHandlerRef ref;
  std::vector<EventTypeSpec> types;
  EventHandlerFunction function;
  bool removed = false;

  bool Wants(const Event& event) const {
    return std::find(types.begin(), types.end(), EventTypeSpec{event.GetClass(), event.GetKind()}) != types.end();
  }
};

namespace {

// Main-thread bookkeeping, never destroyed: targets may outlive static destruction order.
struct Registry {
  std::unordered_set<const EventTarget*> live;
  // Has an entry for a ref exactly while the handler is in its owner's handlers_.
  std::unordered_map<EventHandlerRef, EventTarget*> handlerOwners;
  // Counts up from 1 and is not reused, so a stale ref finds nothing and 0 stays free to mean
  // none.
  EventHandlerRef nextRef = 1;
};

Registry& TheRegistry() {
  static Registry& registry = *new Registry;
  return registry;
}

class ApplicationTarget : public EventTarget {
protected:
  EventTarget* PropagationParent() const override { return nullptr; }
};

}  // namespace

EventTarget::EventTarget() { TheRegistry().live.insert(this); }

EventTarget::~EventTarget() {
  Registry& registry = TheRegistry();
  registry.live.erase(this);
  for (auto& handler : handlers_) {
    // A Send further up the stack may still hold this handler in its snapshot; the flag is what it
    // checks.
    handler->removed = true;
    registry.handlerOwners.erase(handler->ref);
  }
  main_queue::FlushMainQueue(this);
}

bool EventTarget::IsLive(const EventTarget* target) { return TheRegistry().live.count(target) != 0; }

EventHandlerRef EventTarget::InstallHandler(std::vector<EventTypeSpec> types, EventHandlerFunction function) {
  Registry& registry = TheRegistry();
  auto handler = std::make_shared<Handler>();
  handler->ref = registry.nextRef++;
  handler->types = std::move(types);
  handler->function = std::move(function);
  handlers_.push_back(handler);
  registry.handlerOwners[handler->ref] = this;
  return handler->ref;
}

bool EventTarget::AddEventTypes(EventHandlerRef ref, const std::vector<EventTypeSpec>& types) {
  auto owner = TheRegistry().handlerOwners.find(ref);
  if (owner == TheRegistry().handlerOwners.end())
    return false;
  for (auto& handler : owner->second->handlers_) {
    if (handler->ref != ref)
      continue;
    // Handlers are shared with running snapshots, so a type added during an event already counts
    // for a handler whose turn is still to come.
    for (const EventTypeSpec& type : types) {
      if (std::find(handler->types.begin(), handler->types.end(), type) == handler->types.end())
        handler->types.push_back(type);
    }
  }
  return true;
}

void EventTarget::RemoveHandler(EventHandlerRef ref) {
  Registry& registry = TheRegistry();
  auto owner = registry.handlerOwners.find(ref);
  if (owner == registry.handlerOwners.end())
    return;
  auto& handlers = owner->second->handlers_;
  for (auto it = handlers.begin(); it != handlers.end(); ++it) {
    if ((*it)->ref == ref) {
      (*it)->removed = true;
      handlers.erase(it);
      break;
    }
  }
  registry.handlerOwners.erase(owner);
}

bool EventTarget::IsHandlerInstalled(EventHandlerRef ref) { return TheRegistry().handlerOwners.count(ref) != 0; }

EventStatus EventTarget::Send(Event& event, SendOption option) {
  EventTarget* target = this;
  while (target != nullptr) {
    // A snapshot: handlers installed while the event runs do not see it, removed ones stop.
    std::vector<std::shared_ptr<Handler>> handlers(target->handlers_.rbegin(), target->handlers_.rend());
    for (const auto& handler : handlers) {
      if (handler->removed || !handler->Wants(event))
        continue;
      if (handler->function(event) == EventStatus::kHandled)
        return EventStatus::kHandled;
      // The handler may have destroyed the target, and asking a dead one for its parent would be
      // invalid. The event ends here, unhandled, without reaching the parents.
      if (!IsLive(target))
        return EventStatus::kNotHandled;
    }
    if (option == SendOption::kDontPropagate)
      break;
    target = target->PropagationParent();
  }
  return EventStatus::kNotHandled;
}

EventTarget& ApplicationEventTarget() {
  static EventTarget& target = *new ApplicationTarget;
  return target;
}

}  // namespace platform::ui
