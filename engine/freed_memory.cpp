/*
 * Counts the running jobs and notes when they start, end and are trimmed after, all under lock_.
 * Poll decides from these times whether a trim is due or how long to wait, and Loop sleeps for
 * that long on the process's own thread. Job calls wake that thread so that it asks again.
 */
#include "engine/freed_memory.h"

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace {

uint32_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Wraps after about 49.7 days; Poll takes unsigned differences, which stay right across one
  // wrap.
  return static_cast<uint32_t>(now.tv_sec * 1000u + now.tv_nsec / 1000000);
}

}  // namespace

int QMFreedMemory::ArenasFor(long processors) {
  // One arena for every four processors, two at least and eight at most: the engine's
  // threads allocate frames, not millions of small blocks, so they rarely wait for one.
  if (processors <= 0) return 2;
  return static_cast<int>(std::clamp(processors / 4, 2L, 8L));
}

void QMFreedMemory::LimitArenas() { mallopt(M_ARENA_MAX, ArenasFor(sysconf(_SC_NPROCESSORS_ONLN))); }

QMFreedMemory& QMFreedMemory::Get() {
  // Never deleted: workers may end a job while the process exits.
  static QMFreedMemory* instance = new QMFreedMemory(MonotonicMs, [] { malloc_trim(0); }, true);
  return *instance;
}

QMFreedMemory::QMFreedMemory(std::function<uint32_t()> clock, std::function<void()> trim)
    : QMFreedMemory(std::move(clock), std::move(trim), false) {}

QMFreedMemory::QMFreedMemory(std::function<uint32_t()> clock, std::function<void()> trim, bool polling)
    : clock_(std::move(clock)), trim_(std::move(trim)) {
  if (polling) poller_ = std::thread([this] { Loop(); });
}

QMFreedMemory::~QMFreedMemory() {
  {
    // Set under the lock, so the poller cannot miss it between its check and its sleep.
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  if (poller_.joinable()) poller_.join();
}

void QMFreedMemory::JobStarted() {
  bool first;
  {
    std::lock_guard<std::mutex> hold(lock_);
    first = !pending_;
    if (first) {
      pending_ = true;
      // The busy interval starts with the first job after a trim, so a job that has just begun is
      // not trimmed for at once.
      lastTrim_ = clock_();
      trimmed_ = true;
    }
    ++running_;
  }
  if (first) wake_.notify_all();
}

void QMFreedMemory::JobEnded() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (running_ > 0) --running_;
    pending_ = true;
    lastEnd_ = clock_();
  }
  wake_.notify_all();
}

bool QMFreedMemory::Poll(uint32_t* wait) {
  std::unique_lock<std::mutex> hold(lock_);
  if (wait != nullptr) *wait = 0;
  if (!pending_) return false;
  const uint32_t now = clock_();
  uint32_t left;
  // Idle, the wait runs from the last end: 200 ms after it, 300 remain.
  if (running_ == 0) {
    const uint32_t since = now - lastEnd_;
    left = since >= kQuietMs ? 0 : kQuietMs - since;
  } else {
    const uint32_t since = now - lastTrim_;
    left = trimmed_ && since < kBusyMs ? kBusyMs - since : 0;
  }
  if (left > 0) {
    if (wait != nullptr) *wait = left;
    return false;
  }
  // Cleared before the lock is released, so a job that starts or ends during the trim sets it
  // again and is not forgotten.
  pending_ = running_ > 0;
  lastTrim_ = now;
  trimmed_ = true;
  ++trims_;
  hold.unlock();
  // Outside the lock: the trim takes every arena's lock in turn, and jobs go on meanwhile.
  trim_();
  if (wait != nullptr) {
    std::lock_guard<std::mutex> again(lock_);
    *wait = pending_ ? kBusyMs : 0;
  }
  return true;
}

int QMFreedMemory::Running() const {
  std::lock_guard<std::mutex> hold(lock_);
  return running_;
}

uint64_t QMFreedMemory::TrimCount() const {
  std::lock_guard<std::mutex> hold(lock_);
  return trims_;
}

void QMFreedMemory::Loop() {
  std::unique_lock<std::mutex> hold(lock_);
  while (!stop_) {
    // Poll takes lock_ itself, and a std::mutex cannot be locked twice by one thread.
    hold.unlock();
    uint32_t wait = 0;
    Poll(&wait);
    hold.lock();
    if (stop_) break;
    // A job may have started since Poll returned; pending_ then leads to a timed wait of 10 ms or
    // more instead of an open-ended one.
    if (wait == 0 && !pending_)
      wake_.wait(hold, [this] { return stop_ || pending_; });
    else
      wake_.wait_for(hold, std::chrono::milliseconds(std::max<uint32_t>(wait, 10)));
  }
}
