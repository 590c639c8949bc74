/*
 * Keeps the last handle issued in one counter, which New steps and SetLast and KeepAbove move,
 * each under the same lock.
 */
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
  lastNewHandle = lastNewHandle >= kLast ? 1 : lastNewHandle + 1;
  // Copied while the lock is held, since another thread may move the counter right after Unlock.
  uint32_t value = lastNewHandle;
  lock.Unlock();
  return value;
}

void QMHandle::SetLast(uint32_t last) {
  if (last == 0 || last > kLast) return;
  LLockObject& lock = GetLock();
  lock.Lock();
  lastNewHandle = last;
  lock.Unlock();
}

void QMHandle::KeepAbove(uint32_t largestInUse) {
  LLockObject& lock = GetLock();
  lock.Lock();
  if (largestInUse <= kLast && lastNewHandle < largestInUse) lastNewHandle = largestInUse;
  lock.Unlock();
}
