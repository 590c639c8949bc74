/*
 * Hands out the pieces of each run under one lock to the helper threads and the calling thread.
 * Run queues a Job that lives on its own stack, helpers take pieces from the front job, and the
 * caller works through its own. A job leaves the queue with its last piece handed out, and Run
 * returns only after every piece is counted done, so no thread is left with a dangling job.
 */
#include "llib/unix/work_pool.h"

#include <algorithm>
#include <system_error>

LWorkPool::LWorkPool(int helpers, size_t bandBytes)
    : helpers_(std::max(0, helpers)), bandBytes_(std::max<size_t>(1, bandBytes)) {}

LWorkPool::~LWorkPool() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
}

LWorkPool& LWorkPool::Shared() {
  // hardware_concurrency may return 0, which the clamp turns into no helpers; 16 gives 3.
  static LWorkPool pool(std::clamp(int(std::thread::hardware_concurrency()), 1, 4) - 1);
  return pool;
}

bool LWorkPool::RunOne(Job& job, std::unique_lock<std::mutex>& lock) {
  if (job.next >= job.count) return false;
  const int i = job.next++;
  // Done before unlocking, so a helper never finds a job without pieces at the front. The job may
  // stand further back, as a caller serves its own.
  if (job.next == job.count) jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
  lock.unlock();
  (*job.piece)(i);
  lock.lock();
  if (++job.done == job.count) finished_.notify_all();
  return true;
}

void LWorkPool::Serve() {
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    RunOne(*jobs_.front(), lock);
  }
}

void LWorkPool::Run(int count, const std::function<void(int)>& piece) {
  if (count <= 0) return;
  if (helpers_ == 0 || count == 1) {
    for (int i = 0; i < count; ++i) piece(i);
    return;
  }
  Job job{&piece, count};
  std::unique_lock<std::mutex> lock(lock_);
  // A thread that cannot start leaves its pieces to the others.
  while (int(threads_.size()) < helpers_) {
    try {
      threads_.emplace_back([this] { Serve(); });
    } catch (const std::system_error&) { break; }
  }
  jobs_.push_back(&job);
  // With two pieces the caller takes one, so one helper is enough.
  if (count > 2)
    work_.notify_all();
  else
    work_.notify_one();
  while (RunOne(job, lock)) {}
  finished_.wait(lock, [&job] { return job.done == job.count; });
}

void LWorkPool::Bands(LWorkPool* pool, int count, int unit,
                      const std::function<void(int, int, int)>& band) {
  if (count <= 0) return;
  unit = std::max(1, unit);
  const int units = (count + unit - 1) / unit;
  const int pieces = std::clamp(units, 1, MaxBands(pool));
  // For count 1080 and unit 64 there are 17 units in 8 pieces on a pool of width 4: edge(1) is
  // 128, edge(7) is 896, and edge(8) is cut from 1088 to 1080.
  const auto edge = [&](int i) { return std::min(count, int(long(units) * i / pieces) * unit); };
  const std::function<void(int)> one = [&](int i) {
    if (const int from = edge(i), to = edge(i + 1); from < to) band(i, from, to);
  };
  if (pool)
    pool->Run(pieces, one);
  else
    one(0);
}

int LWorkPool::Unit(const LWorkPool* pool, int unit, size_t lineBytes) {
  unit = std::max(1, unit);
  if (!pool) return unit;
  lineBytes = std::max<size_t>(1, lineBytes);
  const size_t lines = (pool->bandBytes_ + lineBytes - 1) / lineBytes;
  const size_t units = (lines + size_t(unit) - 1) / size_t(unit);
  // The cap keeps the result within int when lines are very short and bands large.
  return int(std::min<size_t>(units * size_t(unit), size_t(1) << 24));
}
