/*
 * Tests the handle counter's sequence, its moves, its range and its use from several threads, and
 * then what a copied handle carries. The counter is shared by the whole process, so the tests
 * either set it first or compare with a value just drawn.
 */
#include "llib/effects/object_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// A fresh process: nothing has drawn a handle before.
TEST(ObjectHandleDeathTest, TheFirstHandlesOfARunAreOneAndTwo) {
  // This style runs the test program anew for the child, so its counter starts at 0 whatever other
  // tests have drawn.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        uint32_t first = QMHandle::New();
        uint32_t second = QMHandle::New();
        std::_Exit(first == 1 && second == 2 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ObjectHandle, OneCounterIssuesThem) {
  uint32_t first = QMHandle::New();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(QMHandle::New(), first + 1);
  QMHandle::SetLast(0);  // ignored
  EXPECT_EQ(QMHandle::New(), first + 2);
  QMHandle::SetLast(100);
  EXPECT_EQ(QMHandle::New(), 101u);
  QMHandle::SetLast(3);  // the counter may move back
  EXPECT_EQ(QMHandle::New(), 4u);

  // A writer takes a handle and gives it back with nobody drawing between.
  QMHandle::GetLock().Lock();
  uint32_t next = QMHandle::New();
  // Here next is 5, so the counter goes back to 4 and 5 is issued again.
  QMHandle::SetLast(next - 1);
  QMHandle::GetLock().Unlock();
  EXPECT_EQ(QMHandle::New(), next);
}

TEST(ObjectHandle, AfterALoadTheCounterStaysAboveEveryHandleInUse) {
  QMHandle::SetLast(5);
  QMHandle::KeepAbove(40);
  EXPECT_EQ(QMHandle::New(), 41u);
  QMHandle::KeepAbove(3);  // never lowers it
  EXPECT_EQ(QMHandle::New(), 42u);
}

// Every handle issued is one a file can write and read back: 1 to 2^31 - 1, never 0.
TEST(ObjectHandle, TheCounterStaysInTheRangeFilesCanHold) {
  EXPECT_EQ(QMHandle::kLast, uint32_t(INT32_MAX));
  // One below the end: the next draw gives kLast itself, the one after wraps to 1.
  QMHandle::SetLast(QMHandle::kLast - 1);
  EXPECT_EQ(QMHandle::New(), QMHandle::kLast);
  EXPECT_EQ(QMHandle::New(), 1u);
  QMHandle::SetLast(10);
  for (uint32_t outside : {QMHandle::kLast + 1, 0xFFFFFFFFu}) {
    QMHandle::SetLast(outside);
    QMHandle::KeepAbove(outside);
  }
  EXPECT_EQ(QMHandle::New(), 11u) << "values no handle can have leave the counter";
}

TEST(ObjectHandle, ThreadsNeverDrawTheSameHandle) {
  std::vector<std::vector<uint32_t>> drawn(4);
  std::vector<std::thread> threads;
  for (auto& handles : drawn) {
    threads.emplace_back([&handles] {
      for (int i = 0; i < 2000; ++i) handles.push_back(QMHandle::New());
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<uint32_t> all;
  for (const auto& handles : drawn) all.insert(all.end(), handles.begin(), handles.end());
  // Sorting brings equal handles side by side, so one pass over the 8000 finds a repeat.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(ObjectHandle, CopiesCarryTheValueOnly) {
  LList<QMHandle> list;
  list.AddTop(new QMHandle(7));
  list.AddTop(new QMHandle(8));
  // AddTop put 8 in front of 7, so the node copied here has a successor; a copied link would show
  // up as a next that is not null.
  QMHandle copy(*list.GetFirst());
  EXPECT_EQ(copy.handle, 8u);
  EXPECT_EQ(copy.next, nullptr);
  QMHandle assigned(1);
  assigned = *list.GetFirst();
  EXPECT_EQ(assigned.handle, 8u);
  EXPECT_EQ(assigned.next, nullptr);
}

}  // namespace
