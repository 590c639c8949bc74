/*
 * Checks the handle counter: its first values, its moves forwards and back, the wrap past the
 * largest value, its lock, and draws from many threads at once. The counter is shared by the whole
 * process, so tests that expect exact values set it first or run in a process of their own.
 * Copying a handle and the handle list are checked as well.
 */
#include "project/handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "llib/unix/lock_object.h"
#include "project/handle_list.h"

namespace {

// A fresh process: nothing has drawn a handle before.
TEST(HandleDeathTest, FirstHandlesOfARunAreOneAndTwo) {
  // This style runs the test program anew for the child, which therefore starts with its own
  // untouched counter.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool fresh = QMHandle::GetLast() == 0;
        uint32_t first = QMHandle::New();
        uint32_t second = QMHandle::New();
        std::_Exit(fresh && first == 1 && second == 2 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Handle, SetLastMovesTheCounterEitherWayAndZeroLeavesIt) {
  QMHandle::SetLast(100);
  EXPECT_EQ(QMHandle::New(), 101u);
  QMHandle::SetLast(3);
  EXPECT_EQ(QMHandle::New(), 4u);
  // The draws use up 5 to 9, so the counter stands at 9 when SetLast(0) leaves it alone.
  for (int i = 0; i < 5; ++i) QMHandle::New();
  QMHandle::SetLast(0);
  EXPECT_EQ(QMHandle::New(), 10u);
}

TEST(Handle, KeepAboveOnlyRaisesTheCounter) {
  QMHandle::SetLast(5);
  QMHandle::KeepAbove(40);
  EXPECT_EQ(QMHandle::New(), 41u);
  // The counter stands at 41, above 3, so nothing changes and 42 comes next.
  QMHandle::KeepAbove(3);
  EXPECT_EQ(QMHandle::New(), 42u);
}

TEST(Handle, ZeroIsNeverIssuedWhenTheCounterWraps) {
  QMHandle::SetLast(0xFFFFFFFEu);
  EXPECT_EQ(QMHandle::New(), 0xFFFFFFFFu);
  // The increment wraps to 0, and New counts once more to reach 1.
  EXPECT_EQ(QMHandle::New(), 1u);
}

TEST(Handle, ReadingTheLastHandleUnderTheLockUsesNoneUp) {
  QMHandle::SetLast(700);
  QMHandle::GetLock().Lock();
  // GetLast takes the same lock again on this thread, which works only because the lock is
  // recursive.
  uint32_t first = QMHandle::GetLast();
  QMHandle::GetLock().Unlock();
  EXPECT_EQ(first, 700u);
  EXPECT_EQ(QMHandle::GetLast(), 700u);
  EXPECT_EQ(QMHandle::New(), 701u);
}

TEST(Handle, CopyKeepsTheValueButNotTheListLink) {
  QMHandle a(7);
  QMHandle b(8);
  // Linked by hand, so that a copied link would show up as a non-null next.
  a.next = &b;
  QMHandle copy(a);
  EXPECT_EQ(copy.GetHandle(), 7u);
  EXPECT_EQ(copy.next, nullptr);
}

TEST(Handle, ThreadsNeverDrawTheSameHandle) {
  constexpr int kThreads = 8;
  constexpr int kEach = 5000;
  std::vector<std::vector<uint32_t>> drawn(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&drawn, t] {
      // Each thread fills its own vector, made beforehand, so the counter is the only thing they
      // share.
      for (int i = 0; i < kEach; ++i) drawn[t].push_back(QMHandle::New());
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<uint32_t> all;
  for (const auto& d : drawn) all.insert(all.end(), d.begin(), d.end());
  std::sort(all.begin(), all.end());
  // Sorting puts equal values side by side, so one pass over neighbours finds a repeat among the
  // 40000.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.size(), size_t(kThreads * kEach));
}

// Reads the values through GetHandle; the newest comes first, and 5 stays in twice.
TEST(HandleList, AddsAtTheHeadWithoutDuplicateTestAndNeverFindsZero) {
  QMHandleList list;
  list.AddHandle(5);
  list.AddHandle(9);
  list.AddHandle(5);
  list.AddHandle(0);
  std::vector<uint32_t> order;
  for (const QMHandle& node : list) order.push_back(node.GetHandle());
  EXPECT_EQ(order, (std::vector<uint32_t>{0, 5, 9, 5}));
  EXPECT_TRUE(list.DoesExist(9));
  EXPECT_FALSE(list.DoesExist(0));
  EXPECT_FALSE(list.DoesExist(4));
  list.Clear();
  EXPECT_FALSE(list.DoesExist(5));
}

}  // namespace
