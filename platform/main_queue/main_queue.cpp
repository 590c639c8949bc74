/*
 * Carries jobs to the main thread inside Qt events, while a registry decides whether each one
 * still runs. Posting registers an event and hands it to Qt under one lock. Delivery, a flush or a
 * direct run then erases the event from the queued set and takes its job, so whichever comes first
 * has it. Jobs run and are destroyed outside the lock, because they may call back into the queue.
 * Posts are accepted between OpenMainQueue and CloseMainQueue.
 */
#include "platform/main_queue/main_queue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::main_queue {
namespace {

class JobEvent;

// Every queued job is registered here until it runs or is taken back; the event that
// carries it only finds it through the registry, so a flushed event arrives empty.
struct Registry {
  // Guards the fields below and also the job_ inside each queued event.
  std::mutex mutex;
  std::condition_variable jobDone;
  std::unordered_set<JobEvent*> queued;
  std::unordered_map<const void*, int> running;  // receiver -> jobs running now (nesting)
  QObject* target = nullptr;                     // lives on the main thread while open
  // The queued set has no order of its own; this number gives the posting order.
  uint64_t nextSequence = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

QEvent::Type JobEventType() {
  // Registered once and kept, since each call to registerEventType hands out a new number.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

class JobEvent : public QEvent {
public:
  JobEvent(const void* receiver, std::unique_ptr<MainThreadJob> job, uint64_t sequence)
      : QEvent(JobEventType()), receiver_(receiver), sequence_(sequence), job_(std::move(job)) {}

  // Qt deletes events it never delivered (application gone): the job goes unrun.
  ~JobEvent() override {
    // Declared outside the locked block, so the job is destroyed after the mutex is free and its
    // destructor may use the queue.
    std::unique_ptr<MainThreadJob> unrun;
    {
      std::lock_guard<std::mutex> hold(TheRegistry().mutex);
      if (TheRegistry().queued.erase(this) != 0)
        unrun = std::move(job_);
    }
  }

  const void* receiver_;
  uint64_t sequence_;
  std::unique_ptr<MainThreadJob> job_;
};

// The caller must already have raised running[receiver] under the lock; this takes one off again.
void RunJob(Registry& registry, const void* receiver, std::unique_ptr<MainThreadJob> job) {
  job->Run();
  // Destroyed before the count drops, so a flush waiting on another thread returns only when the
  // job's captured state is gone too.
  job.reset();
  {
    std::lock_guard<std::mutex> hold(registry.mutex);
    auto it = registry.running.find(receiver);
    // The entry goes at zero because the waiting flush tests for its absence, not for a count.
    if (--it->second == 0)
      registry.running.erase(it);
  }
  registry.jobDone.notify_all();
}

class JobTarget : public QObject {
public:
  bool event(QEvent* e) override {
    Registry& registry = TheRegistry();
    std::unique_ptr<MainThreadJob> job;
    const void* receiver = nullptr;
    bool isJob;
    {
      // Locked before the event is read: the poster filled it in under the same lock.
      std::lock_guard<std::mutex> hold(registry.mutex);
      isJob = e->type() == JobEventType();
      auto* jobEvent = static_cast<JobEvent*>(e);
      if (isJob && registry.queued.erase(jobEvent) != 0) {
        job = std::move(jobEvent->job_);
        receiver = jobEvent->receiver_;
        // Raised under the same lock that unqueued the job, so a flush finds it either queued or
        // running, never in between.
        ++registry.running[receiver];
      }
    }
    if (!isJob)
      return QObject::event(e);
    if (job)  // else taken back
      RunJob(registry, receiver, std::move(job));
    return true;
  }
};

// Takes every queued job of receiver (of all receivers when `all`) out of its event, in
// posting order.
std::vector<std::unique_ptr<MainThreadJob>> TakeQueued(Registry& registry, const void* receiver, bool all) {
  // The caller holds the registry's mutex. The emptied events stay in Qt's queue, and event()
  // ignores them when they arrive.
  std::vector<JobEvent*> events;
  for (auto it = registry.queued.begin(); it != registry.queued.end();) {
    if (all || (*it)->receiver_ == receiver) {
      events.push_back(*it);
      it = registry.queued.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(events.begin(), events.end(),
            [](const JobEvent* a, const JobEvent* b) { return a->sequence_ < b->sequence_; });
  std::vector<std::unique_ptr<MainThreadJob>> taken;
  for (JobEvent* event : events)
    taken.push_back(std::move(event->job_));
  return taken;
}

class FunctionJob : public MainThreadJob {
public:
  explicit FunctionJob(std::function<void()> function) : function_(std::move(function)) {}
  void Run() override { function_(); }

private:
  std::function<void()> function_;
};

}  // namespace

bool OpenMainQueue() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread())
    return false;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> hold(registry.mutex);
  // A second call keeps the target there is. A QObject belongs to the thread that creates it,
  // hence the thread check above.
  if (registry.target == nullptr)
    registry.target = new JobTarget;
  return true;
}

void CloseMainQueue() {
  Registry& registry = TheRegistry();
  QObject* target;
  std::vector<std::unique_ptr<MainThreadJob>> unrun;
  {
    std::lock_guard<std::mutex> hold(registry.mutex);
    // Clearing the target under the lock turns later posts away. It is deleted after the unlock,
    // since ~JobEvent takes the same mutex.
    target = registry.target;
    registry.target = nullptr;
    unrun = TakeQueued(registry, nullptr, true);
  }
  // Deleting the target also drops its queued events, which are empty by now.
  delete target;
}

bool PostToMainThread(const void* receiver, std::unique_ptr<MainThreadJob> job) {
  Registry& registry = TheRegistry();
  std::unique_lock<std::mutex> hold(registry.mutex);
  if (registry.target == nullptr || QCoreApplication::closingDown())
    return false;
  // Numbered under the lock that also covers postEvent, so sequence numbers and Qt's delivery
  // order agree.
  auto* event = new JobEvent(receiver, std::move(job), registry.nextSequence++);
  registry.queued.insert(event);
  // Posted under the lock, so a concurrent close cannot delete the target in between.
  QCoreApplication::postEvent(registry.target, event);
  return true;
}

bool PostToMainThread(const void* receiver, std::function<void()> job) {
  return PostToMainThread(receiver, std::make_unique<FunctionJob>(std::move(job)));
}

int FlushMainQueue(const void* receiver) {
  Registry& registry = TheRegistry();
  std::vector<std::unique_ptr<MainThreadJob>> unrun;
  {
    std::unique_lock<std::mutex> hold(registry.mutex);
    unrun = TakeQueued(registry, receiver, false);
    // On the main thread a running job is further up this same stack, so waiting for it would
    // never end. Elsewhere the wait frees the mutex, which lets RunJob lower the count.
    if (!IsMainThread())
      registry.jobDone.wait(hold, [&] { return registry.running.count(receiver) == 0; });
  }
  return static_cast<int>(unrun.size());
}

// Unlike FlushMainQueue, this does not wait for jobs already running. The mutex is not recursive,
// so match must not call the queue.
int FlushMainQueueIf(const std::function<bool(const MainThreadJob&)>& match) {
  Registry& registry = TheRegistry();
  std::vector<std::unique_ptr<MainThreadJob>> unrun;
  {
    std::lock_guard<std::mutex> hold(registry.mutex);
    for (auto it = registry.queued.begin(); it != registry.queued.end();) {
      if (match(*(*it)->job_)) {
        unrun.push_back(std::move((*it)->job_));
        it = registry.queued.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Destroyed outside the lock: a job's destructor may post or flush.
  return static_cast<int>(unrun.size());
}

// The count holds for the moment of the lock; other threads may post or flush right after.
int CountMainQueueIf(const std::function<bool(const MainThreadJob&)>& match) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> hold(registry.mutex);
  return static_cast<int>(std::count_if(registry.queued.begin(), registry.queued.end(),
                                        [&](const JobEvent* event) { return match(*event->job_); }));
}

int RunQueuedNow(const void* receiver) {
  if (!IsMainThread())
    return 0;
  Registry& registry = TheRegistry();
  std::vector<std::unique_ptr<MainThreadJob>> jobs;
  {
    std::lock_guard<std::mutex> hold(registry.mutex);
    jobs = TakeQueued(registry, receiver, false);
    // The whole batch counts as running from the start: three jobs add 3 and each takes off 1, so
    // another thread's flush waits for the last. A flush made by the first job no longer finds the
    // others queued.
    if (!jobs.empty())
      registry.running[receiver] += static_cast<int>(jobs.size());
  }
  int count = static_cast<int>(jobs.size());
  for (auto& job : jobs)
    RunJob(registry, receiver, std::move(job));
  return count;
}

bool RunFirstQueuedIf(const std::function<bool(const MainThreadJob&)>& match) {
  if (!IsMainThread())
    return false;
  Registry& registry = TheRegistry();
  std::unique_ptr<MainThreadJob> job;
  const void* receiver = nullptr;
  {
    std::lock_guard<std::mutex> hold(registry.mutex);
    JobEvent* first = nullptr;
    // Keeps the lowest sequence number that match accepts. If 7, 4 and 9 come up in that order and
    // are acceptable, 7 gives way to 4, and 9 is passed over without asking match.
    for (JobEvent* event : registry.queued) {
      if ((first == nullptr || event->sequence_ < first->sequence_) && match(*event->job_))
        first = event;
    }
    if (first == nullptr)
      return false;
    registry.queued.erase(first);
    job = std::move(first->job_);
    receiver = first->receiver_;
    ++registry.running[receiver];
  }
  RunJob(registry, receiver, std::move(job));
  return true;
}

bool IsMainThread() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app != nullptr)
    return QThread::currentThread() == app->thread();
  // On Linux the first thread's id equals the process id.
  return gettid() == getpid();
}

}  // namespace platform::main_queue
