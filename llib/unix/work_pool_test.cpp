/*
 * Checks that a pool runs each piece exactly once, shares the work between threads, and cuts
 * ranges into bands without gaps or overlaps. Pieces count their visits in atomics, since they may
 * run on several threads at once. The results are read after Run or Bands has returned, when all
 * pieces are done.
 */
#include "llib/unix/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(WorkPool, EveryPieceRunsOnceAlsoForCallersAtOnce) {
  // No helpers takes the path where the caller runs the pieces in a plain loop.
  for (int helpers : {0, 1, 3}) {
    LWorkPool pool(helpers);
    EXPECT_EQ(pool.GetWidth(), helpers + 1);
    // Several callers share the pool; each run sees all its own pieces and no other's.
    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int c = 0; c < 4; ++c)
      callers.emplace_back([&, c] {
        for (int round = 0; round < 50; ++round) {
          // Counts go from 1 to 13, so single-piece runs, which bypass the queue, mix with shared
          // ones.
          const int count = 1 + (c * 7 + round) % 13;
          std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
          pool.Run(count, [&](int i) { runs[size_t(i)]++; });
          for (auto& r : runs) wrong += r.load() != 1;
        }
      });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(wrong.load(), 0) << helpers;
    int calls = 0;
    pool.Run(0, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
  }
}

TEST(WorkPool, ThePiecesRunOnTheHelpersAndTheCaller) {
  LWorkPool pool(3);
  std::mutex lock;
  std::set<std::thread::id> threads;
  // The caller may finish a run alone before a helper wakes, so the run is repeated until two
  // threads have been seen. Reading the set without the lock is fine here, between runs.
  for (int round = 0; round < 200 && threads.size() < 2; ++round)
    pool.Run(16, [&](int) {
      // Sleeps before taking the lock, so that pieces can overlap and helpers get a chance to join
      // in.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      std::lock_guard<std::mutex> hold(lock);
      threads.insert(std::this_thread::get_id());
    });
  EXPECT_GE(threads.size(), 2u);
  // A piece that runs the pool again finishes: the caller of the inner run takes its pieces.
  std::atomic<int> inner{0};
  pool.Run(8, [&](int) { pool.Run(4, [&](int) { inner++; }); });
  EXPECT_EQ(inner.load(), 32);
}

TEST(WorkPool, BandsCoverTheRangeInWholeUnits) {
  LWorkPool pool(3);
  const struct {
    LWorkPool* pool;
    int count, unit;
  } cases[] = {{&pool, 1080, 64}, {&pool, 100, 64},    {&pool, 7, 1},   {&pool, 1, 16},
               {&pool, 0, 16},    {nullptr, 1080, 64}, {&pool, 5000, 3}};
  for (const auto& c : cases) {
    std::vector<std::atomic<int>> covered(size_t(c.count));
    std::atomic<int> bands{0}, badEdge{0}, badIndex{0};
    LWorkPool::Bands(c.pool, c.count, c.unit, [&](int i, int from, int to) {
      bands++;
      // Only from must lie on a unit boundary; the last band may end short, as 100 in units of 64
      // gives 0 to 64 and 64 to 100.
      badEdge += from % c.unit != 0 || from >= to || to > c.count;
      badIndex += i < 0 || i >= LWorkPool::MaxBands(c.pool);
      for (int k = from; k < to; ++k) covered[size_t(k)]++;
    });
    for (auto& k : covered) EXPECT_EQ(k.load(), 1) << c.count;
    EXPECT_EQ(badEdge.load(), 0) << c.count;
    EXPECT_EQ(badIndex.load(), 0) << c.count;
    EXPECT_LE(bands.load(), LWorkPool::MaxBands(c.pool));
    if (!c.pool) EXPECT_EQ(bands.load(), c.count > 0 ? 1 : 0);
  }
  // Units of enough lines to fill the pool's band bytes, in whole base units.
  EXPECT_EQ(LWorkPool::Unit(&pool, 64, 1920), 192);  // 137 lines of 1920 bytes
  // 262144 bytes fill 34 lines of 7680 and part of another, so the count rounds up to 35.
  EXPECT_EQ(LWorkPool::Unit(&pool, 1, 7680), 35);
  // A single line already exceeds the band bytes, which leaves one base unit.
  EXPECT_EQ(LWorkPool::Unit(&pool, 16, LWorkPool::kBandBytes * 2), 16);
  EXPECT_EQ(LWorkPool::Unit(nullptr, 16, 1), 16);
  // With band bytes of 1 a single line is enough, and it is rounded up to the base unit of 64.
  LWorkPool fine(3, 1);
  EXPECT_EQ(LWorkPool::Unit(&fine, 64, 1920), 64);
}

}  // namespace
