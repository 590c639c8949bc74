// The playback thread's request queue: which requests a push keeps, when a pop waits and
// for how long, and that clearing deletes outside the lock.
#include "ui/playback_video_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "llib/unix/thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// A thread object used only for its waits and its stop request; never started.
class WaitOnly : public LThread {
  void ThreadFunction() override {}
};

// Counts how many requests went.
struct Tally {
  int deleted = 0;
};

class Counted : public QMPlaybackVideoRequestSeek {
public:
  Counted(Tally& tally, int position) : QMPlaybackVideoRequestSeek(position), tally_(tally) {}
  ~Counted() override { ++tally_.deleted; }

private:
  Tally& tally_;
};

std::unique_ptr<QMPlaybackVideoRequest> Simple(QMPlaybackVideoState state) {
  return std::make_unique<QMPlaybackVideoRequestSimple>(state);
}
std::unique_ptr<QMPlaybackVideoRequest> Seek(int position) {
  return std::make_unique<QMPlaybackVideoRequestSeek>(position);
}

// What the queue holds, head first: a seek as its position, others as -state.
std::vector<int> Drain(QMPlaybackVideoQueue& queue) {
  std::vector<int> held;
  WaitOnly process;
  process.StopThreadSoon();  // an empty queue answers at once
  while (auto request = queue.Pop(process))
    held.push_back(request->state == kQMPlaybackSeek ? static_cast<QMPlaybackVideoRequestSeek&>(*request).position
                                                     : -int(request->state));
  return held;
}

TEST(PlaybackVideoQueue, PushesKeepWhatTheirRuleSays) {
  struct Case {
    const char* name;
    std::vector<int> before;  // seeks as positions, others as -state
    bool ifEmpty;
    int pushed;
    std::vector<int> after;
  } cases[] = {
      {"a seek replaces both queued seeks, at the tail", {100, -kQMPlaybackPlay, 200}, false, 300,
       {-kQMPlaybackPlay, 300}},
      {"another state stays", {-kQMPlaybackIdle}, false, 50, {-kQMPlaybackIdle, 50}},
      {"into an empty queue", {}, false, 7, {7}},
      {"if empty, into an empty queue", {}, true, 7, {7}},
      {"if empty, into a queue of another state", {-kQMPlaybackRewrite}, true, 7, {-kQMPlaybackRewrite}},
      {"if empty, into a queue of the same state", {1}, true, 7, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMPlaybackVideoQueue queue;
    for (int item : c.before)
      queue.PushUnique(item >= 0 ? Seek(item) : Simple(QMPlaybackVideoState(-item)));
    if (c.ifEmpty)
      queue.PushUniqueIfEmpty(Seek(c.pushed));
    else
      queue.PushUnique(Seek(c.pushed));
    EXPECT_EQ(Drain(queue), c.after);
  }
}

TEST(PlaybackVideoQueue, RequestsThatDoNotStayAreDeleted) {
  Tally tally;
  {
    QMPlaybackVideoQueue queue;
    queue.PushUnique(std::make_unique<Counted>(tally, 1));
    queue.PushUnique(std::make_unique<Counted>(tally, 2));
    EXPECT_EQ(tally.deleted, 1);  // the older seek
    queue.PushUniqueIfEmpty(std::make_unique<Counted>(tally, 3));
    EXPECT_EQ(tally.deleted, 2);  // refused
    queue.PushUnique(Simple(kQMPlaybackPlay));
    EXPECT_TRUE(queue.HasRequest(kQMPlaybackSeek));
    queue.RemoveRequest(kQMPlaybackSeek);
    EXPECT_EQ(tally.deleted, 3);
    EXPECT_FALSE(queue.HasRequest(kQMPlaybackSeek));
    EXPECT_TRUE(queue.HasRequest(kQMPlaybackPlay));
    queue.PushUnique(std::make_unique<Counted>(tally, 4));
    queue.RemoveRequest(kQMPlaybackPlay);
    EXPECT_EQ(Drain(queue), std::vector<int>{4});  // the tail was kept right after a removal
    EXPECT_EQ(tally.deleted, 4);
    queue.PushUnique(std::make_unique<Counted>(tally, 5));
  }
  EXPECT_EQ(tally.deleted, 5);  // the queue's end deletes what it holds
}

TEST(PlaybackVideoQueue, PopWaitsUntilAStopAPushOrItsTimeOut) {
  QMPlaybackVideoQueue queue;
  {
    WaitOnly stopped;
    stopped.StopThreadSoon();
    const auto start = Clock::now();
    EXPECT_EQ(queue.Pop(stopped), nullptr);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  }
  {
    LProcessInterfaceVoid process;
    const auto start = Clock::now();
    EXPECT_EQ(queue.Pop(process), nullptr);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(QMPlaybackVideoQueue::kPopTimeout - 10));
    EXPECT_LT(waited, std::chrono::milliseconds(QMPlaybackVideoQueue::kPopTimeout + 2000));
  }
  {
    // A push while the thread waits ends the wait at once, not at the time-out.
    WaitOnly thread;
    std::atomic<bool> waiting{false};
    std::unique_ptr<QMPlaybackVideoRequest> taken;
    Clock::duration waited{};
    std::thread popper([&] {
      waiting = true;
      const auto start = Clock::now();
      taken = queue.Pop(thread);
      waited = Clock::now() - start;
    });
    while (!waiting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    queue.PushUnique(Seek(42));
    popper.join();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(static_cast<QMPlaybackVideoRequestSeek&>(*taken).position, 42);
    EXPECT_LT(waited, std::chrono::milliseconds(QMPlaybackVideoQueue::kPopTimeout / 2));
  }
}

// A request whose deletion needs the queue from another thread, as a sink that hands its
// end to the playback thread would: it finishes only when the lock is free.
class AsksTheQueue : public QMPlaybackVideoRequestSimple {
public:
  AsksTheQueue(QMPlaybackVideoQueue& queue, std::atomic<int>& answered)
    : QMPlaybackVideoRequestSimple(kQMPlaybackIdle), queue_(queue), answered_(answered) {}
  ~AsksTheQueue() override {
    std::atomic<bool> done{false};
    std::thread other([&] {
      (void)queue_.IsEmpty();
      done = true;
    });
    const auto limit = Clock::now() + std::chrono::seconds(5);
    while (!done && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (done) ++answered_;
    other.join();  // a lock still held would hang here, after the failure is counted
  }

private:
  QMPlaybackVideoQueue& queue_;
  std::atomic<int>& answered_;
};

TEST(PlaybackVideoQueue, ClearDeletesOutsideTheLock) {
  QMPlaybackVideoQueue queue;
  std::atomic<int> answered{0};
  queue.PushUnique(std::make_unique<AsksTheQueue>(queue, answered));
  queue.PushUnique(Seek(1));
  queue.Clear();
  EXPECT_EQ(answered.load(), 1);
  EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
