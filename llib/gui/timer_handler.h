// LTimerHandler: the mix-in that gives a window (or a control of one) numbered one-shot
// timers: TimerSet (id, ms) makes EvTimer (id) run once on the main loop after ms
// milliseconds, and EvTimer re-arms when it wants more. A process-wide switch holds every
// request back, in order, until the application is ready; switching it on replays them.
#pragma once

#include "llib/gen/owning_list.h"
#include "llib/gen/small_map.h"
#include "llib/unix/lock_object.h"
#include "platform/ui/main_loop_timer.h"

class LWindow;
class LTimerHandler;

// A request held back while the switch is off.
class LTimerListable : public LListable {
public:
  LTimerListable(LTimerHandler* handler, int id, unsigned milliseconds)
      : handler(handler), id(id), milliseconds(milliseconds) {}
  LTimerHandler* handler;
  int id;
  unsigned milliseconds;
};

class LTimerHandler {
public:
  LTimerHandler() = default;
  LTimerHandler(const LTimerHandler&) = delete;
  LTimerHandler& operator=(const LTimerHandler&) = delete;
  // Removes what is left: its timers and its held-back requests.
  virtual ~LTimerHandler();

  virtual void EvTimer(int id) = 0;

  // The owner's timers may now be armed; windows do this as they initialise.
  void TimerInit(LWindow& owner);
  // Arms or re-arms timer id; negative ids and requests before TimerInit do nothing.
  void TimerSet(int id, unsigned milliseconds);
  // Disarms timer id, or drops its held-back request.
  void TimerReset(int id);
  // Disarms everything and detaches the handler from its owner.
  void TimerDestroy(LWindow& owner);
  bool IsTimerArmed(int id);

  // The process-wide switch, on at start.
  static void Enable(bool on);
  static bool IsEnabled() { return bEnable; }

private:
  void TimerAction(int id);
  void RemoveAll();
  void RemoveSuspended(bool (*match)(const LTimerListable&, const LTimerHandler*, int), int id);

  LLockObject lock_;
  LMap<int, platform::ui::MainLoopTimer*> timers_;  // owned
  LWindow* owner_ = nullptr;

  static bool bEnable;
  static LList<LTimerListable> lSuspendedTimers;
};
