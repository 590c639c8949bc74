/*
 * Checks the recursive mutex and the shared lock against a second thread, because a thread is
 * never refused by a recursive mutex it already holds.
 */
#include "llib/unix/lock_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "llib/unix/lock_object_shared.h"

namespace {

TEST(LockObject, IsRecursive) {
  LLockObject lock;
  lock.Lock();
  lock.Lock();
  // One of the two holds is given back, so the mutex is still taken.
  lock.Unlock();
  bool otherGotIt = true;
  std::thread other([&] {
    // still held once by the main thread
    otherGotIt = false;
    lock.Lock();
    otherGotIt = true;
    lock.Unlock();
  });
  lock.Unlock();
  other.join();
  EXPECT_TRUE(otherGotIt);
}

TEST(LockObject, TryLockRefusesOnlyWhileAnotherThreadHoldsIt) {
  LLockObject lock;
  ASSERT_TRUE(lock.TryLock());
  EXPECT_TRUE(lock.TryLock()) << "the holder may take it again";
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = lock.TryLock(); }).join();
  EXPECT_FALSE(otherGotIt);
  lock.Unlock();
  lock.Unlock();
  std::thread([&] {
    otherGotIt = lock.TryLock();
    // The thread that got the mutex must give it back itself, as a hold belongs to its thread.
    if (otherGotIt) lock.Unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(LockObjectShared, ExclusiveWaitsForTheLastSharedHolder) {
  LLockObjectShared lock;
  lock.LockExclusive();
  lock.DowngradeLock();
  std::atomic<bool> sharedReleased{false};
  std::atomic<bool> exclusiveTaken{false};
  int guarded = 0;
  std::thread writer([&] {
    lock.LockExclusive();
    EXPECT_TRUE(sharedReleased.load());
    exclusiveTaken = true;
    guarded = 1;
    lock.Unlock();
  });
  // The writer cannot get in while the shared hold lasts, however long it lasts.
  for (int i = 0; i < 1000; ++i)
    std::this_thread::yield();
  EXPECT_FALSE(exclusiveTaken.load());
  // This plain int may be read here because the shared hold keeps the writer out.
  EXPECT_EQ(guarded, 0);
  // Set before the release, so the writer must find it true once it gets in.
  sharedReleased = true;
  lock.UnlockShared();
  writer.join();
  EXPECT_TRUE(exclusiveTaken.load());
  lock.LockExclusive();  // free again
  EXPECT_EQ(guarded, 1);
  lock.Unlock();
}

}  // namespace
