// Handles of one source or sink are copied and dropped on many threads at once; the
// last one to let go deletes. Run under ThreadSanitizer, a count that is not atomic,
// or a release that does not order the other holders' writes before the delete,
// shows as a race.
#include "llib/media/media_handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "llib/media/sample_codecs.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"
#include "llib/media/sound_test_support.h"

namespace {

constexpr int kThreads = 8;

// Each holder thread writes its own slot before it lets go; the destructor reads
// every slot, so it must see all those writes.
class StampSource : public LSoundSourceBase {
public:
  StampSource() : LSoundSourceBase(48000, 2, kLSoundMaxSample16) {}
  ~StampSource() override {
    int sum = 0;
    for (int s : stamps) sum += s;
    stampTotal.fetch_add(sum);
    destroyed.fetch_add(1);
  }
  void Read(int* buffer, int frames) override { ClearAudioBuffer(buffer, frames, 2); }
  int64_t GetPositionSample() override { return 0; }
  int64_t GetEndSample() override { return 0; }

  int stamps[kThreads] = {};
  static inline std::atomic<int> stampTotal{0};
  static inline std::atomic<int> destroyed{0};
};

TEST(MediaHandle, CopiesOnManyThreadsDeleteOnce) {
  StampSource::stampTotal = 0;
  StampSource::destroyed = 0;
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    auto* impl = new StampSource;
    LSoundSource shared(impl);
    std::latch start(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([own = shared, impl, t, &start]() mutable {
        start.arrive_and_wait();
        for (int i = 0; i < 1000; ++i) {
          LSoundSource a(own);
          LSoundSource b;
          b = a;
          a.Close();
          own = b;
        }
        impl->stamps[t] = 1;
        own.Close();
      });
    }
    start.arrive_and_wait();
    shared.Close();
    for (auto& th : threads) th.join();
    ASSERT_EQ(StampSource::destroyed.load(), round + 1);
  }
  EXPECT_EQ(StampSource::stampTotal.load(), kRounds * kThreads);
}

// A producer opens sources and hands copies to workers that read them while it keeps
// the latest one, as the engine hands sources to worker and playback threads; every
// source is deleted exactly once, on whichever thread held it last.
TEST(MediaHandle, SourcesHandedToWorkersAreReleasedWhereverTheyEnd) {
  constexpr int kSources = 2000;
  int before = soundtest::VectorSource::live.load();
  std::mutex lock;
  std::condition_variable changed;
  std::deque<LSoundSource> queue;
  bool done = false;
  std::atomic<int64_t> framesRead{0};

  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      int buffer[2 * 64];
      for (;;) {
        LSoundSource source;
        {
          std::unique_lock<std::mutex> hold(lock);
          changed.wait(hold, [&] { return done || !queue.empty(); });
          if (queue.empty()) return;
          source = queue.front();
          queue.front().Close();
          queue.pop_front();
        }
        while (!source.IsEnd()) {
          source.Read(buffer, 64);
          framesRead.fetch_add(64);
        }
      }
    });
  }

  LSoundSource latest;
  for (int i = 0; i < kSources; ++i) {
    LSoundSource fresh(new soundtest::VectorSource(48000, 2, kLSoundMaxSample16, std::vector<int>(2 * 256, i)));
    {
      std::lock_guard<std::mutex> hold(lock);
      queue.push_back(fresh);
    }
    changed.notify_one();
    latest = fresh;  // the producer only holds it; it never reads a source it handed on
  }
  latest.Close();
  {
    std::lock_guard<std::mutex> hold(lock);
    done = true;
  }
  changed.notify_all();
  for (auto& th : workers) th.join();
  EXPECT_EQ(framesRead.load(), int64_t(kSources) * 256);
  EXPECT_EQ(soundtest::VectorSource::live.load(), before);
}

class StampSink : public LSoundSinkBase {
public:
  StampSink() : LSoundSinkBase(48000, 1) {}
  ~StampSink() override { destroyed.fetch_add(1); }
  void Write(const int*, int frames) override { AddFramesWritten(frames); }
  static inline std::atomic<int> destroyed{0};
};

TEST(MediaHandle, SinkHandlesShareAcrossThreads) {
  StampSink::destroyed = 0;
  for (int round = 0; round < 25; ++round) {
    LSoundSink shared(new StampSink);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([own = shared]() mutable {
        for (int i = 0; i < 1000; ++i) {
          LSoundSink copy(own);
          own = copy;
        }
      });
    }
    // One thread writes while the others only hold copies.
    int samples[16] = {};
    shared.Write(samples, 16);
    EXPECT_EQ(shared.GetFramesWritten(), 16);
    shared.Close();
    for (auto& th : threads) th.join();
  }
  EXPECT_EQ(StampSink::destroyed.load(), 25);
}

}  // namespace
