// LTimerCallBack<T>: one one-shot main-loop timer that calls a fixed member of one object
// (tmntfTimer unless the owner's class says otherwise), for a window or control that needs a
// private timer besides its numbered ones. Any thread may arm or reset it; the owner's
// destruction removes it, so the member never runs on a destroyed object.
#pragma once

#include <memory>

#include "llib/unix/lock_object.h"
#include "platform/ui/main_loop_timer.h"

template <typename T>
class LTimerCallBack {
public:
  LTimerCallBack() = default;
  LTimerCallBack(const LTimerCallBack&) = delete;
  LTimerCallBack& operator=(const LTimerCallBack&) = delete;
  ~LTimerCallBack() { TimerReset(); }

  // Fires once after the delay, at least 2 ms; an armed timer gets the new delay. The
  // object given when the timer was first installed is the one called.
  void TimerSet(int milliseconds, T* object) {
    mutex_.Lock();
    unsigned delay = milliseconds < 3 ? 2u : static_cast<unsigned>(milliseconds);
    if (!eltr_) {
      eltr_ = std::make_unique<platform::ui::MainLoopTimer>([object] { TimerAction(object); });
    }
    eltr_->Arm(delay);
    mutex_.Unlock();
  }

  // Stops an armed timer and keeps it for the next TimerSet.
  void TimerStop() {
    mutex_.Lock();
    if (eltr_)
      eltr_->Disarm();
    mutex_.Unlock();
  }

  void TimerReset() {
    mutex_.Lock();
    eltr_.reset();
    mutex_.Unlock();
  }

  bool IsArmed() {
    mutex_.Lock();
    bool armed = eltr_ && eltr_->IsArmed();
    mutex_.Unlock();
    return armed;
  }

  // The member that a firing calls; a class whose handler is another member specialises it.
  static void TimerAction(T* object) { object->tmntfTimer(); }

private:
  std::unique_ptr<platform::ui::MainLoopTimer> eltr_;
  LLockObject mutex_;
};
