#include "project/handle.h"

#include "llib/unix/lock_object.h"

namespace {

uint32_t hLastNewHandle = 0;

// Never destroyed: engine workers may still draw handles while the process exits.
LLockObject& LastNewHandleLock() {
  static LLockObject* lock = new LLockObject;
  return *lock;
}

// Made before the program's entry function runs.
[[maybe_unused]] LLockObject& lockAtStart = LastNewHandleLock();

class CounterLock {
public:
  CounterLock() { LastNewHandleLock().Lock(); }
  ~CounterLock() { LastNewHandleLock().Unlock(); }
  CounterLock(const CounterLock&) = delete;
  CounterLock& operator=(const CounterLock&) = delete;
};

}  // namespace

uint32_t QMHandle::New() {
  CounterLock lock;
  // Past the last value the counter wraps; 0 stays the handle of nothing.
  if (++hLastNewHandle == 0) ++hLastNewHandle;
  return hLastNewHandle;
}

void QMHandle::SetLast(uint32_t last) {
  if (last == 0) return;
  CounterLock lock;
  hLastNewHandle = last;
}

void QMHandle::KeepAbove(uint32_t largestInUse) {
  CounterLock lock;
  if (hLastNewHandle < largestInUse) hLastNewHandle = largestInUse;
}

uint32_t QMHandle::GetLast() {
  CounterLock lock;
  return hLastNewHandle;
}

LLockObject& QMHandle::GetLock() { return LastNewHandleLock(); }
