// LMenuEventQueueClearer: keeps a window alive while menus are open over it. While the
// open-menu count is above 0 it dispatches the waiting events every 40 ms (timer 1001) and
// redraws the window every 200 ms (timer 1002), at most three times per menu, or once more
// and then no longer as soon as the user points at an item. One per window.
#pragma once

#include "llib/gui/timer_handler.h"

class LWindow;

class LMenuEventQueueClearer : public LTimerHandler {
public:
  static constexpr int kTimerDispatch = 1001;
  static constexpr int kTimerRedraw = 1002;

  // The window owns the timers.
  explicit LMenuEventQueueClearer(LWindow& window);
  ~LMenuEventQueueClearer() override;

  void IncrementMenuCounter();
  void DecrementMenuCounter();
  void StopRedrawTimer();
  void EvTimer(int id) override;

  int GetMenuCount() const { return menus_; }
  int GetRedrawCount() const { return redraws_; }

private:
  void RedrawRoot();

  LWindow* window_;
  int menus_ = 0;
  int redraws_ = 0;
};
