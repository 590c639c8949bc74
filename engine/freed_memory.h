// QMFreedMemory: gives the system back the memory the allocator keeps after the engine's
// jobs free it. glibc keeps what a thread frees in that thread's arena, and after a large
// free it raises its own thresholds so far (twice the largest frame) that little is ever
// returned: an editor whose thumbnail, preview-cache, sound and export jobs decoded 1080p
// frames on a dozen threads held hundreds of megabytes it no longer used. Two rules:
// - the process uses few arenas (LimitArenas, at start): the frames one job frees are the
//   next job's, on whichever thread it runs, instead of each thread keeping its own;
// - once the jobs have gone quiet (none running for kQuietMs after the last one ended),
//   the free pages of every arena go back to the system, and while a job runs at most
//   once every kBusyMs (an export's frames would otherwise pile up in the arenas' free
//   lists beside what it uses).
// The decision is Poll's, on a clock a test gives; the process's instance polls on a thread
// of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class QMFreedMemory {
public:
  static constexpr uint32_t kQuietMs = 500;
  static constexpr uint32_t kBusyMs = 2000;

  // The arenas for a machine of this many processors (0: unknown).
  static int ArenasFor(long processors);
  // Sets the process's arena count; before the threads that allocate start.
  static void LimitArenas();

  // The process's instance (trimming with malloc_trim, polling on its own thread), made on
  // first use; it lives until the process ends.
  static QMFreedMemory& Get();

  // A test's instance: nothing polls on its own; Poll is called with the test's times.
  QMFreedMemory(std::function<uint32_t()> clock, std::function<void()> trim);
  ~QMFreedMemory();
  QMFreedMemory(const QMFreedMemory&) = delete;
  QMFreedMemory& operator=(const QMFreedMemory&) = delete;

  // Around every job of the engine's queues, from any thread.
  void JobStarted();
  void JobEnded();

  // Trims when due at the clock's time; true when it did. The next time it may be due
  // (ms from now) goes to wait, 0 when nothing is pending.
  bool Poll(uint32_t* wait = nullptr);
  int Running() const;
  uint64_t TrimCount() const;

private:
  QMFreedMemory(std::function<uint32_t()> clock, std::function<void()> trim, bool polling);
  void Loop();

  std::function<uint32_t()> clock_;
  std::function<void()> trim_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  int running_ = 0;
  bool pending_ = false;   // a job ended or runs since the last trim
  uint32_t lastEnd_ = 0;   // when the last job ended
  uint32_t lastTrim_ = 0;
  bool trimmed_ = false;   // lastTrim_ is set
  uint64_t trims_ = 0;
  bool stop_ = false;
  std::thread poller_;
};
