/*
 * Checks who is told to stop, which thread counts as playback, and that a stop is delivered with
 * the list's lock released. The simple player records the thread of each stop; the threaded one
 * keeps a worker asking the list until it is stopped.
 */
#include "llib/capture/playback_single.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class Player : public QMPlaybackSingle {
public:
  // Leaves the list while EvSinglePlaybackStop is still this class's own; in the base destructor
  // it would already be pure virtual.
  ~Player() override { PlaybackSingleDestroy(); }
  using QMPlaybackSingle::PlaybackSingleDestroy;

  std::vector<std::thread::id> stops;

protected:
  void EvSinglePlaybackStop() override { stops.push_back(std::this_thread::get_id()); }
};

TEST(PlaybackSingleTest, StartingOneStopsTheOthersOnTheStartingThread) {
  Player a, b, c;
  for (Player* p : {&a, &b, &c}) p->PlaybackSingleInit();
  std::thread::id starter;
  std::thread([&] {
    starter = std::this_thread::get_id();
    b.PlaybackSingleStopAllExceptThis();
  }).join();
  EXPECT_TRUE(b.stops.empty());
  for (Player* p : {&a, &c}) EXPECT_EQ(p->stops, std::vector<std::thread::id>{starter});

  c.PlaybackSingleDestroy();
  c.PlaybackSingleDestroy();  // harmless twice
  b.PlaybackSingleStopAllExceptThis();
  // One stop from the starter thread and one from this thread; c left the list between them.
  EXPECT_EQ(a.stops.size(), 2u);
  EXPECT_EQ(c.stops.size(), 1u) << "a player out of the list is not told";
}

TEST(PlaybackSingleTest, OnlyTheRecordedThreadIsAPlaybackThread) {
  Player a;
  a.PlaybackSingleInit();
  // Each flag starts at the value that fails, so the thread must really have set it.
  std::atomic<bool> recorded{false}, done{false}, onPlayback{false}, afterDestroy{true};
  std::thread playback([&] {
    a.PlaybackSingleSetThread();
    recorded = true;
    onPlayback = QMPlaybackSingle::IsCurrentThreadPlayback();
    while (!done) std::this_thread::yield();
    // The thread still remembers its player, but the entry is gone from the list, and both are
    // needed.
    afterDestroy = QMPlaybackSingle::IsCurrentThreadPlayback();
  });
  while (!recorded) std::this_thread::yield();
  EXPECT_FALSE(QMPlaybackSingle::IsCurrentThreadPlayback());
  a.PlaybackSingleDestroy();
  done = true;
  playback.join();
  EXPECT_TRUE(onPlayback);
  EXPECT_FALSE(afterDestroy);
}

// A playback thread that has ended leaves no playback thread behind, though the system
// most often gives its id to the next thread.
TEST(PlaybackSingleTest, AnEndedPlaybackThreadsIdIsNoPlaybackThreadLater) {
  // Stays registered throughout, so its entry keeps the ended thread's id.
  Player a;
  a.PlaybackSingleInit();
  pthread_t first{};
  std::thread([&] {
    a.PlaybackSingleSetThread();
    first = pthread_self();
  }).join();
  for (int k = 0; k < 20; ++k) {
    bool sameId = false, onPlayback = true;
    std::thread([&] {
      sameId = pthread_equal(first, pthread_self());
      onPlayback = QMPlaybackSingle::IsCurrentThreadPlayback();
    }).join();
    EXPECT_FALSE(onPlayback) << "thread " << k << (sameId ? ", given the ended thread's id" : "");
  }
}

// Stopping waits for the player's own thread, which is busy asking the list: the list's
// lock must not be held meanwhile.
class ThreadedPlayer : public QMPlaybackSingle {
public:
  void Run() {
    // Registered before the worker starts, since PlaybackSingleSetThread marks an existing entry.
    PlaybackSingleInit();
    worker = std::thread([this] {
      PlaybackSingleSetThread();
      while (!stop) (void)IsCurrentThreadPlayback();
    });
  }
  ~ThreadedPlayer() override {
    // The worker uses this object, so it is joined before anything is torn down.
    EvSinglePlaybackStop();
    PlaybackSingleDestroy();
  }

protected:
  void EvSinglePlaybackStop() override {
    stop = true;
    // A second stop, as from the destructor, finds nothing left to join.
    if (worker.joinable()) worker.join();
  }

private:
  std::atomic<bool> stop{false};
  std::thread worker;
};

// With the lock held, the join would wait for a worker that waits for the lock, and this test
// would hang.
TEST(PlaybackSingleTest, StoppingAPlayerThatWaitsForItsThreadsDoesNotDeadlock) {
  ThreadedPlayer first, second;
  first.Run();
  second.Run();
  Player starter;
  starter.PlaybackSingleInit();
  std::thread a([&] { starter.PlaybackSingleStopAllExceptThis(); });
  a.join();
}

}  // namespace
