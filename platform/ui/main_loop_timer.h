// One-shot timers of the main loop: arming a timer makes its function run once on the main
// thread after the delay; arming it again before then moves that time, and a timer that has
// fired stays ready to be armed again. Any thread may arm, disarm or destroy a timer; a
// destroyed or disarmed timer never runs its function afterwards, unless it has already
// started on the main thread.
#pragma once

#include <functional>
#include <memory>

namespace platform::ui {

class MainLoopTimer {
public:
  explicit MainLoopTimer(std::function<void()> fire);
  MainLoopTimer(const MainLoopTimer&) = delete;
  MainLoopTimer& operator=(const MainLoopTimer&) = delete;
  ~MainLoopTimer();

  // False without an application object (nothing is armed then).
  bool Arm(unsigned milliseconds);
  void Disarm();
  bool IsArmed() const;

  struct Entry;

private:
  std::shared_ptr<Entry> entry_;
};

}  // namespace platform::ui
