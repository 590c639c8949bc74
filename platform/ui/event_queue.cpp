#include "platform/ui/event_queue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>

#include "platform/ui/event_target.h"
#include "platform/ui/main_queue.h"

namespace platform::ui {
namespace {

class PostedEvent : public MainThreadJob {
public:
  PostedEvent(const Event& event, EventTarget* target) : event_(event), target_(target) {}

  void Run() override {
    EventTarget* target = target_ != nullptr ? target_ : &ApplicationEventTarget();
    if (EventTarget::IsLive(target))
      target->Send(event_);
  }
  bool Matches(uint32_t eventClass, uint32_t kind) const {
    return event_.GetClass() == eventClass && event_.GetKind() == kind;
  }

private:
  Event event_;
  EventTarget* target_;
};

bool IsPendingEvent(const MainThreadJob& job, uint32_t eventClass, uint32_t kind) {
  auto* posted = dynamic_cast<const PostedEvent*>(&job);
  return posted != nullptr && posted->Matches(eventClass, kind);
}

// Sees every event the application delivers while it is installed.
class DeliveryCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent*) override {
    ++count;
    return false;
  }
  int count = 0;
};

// Tags the events posted to the application; the application's target itself is made on
// the main thread, never by a poster.
const char kApplicationReceiver = 0;

}  // namespace

bool PostEvent(const Event& event, EventTarget* target) {
  // The receiver tag is the target, so a target's destruction takes its events back.
  const void* receiver = target != nullptr ? static_cast<const void*>(target) : &kApplicationReceiver;
  return PostToMainThread(receiver, std::make_unique<PostedEvent>(event, target));
}

int CountPendingEvents(uint32_t eventClass, uint32_t kind) {
  return CountMainQueueIf([&](const MainThreadJob& job) { return IsPendingEvent(job, eventClass, kind); });
}

int RemovePendingEvents(uint32_t eventClass, uint32_t kind) {
  return FlushMainQueueIf([&](const MainThreadJob& job) { return IsPendingEvent(job, eventClass, kind); });
}

bool DispatchPendingEvents() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || !IsMainThread())
    return false;
  DeliveryCounter counter;
  app->installEventFilter(&counter);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  app->removeEventFilter(&counter);
  return counter.count > 0;
}

}  // namespace platform::ui
