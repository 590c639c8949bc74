/*
 * Runs callbacks on the main thread at their deadlines, with a single Qt timer set for the
 * earliest entry of a multimap sorted by time. Arm files an entry from whichever thread calls it
 * and gets the Qt timer reset on the main thread; when that timer runs out, FireDue takes the due
 * entries out one by one and calls them. The scheduler's mutex guards the map and the entries'
 * flags, and is released before a callback runs, so callbacks may arm, disarm or destroy timers.
 */
#include "platform/ui/main_loop_timer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <map>
#include <mutex>

namespace platform::ui {

using Clock = std::chrono::steady_clock;

// Shared by its MainLoopTimer, by the pending map while armed, and by FireDue during the call, so
// a callback may destroy its own timer and still finish.
struct MainLoopTimer::Entry {
  std::function<void()> fire;
  bool alive = true;
  bool armed = false;
  // Meaningful only while armed is true; the map element it points to is erased whenever armed
  // goes back to false.
  std::multimap<Clock::time_point, std::shared_ptr<Entry>>::iterator position;
};

namespace {

// All timers share one Qt timer on the main thread, set for the earliest deadline.
class Scheduler {
public:
  static Scheduler& Instance() {
    static Scheduler& scheduler = *new Scheduler;
    return scheduler;
  }

  std::mutex mutex;
  std::multimap<Clock::time_point, std::shared_ptr<MainLoopTimer::Entry>> pending;

  // Main thread.
  void Reschedule() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
      return;
    // The QPointer turns null when the application deletes its child timer, and a later
    // application then gets a new one.
    if (!timer_) {
      timer_ = new QTimer(app);
      timer_->setSingleShot(true);
      timer_->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer_, &QTimer::timeout, [this] { FireDue(); });
    }
    std::unique_lock<std::mutex> hold(mutex);
    if (pending.empty()) {
      hold.unlock();
      timer_->stop();
      return;
    }
    // Rounded up: with 9.2 ms left the timer waits 10 ms, where 9 would wake it before anything is
    // due.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(pending.begin()->first - Clock::now());
    hold.unlock();
    timer_->start(static_cast<int>(std::max<long long>(0, wait.count())));
  }

  // Any thread.
  void RescheduleSoon() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
      return;
    if (QThread::currentThread() == app->thread())
      Reschedule();
    else
      QMetaObject::invokeMethod(app, [this] { Reschedule(); }, Qt::QueuedConnection);
  }

private:
  void FireDue() {
    for (;;) {
      std::shared_ptr<MainLoopTimer::Entry> entry;
      {
        std::lock_guard<std::mutex> hold(mutex);
        if (pending.empty() || pending.begin()->first > Clock::now())
          break;
        entry = pending.begin()->second;
        entry->armed = false;
        pending.erase(pending.begin());
      }
      // Armed again before the call: a callback that runs a long operation handling events
      // (a nested loop) must not hold the other timers back.
      Reschedule();
      bool alive;
      {
        std::lock_guard<std::mutex> hold(mutex);
        alive = entry->alive && !entry->armed;  // re-armed meanwhile: it waits for its new time
      }
      if (alive)
        entry->fire();
    }
    Reschedule();
  }

  QPointer<QTimer> timer_;
};

void Unschedule(Scheduler& scheduler, MainLoopTimer::Entry& entry) {
  if (entry.armed) {
    scheduler.pending.erase(entry.position);
    entry.armed = false;
  }
}

}  // namespace

MainLoopTimer::MainLoopTimer(std::function<void()> fire) : entry_(std::make_shared<Entry>()) {
  entry_->fire = std::move(fire);
}

MainLoopTimer::~MainLoopTimer() {
  Scheduler& scheduler = Scheduler::Instance();
  std::lock_guard<std::mutex> hold(scheduler.mutex);
  Unschedule(scheduler, *entry_);
  entry_->alive = false;
}

bool MainLoopTimer::Arm(unsigned milliseconds) {
  if (QCoreApplication::instance() == nullptr)
    return false;
  Scheduler& scheduler = Scheduler::Instance();
  {
    std::lock_guard<std::mutex> hold(scheduler.mutex);
    Unschedule(scheduler, *entry_);
    entry_->position = scheduler.pending.emplace(Clock::now() + std::chrono::milliseconds(milliseconds), entry_);
    entry_->armed = true;
  }
  // Called after the lock is released, since on the main thread it runs Reschedule at once, which
  // locks the same non-recursive mutex.
  scheduler.RescheduleSoon();
  return true;
}

void MainLoopTimer::Disarm() {
  Scheduler& scheduler = Scheduler::Instance();
  std::lock_guard<std::mutex> hold(scheduler.mutex);
  // The Qt timer keeps running; if it wakes for nothing, FireDue finds no due entry and sets it
  // anew.
  Unschedule(scheduler, *entry_);
}

bool MainLoopTimer::IsArmed() const {
  Scheduler& scheduler = Scheduler::Instance();
  std::lock_guard<std::mutex> hold(scheduler.mutex);
  return entry_->armed;
}

}  // namespace platform::ui
