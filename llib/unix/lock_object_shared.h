// A lock with an exclusive and a shared phase: one thread takes it exclusively, may hand
// it down to shared holders, and a later exclusive taker waits until the last shared
// holder has let go.
#pragma once

#include <atomic>

#include "llib/unix/lock_object.h"
#include "llib/unix/signal_object.h"

class LLockObjectShared {
public:
  LLockObjectShared() = default;
  LLockObjectShared(const LLockObjectShared&) = delete;
  LLockObjectShared& operator=(const LLockObjectShared&) = delete;

  // Returns holding the lock exclusively, once no shared holder is left.
  void LockExclusive();
  // Ends an exclusive hold without sharing.
  void Unlock() { lock_.Unlock(); }
  // Called by the exclusive holder: it now holds the lock shared.
  void DowngradeLock();
  void UnlockShared();

private:
  LLockObject lock_;
  LSignalObject noSharedHolder_;
  std::atomic<int> sharedCount_{0};
};
