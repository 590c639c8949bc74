// LWorkPool: a few threads kept for splitting one frame's work into pieces that touch
// disjoint bytes (row bands, column strips). Run hands the pieces out to the pool's threads
// and the calling thread alike and returns when every piece is done; the caller always
// takes pieces itself, so a run finishes even while the threads serve another caller.
// The threads start at the first run and stay until the pool goes.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class LWorkPool {
public:
  static constexpr size_t kBandBytes = 256 * 1024;

  // helpers threads besides the caller; 0 runs every piece on the caller. A band of Unit
  // holds at least bandBytes.
  explicit LWorkPool(int helpers, size_t bandBytes = kBandBytes);
  LWorkPool(const LWorkPool&) = delete;
  LWorkPool& operator=(const LWorkPool&) = delete;
  ~LWorkPool();

  // The process's pool: up to four threads at work on a run, the caller one of them.
  static LWorkPool& Shared();

  // How many threads can be at work on one run, the caller included.
  int GetWidth() const { return helpers_ + 1; }
  // piece(0) .. piece(count - 1), each once, on any of the threads.
  void Run(int count, const std::function<void(int)>& piece);
  // [0, count) cut into bands of whole units (the last one what is left), twice as many as
  // the pool's width at most, so that a thread held up elsewhere holds up little; band(i,
  // from, to) for each, i below MaxBands. Without a pool one band, on the caller.
  static void Bands(LWorkPool* pool, int count, int unit,
                    const std::function<void(int, int, int)>& band);
  static int MaxBands(const LWorkPool* pool) { return pool ? 2 * pool->GetWidth() : 1; }
  // A band's unit for Bands: whole units of lines of lineBytes, enough lines that a band
  // holds the pool's band bytes, as less work does not pay for waking a thread.
  static int Unit(const LWorkPool* pool, int unit, size_t lineBytes);

private:
  struct Job {
    const std::function<void(int)>* piece;
    int count;
    int next = 0;
    int done = 0;
  };

  void Serve();
  // Under lock_: runs one piece of the job and says whether there was one.
  bool RunOne(Job& job, std::unique_lock<std::mutex>& lock);

  const int helpers_;
  const size_t bandBytes_;
  std::mutex lock_;
  std::condition_variable work_;
  std::condition_variable finished_;
  // The runs with pieces not yet handed out.
  std::deque<Job*> jobs_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};
