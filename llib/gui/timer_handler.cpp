/*
 * Each handler owns a map of one-shot timers, made on the first TimerSet of an id and armed afresh
 * by later ones. While the process-wide switch is off, requests wait in a static list shared by
 * the handlers, and switching on sends them through TimerSet again. A firing is checked against
 * the map under the lock, then handed to EvTimer.
 */
#include "llib/gui/timer_handler.h"

bool LTimerHandler::bEnable = true;
LList<LTimerListable> LTimerHandler::lSuspendedTimers;

namespace {

bool SameRequest(const LTimerListable& request, const LTimerHandler* handler, int id) {
  return request.handler == handler && request.id == id;
}

// The unnamed id gives it the signature RemoveSuspended expects of a match.
bool SameHandler(const LTimerListable& request, const LTimerHandler* handler, int) { return request.handler == handler; }

}  // namespace

LTimerHandler::~LTimerHandler() { RemoveAll(); }

void LTimerHandler::RemoveAll() {
  // Held-back requests keep a raw handler pointer, so Enable would call a destroyed handler if
  // they outlived it.
  RemoveSuspended(SameHandler, 0);
  lock_.Lock();
  for (auto& node : timers_)
    delete node.value;
  timers_.Clear();
  lock_.Unlock();
}

void LTimerHandler::TimerInit(LWindow& owner) {
  lock_.Lock();
  owner_ = &owner;
  lock_.Unlock();
}

void LTimerHandler::TimerSet(int id, unsigned milliseconds) {
  if (id < 0)
    return;
  if (!bEnable) {
    // Held back once per handler and id: two windows with the same small ids both keep theirs.
    if (owner_ == nullptr)
      return;
    for (const LTimerListable& request : lSuspendedTimers) {
      if (SameRequest(request, this, id))
        return;
    }
    lSuspendedTimers.AddBottom(new LTimerListable(this, id, milliseconds));
    return;
  }
  lock_.Lock();
  if (owner_ != nullptr) {
    platform::ui::MainLoopTimer* timer = timers_.GetValue(id, nullptr);
    if (timer == nullptr) {
      // A timer that is deleted never fires, so the id names the timer that fired.
      timer = new platform::ui::MainLoopTimer([this, id] { TimerAction(id); });
      timers_.SetValue(id, timer);
    }
    timer->Arm(milliseconds);
  }
  lock_.Unlock();
}

void LTimerHandler::TimerAction(int id) {
  lock_.Lock();
  // A firing whose id has been reset, or whose handler was detached, ends here.
  bool found = owner_ != nullptr && timers_.DoesExist(id);
  lock_.Unlock();
  // Outside the lock: EvTimer may arm the timer again.
  if (found)
    EvTimer(id);
}

void LTimerHandler::TimerReset(int id) {
  if (id < 0)
    return;
  lock_.Lock();
  if (owner_ != nullptr) {
    if (platform::ui::MainLoopTimer* timer = timers_.GetValue(id, nullptr)) {
      delete timer;
      timers_.Delete(id);
    } else {
      RemoveSuspended(SameRequest, id);
    }
  }
  lock_.Unlock();
}

void LTimerHandler::TimerDestroy(LWindow& owner) {
  (void)owner;
  RemoveAll();
  lock_.Lock();
  owner_ = nullptr;
  lock_.Unlock();
}

bool LTimerHandler::IsTimerArmed(int id) {
  lock_.Lock();
  platform::ui::MainLoopTimer* timer = timers_.GetValue(id, nullptr);
  // A timer that has fired keeps its map entry, so the timer itself is asked.
  bool armed = timer != nullptr && timer->IsArmed();
  lock_.Unlock();
  return armed;
}

void LTimerHandler::Enable(bool on) {
  // Set before the replay, or TimerSet would hold the requests back again.
  bEnable = on;
  if (!on)
    return;
  LList<LTimerListable> requests;
  requests.Assign(lSuspendedTimers);
  for (const LTimerListable& request : requests)
    request.handler->TimerSet(request.id, request.milliseconds);
}

void LTimerHandler::RemoveSuspended(bool (*match)(const LTimerListable&, const LTimerHandler*, int), int id) {
  for (LListIterator<LTimerListable> at(lSuspendedTimers); at.IsValid();) {
    if (match(*at, this, id))
      lSuspendedTimers.Delete(at);
    else
      at.Next();
  }
}
