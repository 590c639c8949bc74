/*
 * An exclusive taker tests the shared count under the mutex and, while it is above zero, lets go
 * and sleeps before trying again.
 */
#include "llib/unix/lock_object_shared.h"

#include "llib/gen/process_interface.h"

void LLockObjectShared::LockExclusive() {
  for (;;) {
    lock_.Lock();
    if (sharedCount_.load() <= 0)
      return;
    lock_.Unlock();
    noSharedHolder_.WaitEvent(kLWaitForever);
  }
}

void LLockObjectShared::DowngradeLock() {
  noSharedHolder_.Reset();
  // Raised before the mutex is released, so the next taker already sees it.
  sharedCount_.fetch_add(1);
  lock_.Unlock();
}

void LLockObjectShared::UnlockShared() {
  if (sharedCount_.fetch_sub(1) == 1)
    noSharedHolder_.Set();
}
