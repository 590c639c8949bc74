// The library's recursive mutex: the thread that holds it may lock it again and must
// unlock it as often.
#pragma once

#include <mutex>

class LLockObject {
public:
  LLockObject() = default;
  LLockObject(const LLockObject&) = delete;
  LLockObject& operator=(const LLockObject&) = delete;

  void Lock() { mutex_.lock(); }
  // Takes the lock only when that needs no wait; true when it is now held.
  bool TryLock() { return mutex_.try_lock(); }
  void Unlock() { mutex_.unlock(); }

private:
  std::recursive_mutex mutex_;
};

// Holds a lock object for as long as it lives.
class LLockObjectScope {
public:
  explicit LLockObjectScope(LLockObject& lock) : lock_(lock) { lock_.Lock(); }
  ~LLockObjectScope() { lock_.Unlock(); }
  LLockObjectScope(const LLockObjectScope&) = delete;
  LLockObjectScope& operator=(const LLockObjectScope&) = delete;

private:
  LLockObject& lock_;
};
