/*
 * Counts open menus and drives two timers from that count: one dispatches waiting events, the
 * other redraws the root control. Each timer is set again from EvTimer, so both stop once the
 * count is back at 0.
 */
#include "llib/gui/menu_event_queue_clearer.h"

#include "llib/gui/window.h"

LMenuEventQueueClearer::LMenuEventQueueClearer(LWindow& window) : window_(&window) { TimerInit(window); }

LMenuEventQueueClearer::~LMenuEventQueueClearer() { TimerDestroy(*window_); }

void LMenuEventQueueClearer::IncrementMenuCounter() {
  ++menus_;
  TimerSet(kTimerDispatch, 40);
  TimerSet(kTimerRedraw, 200);
}

void LMenuEventQueueClearer::DecrementMenuCounter() {
  if (--menus_ > 0)
    return;
  // Also brings a surplus decrement back to 0, so the next menu counts from 1.
  menus_ = 0;
  redraws_ = 0;
  TimerReset(kTimerDispatch);
  TimerReset(kTimerRedraw);
}

void LMenuEventQueueClearer::StopRedrawTimer() {
  if (redraws_ >= 3)
    return;
  // EvTimer redraws only up to a count of 2, so 3 ends the series.
  redraws_ = 3;
  TimerReset(kTimerRedraw);
  RedrawRoot();
}

void LMenuEventQueueClearer::EvTimer(int id) {
  if (menus_ <= 0)
    return;
  if (id == kTimerDispatch) {
    // Menus here run a loop of their own that takes the input; what waits in the main
    // queue is dispatched.
    LWindow::LProcessClearEventQueue();
    TimerSet(kTimerDispatch, 40);
  } else if (id == kTimerRedraw && redraws_ <= 2) {
    RedrawRoot();
    TimerSet(kTimerRedraw, 200);
    ++redraws_;
  }
}

void LMenuEventQueueClearer::RedrawRoot() { LWindow::_RedrawControl(window_->GetRootControl()); }
