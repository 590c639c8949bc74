/*
 * Checks the trim policy with a clock set by hand and a trim that only counts, so due times are
 * exact and nothing sleeps. The last test instead uses the process's instance with its own thread
 * and real time.
 */
#include "engine/freed_memory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

// now and trims stand before memory, so they are initialised before the object whose callbacks use
// them.
class FreedMemory : public ::testing::Test {
protected:
  uint32_t now = 1000;
  int trims = 0;
  QMFreedMemory memory{[this] { return now; }, [this] { ++trims; }};
};

TEST_F(FreedMemory, TrimsOnceTheJobsHaveGoneQuiet) {
  // Starts at 1 so that the 0 written by Poll shows.
  uint32_t wait = 1;
  EXPECT_FALSE(memory.Poll(&wait)) << "nothing ran: nothing to give back";
  EXPECT_EQ(wait, 0u) << "and nothing to wait for";

  memory.JobStarted();
  memory.JobStarted();
  now += 100;
  memory.JobEnded();
  // The clock is at 1600, 600 ms into the busy interval of 2000 that began with the first start.
  now += QMFreedMemory::kQuietMs;
  EXPECT_FALSE(memory.Poll(&wait)) << "one job still runs, and the busy interval has not passed";
  memory.JobEnded();
  EXPECT_EQ(memory.Running(), 0);
  now += QMFreedMemory::kQuietMs - 1;
  EXPECT_FALSE(memory.Poll(&wait));
  EXPECT_EQ(wait, 1u) << "due a millisecond later";
  now += 1;
  EXPECT_TRUE(memory.Poll(&wait));
  EXPECT_EQ(trims, 1);
  EXPECT_EQ(wait, 0u);

  now += 10 * QMFreedMemory::kBusyMs;
  EXPECT_FALSE(memory.Poll()) << "nothing ended since: no second trim";
  EXPECT_EQ(trims, 1);
}

TEST_F(FreedMemory, AJobThatStartsWithinTheQuietTimePutsTheTrimOff) {
  // Thumbnail jobs follow each other with a gap between: one trim for the burst, not one a job.
  for (int job = 0; job < 20; ++job) {
    memory.JobStarted();
    now += 40;
    memory.JobEnded();
    now += 5;
    EXPECT_FALSE(memory.Poll()) << "job " << job;
  }
  now += QMFreedMemory::kQuietMs;
  EXPECT_TRUE(memory.Poll());
  EXPECT_EQ(trims, 1);
}

TEST_F(FreedMemory, ALongJobIsTrimmedEveryBusyInterval) {
  memory.JobStarted();
  uint32_t wait = 0;
  EXPECT_FALSE(memory.Poll(&wait)) << "a job that has just started has freed nothing yet";
  EXPECT_EQ(wait, QMFreedMemory::kBusyMs);
  for (int interval = 1; interval <= 5; ++interval) {
    // One millisecond short of the interval, counted from the previous trim, nothing may happen.
    now += QMFreedMemory::kBusyMs - 1;
    EXPECT_FALSE(memory.Poll());
    now += 1;
    EXPECT_TRUE(memory.Poll(&wait)) << "interval " << interval;
    EXPECT_EQ(wait, QMFreedMemory::kBusyMs) << "still pending while the job runs";
    EXPECT_EQ(trims, interval);
  }
  memory.JobEnded();
  now += QMFreedMemory::kQuietMs;
  EXPECT_TRUE(memory.Poll(&wait)) << "and once more when it ends";
  EXPECT_EQ(wait, 0u);
  EXPECT_EQ(trims, 6);
}

TEST_F(FreedMemory, TheClockWrappingRoundDoesNotStopTheTrims) {
  now = UINT32_MAX - 100;
  memory.JobStarted();
  memory.JobEnded();
  // The clock goes from 100 below the maximum to 399, and the unsigned difference is still 500.
  now += QMFreedMemory::kQuietMs;  // past zero
  EXPECT_TRUE(memory.Poll());
}

TEST(FreedMemoryArenas, FewArenasForAnyMachine) {
  const struct {
    long processors;
    int arenas;
  } cases[] = {{0, 2}, {-1, 2}, {1, 2}, {4, 2}, {8, 2}, {12, 3}, {15, 3}, {16, 4}, {32, 8}, {256, 8}};
  for (const auto& c : cases) EXPECT_EQ(QMFreedMemory::ArenasFor(c.processors), c.arenas) << c.processors;
}

// The process's own instance gives freed memory back by itself once the jobs are quiet.
TEST(FreedMemoryProcess, TheProcessInstanceTrimsWithoutBeingPolled) {
  QMFreedMemory& memory = QMFreedMemory::Get();
  // The instance is shared by the whole process, so the count is compared with its earlier value,
  // not with 0.
  const uint64_t before = memory.TrimCount();
  memory.JobStarted();
  {
    // The inner block frees the 8 MiB before JobEnded is called.
    std::vector<std::vector<char>> frames;
    for (int i = 0; i < 8; ++i) frames.emplace_back(1 << 20, char(i));
  }
  memory.JobEnded();
  // No timing asserted: only that it happens, however slow the machine (a minute at most).
  for (int i = 0; i < 6000 && memory.TrimCount() == before; ++i) usleep(10000);
  EXPECT_GT(memory.TrimCount(), before);
}

}  // namespace
