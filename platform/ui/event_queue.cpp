#include "platform/ui/event_queue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>

#include <algorithm>
#include <vector>

#include "platform/main_queue/main_queue.h"
#include "platform/ui/event_target.h"

namespace platform::ui {
namespace {

using main_queue::MainThreadJob;

// The receive step now running on the main thread, innermost first, and whether an event
// of the kind it watches ran in it.
struct KindWatch {
  uint32_t kind;
  bool seen;
  KindWatch* outer;
};
KindWatch* gKindWatch = nullptr;

class PostedEvent : public MainThreadJob {
public:
  PostedEvent(const Event& event, EventTarget* target) : event_(event), target_(target) {}

  void Run() override {
    if (gKindWatch != nullptr && event_.GetKind() == gKindWatch->kind)
      gKindWatch->seen = true;
    EventTarget* target = target_ != nullptr ? target_ : &ApplicationEventTarget();
    if (EventTarget::IsLive(target))
      target->Send(event_);
  }
  bool Matches(uint32_t eventClass, uint32_t kind) const {
    return event_.GetClass() == eventClass && event_.GetKind() == kind;
  }
  const Event& GetEvent() const { return event_; }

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
  return main_queue::PostToMainThread(receiver, std::make_unique<PostedEvent>(event, target));
}

int CountPendingEvents(uint32_t eventClass, uint32_t kind) {
  return main_queue::CountMainQueueIf(
      [&](const MainThreadJob& job) { return IsPendingEvent(job, eventClass, kind); });
}

int RemovePendingEvents(uint32_t eventClass, uint32_t kind) {
  return main_queue::FlushMainQueueIf(
      [&](const MainThreadJob& job) { return IsPendingEvent(job, eventClass, kind); });
}

bool DispatchPendingEvents() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || !main_queue::IsMainThread())
    return false;
  DeliveryCounter counter;
  app->installEventFilter(&counter);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  app->removeEventFilter(&counter);
  return counter.count > 0;
}

bool DispatchFirstPendingEvent(const std::function<bool(uint32_t eventClass, uint32_t kind)>& match) {
  return main_queue::RunFirstQueuedIf([&](const MainThreadJob& job) {
    auto* posted = dynamic_cast<const PostedEvent*>(&job);
    return posted != nullptr && match(posted->GetEvent().GetClass(), posted->GetEvent().GetKind());
  });
}

struct ReadableWakeUp::Native {
  std::vector<int> descriptors;
  std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
};

ReadableWakeUp::ReadableWakeUp(const int* descriptors, int count) : native_(std::make_unique<Native>()) {
  bool loop = QCoreApplication::instance() != nullptr && main_queue::IsMainThread();
  for (int i = 0; i < count; ++i) {
    if (descriptors[i] < 0)
      continue;
    native_->descriptors.push_back(descriptors[i]);
    if (!loop)
      continue;
    auto notifier = std::make_unique<QSocketNotifier>(descriptors[i], QSocketNotifier::Read);
    QSocketNotifier* raw = notifier.get();
    // A readable descriptor stays readable: one wake-up per step, or the loop would spin.
    QObject::connect(raw, &QSocketNotifier::activated, raw, [raw] { raw->setEnabled(false); });
    native_->notifiers.push_back(std::move(notifier));
  }
}

ReadableWakeUp::~ReadableWakeUp() = default;

bool ReceiveAndDispatchEvents(int timeoutMs, ReadableWakeUp* wake, uint32_t watchedKind) {
  timeoutMs = std::max(0, timeoutMs);
  if (QCoreApplication::instance() == nullptr || !main_queue::IsMainThread()) {
    std::vector<pollfd> fds;
    if (wake != nullptr) {
      for (int fd : wake->GetNative().descriptors)
        fds.push_back({fd, POLLIN, 0});
    }
    poll(fds.data(), fds.size(), timeoutMs);
    return false;
  }
  if (wake != nullptr) {
    for (auto& notifier : wake->GetNative().notifiers)
      notifier->setEnabled(true);
  }
  KindWatch watch{watchedKind, false, gKindWatch};
  gKindWatch = &watch;
  QTimer timer;  // the end of the step is work that comes too
  timer.setSingleShot(true);
  timer.start(timeoutMs);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  gKindWatch = watch.outer;
  return watch.seen;
}

}  // namespace platform::ui
