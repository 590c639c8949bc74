/*
 * Pins down the behaviour of event objects and their groups: the flag stays set until reset, one
 * set wakes several waiters, a time-out gives 0, and a signal that interrupts a wait counts as one
 * event. The threaded tests use further event objects to tell when a waiter is about to wait. The
 * group tests check the count of signalled members, the empty group and the limit on size.
 */
#include "llib/unix/signal_object.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <thread>
#include <vector>

#include "llib/unix/signal_object_group.h"

namespace {

TEST(SignalObject, IsLevelTriggeredUntilReset) {
  LSignalObject object;
  EXPECT_EQ(object.WaitEvent(0), 0);
  object.Set();
  object.Set();
  EXPECT_EQ(object.WaitEvent(0), 1);
  EXPECT_EQ(object.WaitEvent(0), 1);  // a wait consumes nothing
  object.Reset();                     // one reset drains both sets
  EXPECT_EQ(object.WaitEvent(0), 0);
  EXPECT_FALSE(object.IsSignaled());
}

TEST(SignalObject, DescriptorIsNonBlockingAndCloseOnExec) {
  LSignalObject object;
  int fd = object.GetFileDescriptor();
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
  EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK);
}

TEST(SignalObject, SettingManyTimesNeverBlocks) {
  LSignalObject object;
  // The sets add up to 200000 in the eventfd's counter, far below its 64-bit limit, and the single
  // reset reads it back to zero.
  for (int i = 0; i < 200000; ++i)
    object.Set();
  EXPECT_TRUE(object.IsSignaled());
  object.Reset();
  EXPECT_FALSE(object.IsSignaled());
}

TEST(SignalObject, EveryWaiterWakes) {
  LSignalObject object;
  LSignalObject ready[2];
  int results[2] = {-1, -1};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; ++i) {
    waiters.emplace_back([&, i] {
      ready[i].Set();
      results[i] = object.WaitEvent(kLWaitForever);
    });
  }
  ready[0].WaitEvent(kLWaitForever);
  ready[1].WaitEvent(kLWaitForever);
  // A waiter may have announced itself without yet being inside its wait; the set still reaches
  // it, because the flag stays up.
  object.Set();
  for (auto& t : waiters)
    t.join();
  EXPECT_EQ(results[0], 1);
  EXPECT_EQ(results[1], 1);
}

TEST(SignalObject, TimeOutEndsAWaitOnAnUnsetObject) {
  LSignalObject object;
  EXPECT_EQ(object.WaitEvent(20), 0);
}

void IgnoreSignal(int) {}

TEST(SignalObject, AWaitInterruptedByASignalReportsOneEvent) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = IgnoreSignal;  // no SA_RESTART: the wait is interrupted
  sigaction(SIGUSR1, &action, &previous);
  LSignalObject object;
  LSignalObject waiting;
  int result = -1;
  std::thread waiter([&] {
    waiting.Set();
    result = object.WaitEvent(kLWaitForever);
  });
  waiting.WaitEvent(kLWaitForever);
  // The signal may land just before the wait begins; keep knocking until it returns.
  pthread_t handle = waiter.native_handle();
  LSignalObject returned;
  std::thread knocker([&] {
    // The 5 ms wait paces the knocks: each time-out sends one more signal, and setting returned
    // ends the loop.
    while (returned.WaitEvent(5) == 0)
      pthread_kill(handle, SIGUSR1);
  });
  waiter.join();
  returned.Set();
  knocker.join();
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(result, 1);
  // Nothing ever set the object, so the 1 above came from the interruption alone.
  EXPECT_FALSE(object.IsSignaled());
}

TEST(SignalObjectGroup, EmptyGroupReturnsMinusOneAtOnce) {
  LSignalObjectGroup group;
  EXPECT_EQ(group.WaitEvent(kLWaitForever), -1);
  EXPECT_FALSE(group.IsSignaled());
}

TEST(SignalObjectGroup, CountsSignalledMembers) {
  LSignalObject a, b, c;
  LSignalObjectGroup group;
  group.Add(a);
  group.Add(b);
  group.Add(c);
  EXPECT_EQ(group.WaitEvent(0), 0);
  b.Set();
  c.Set();
  EXPECT_EQ(group.WaitEvent(kLWaitForever), 2);
  EXPECT_EQ(group.GetMembers()[1], b.GetFileDescriptor());
}

TEST(SignalObjectGroup, HoldsAtMost256Members) {
  std::vector<std::unique_ptr<LSignalObject>> objects;
  for (int i = 0; i < 257; ++i)
    objects.push_back(std::make_unique<LSignalObject>());
  LSignalObjectGroup full;
  for (auto& object : objects)
    full.Add(*object);
  EXPECT_EQ(full.GetCount(), 256u);
  objects[256]->Set();
  EXPECT_FALSE(full.IsSignaled());  // the 257th was ignored
  objects[255]->Set();
  EXPECT_EQ(full.WaitEvent(0), 1);

  LSignalObjectGroup some;
  for (int i = 0; i < 10; ++i)
    some.Add(*objects[i]);
  some.Add(full);  // copies only as many as fit
  EXPECT_EQ(some.GetCount(), 256u);
  // Ten slots were taken and 246 free, so objects 0 to 245 of the full group land in slots 10 to
  // 255; objects 0 to 9 are now held twice.
  EXPECT_EQ(some.GetMembers()[10], objects[0]->GetFileDescriptor());
  EXPECT_EQ(some.GetMembers()[255], objects[245]->GetFileDescriptor());
}

}  // namespace
