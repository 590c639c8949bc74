// Queued notifications of the sound and preview caches, 10,000 a second from four worker
// threads for 5 s, into the main window and, in the same run, into a handler that does
// nothing (goal: every one handled, main-loop latency under 20 ms, the window within 2x of
// the empty handler). Each notification carries its send time; the main thread reads the
// clock as it handles it, so the latency is the queue's wait plus what the window does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/main_dialog.h"
#include "platform/main_queue/test_main_loop.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kThreads = 4;
constexpr int kPerSecond = 10000;
constexpr double kSeconds = 5;

// The record the queues post, followed by its send time.
struct Timed {
  QMProcessQueueNotificationData record;
  int64_t sentNs = 0;
};

int64_t Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

struct Latencies {
  std::vector<int64_t> ns;
  void Add(const void* data) { ns.push_back(Now() - static_cast<const Timed*>(data)->sentNs); }
};

class EmptyHandler : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void* data, unsigned long) override {
    const auto& timed = *static_cast<const Timed*>(data);
    delete timed.record.customData;
    latencies.Add(data);
  }
  Latencies latencies;
};

// The main window as the engine reaches it, timing each notification it takes.
class TimedWindow : public MainDialog {
public:
  void EvQueuedNotifyData(unsigned type, const void* data, unsigned long length) override {
    MainDialog::EvQueuedNotifyData(type, data, length);
    latencies.Add(data);
  }
  Latencies latencies;
};

// Four threads post types 2 and 3 (progress with custom data) at the pace; true when all
// were handled.
bool Drive(TestMainLoop& loop, LQueuedNotifyDataHandler& handler, const Latencies& seen) {
  const int total = static_cast<int>(kPerSecond * kSeconds);
  const int perThread = total / kThreads;
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&handler, perThread, start, t] {
      const auto step = std::chrono::nanoseconds(1000000000LL * kThreads / kPerSecond);
      for (int i = 0; i < perThread; ++i) {
        std::this_thread::sleep_until(start + step * i + step * t / kThreads);
        Timed timed;
        timed.record.kind = QMProcessQueueNotificationData::kCustomData;
        const bool sound = (i + t) % 2 == 0;
        if (sound) {
          auto* progress = new QMQueueItemNotifyCustomDataSoundProgress;
          progress->percent = static_cast<int8_t>(i % 100);
          timed.record.customData = progress;
        } else {
          timed.record.customData = new QMQueueItemNotifyCustomDataVideoCache;
        }
        timed.sentNs = Now();
        handler.PostNotifyFromSender(sound ? 2 : 3, &timed, sizeof timed);
      }
    });
  }
  const bool done = loop.RunUntil([&] { return seen.ns.size() >= static_cast<size_t>(perThread * kThreads); });
  for (std::thread& thread : threads)
    thread.join();
  loop.RunPending();
  return done;
}

void Report(benchmark::State& state, Latencies& latencies, bool done) {
  std::vector<int64_t>& ns = latencies.ns;
  std::sort(ns.begin(), ns.end());
  state.counters["handled"] = static_cast<double>(ns.size());
  state.counters["all_handled"] = done ? 1 : 0;
  if (ns.empty())
    return;
  double sum = 0;
  for (int64_t v : ns)
    sum += static_cast<double>(v);
  state.counters["mean_latency_ms"] = sum / static_cast<double>(ns.size()) / 1e6;
  state.counters["p99_latency_ms"] = static_cast<double>(ns[ns.size() * 99 / 100]) / 1e6;
  state.counters["max_latency_ms"] = static_cast<double>(ns.back()) / 1e6;
}

void EmptyHandlerPosts(benchmark::State& state) {
  TestMainLoop loop;
  for (auto _ : state) {
    EmptyHandler handler;
    const bool done = Drive(loop, handler, handler.latencies);
    handler.QueuedNotifyDataHandlerDestroy();
    Report(state, handler.latencies, done);
  }
}

void MainWindowPosts(benchmark::State& state) {
  TestMainLoop loop;
  platform::ui::test::EnsureGuiApplication();
  for (auto _ : state) {
    TimedWindow window;
    const bool done = Drive(loop, window, window.latencies);
    window.QueuedNotifyDataHandlerDestroy();
    Report(state, window.latencies, done);
  }
}

BENCHMARK(EmptyHandlerPosts)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(MainWindowPosts)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
