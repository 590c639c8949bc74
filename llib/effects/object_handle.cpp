#include "llib/effects/object_handle.h"

namespace {

// Guarded by QMHandle::GetLock().
uint32_t lastNewHandle = 0;

}  // namespace

LLockObject& QMHandle::GetLock() {
  static LLockObject lock;
  return lock;
}

uint32_t QMHandle::New() {
  LLockObject& lock = GetLock();
  lock.Lock();
  if (++lastNewHandle == 0) ++lastNewHandle;
  uint32_t value = lastNewHandle;
  lock.Unlock();
  return value;
}

void QMHandle::SetLast(uint32_t last) {
  if (last == 0) return;
  LLockObject& lock = GetLock();
  lock.Lock();
  lastNewHandle = last;
  lock.Unlock();
}

void QMHandle::KeepAbove(uint32_t largestInUse) {
  LLockObject& lock = GetLock();
  lock.Lock();
  if (lastNewHandle < largestInUse) lastNewHandle = largestInUse;
  lock.Unlock();
}
