// Wake-up latency of an event object set on one thread and awaited on another: the time
// from just before Set to the waiter's return, as a median over all rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A worker waiting the way long operations wait: on the object together with its stop request.
class PongThread : public LThread {
public:
  ~PongThread() override { StopThreadNow(); }
  LSignalObject ping;
  LSignalObject pong;
  std::atomic<int64_t> setAt{0};
  std::vector<int64_t> latencies;
  bool withStopRequest = false;

private:
  void ThreadFunction() override {
    for (;;) {
      int result = withStopRequest ? ProcessWaitSignal(ping, kLWaitForever) : (ping.WaitEvent(kLWaitForever) > 0 ? 0 : 2);
      if (result != kLWaitSignaled || IsToStop())
        return;
      latencies.push_back(NowNs() - setAt.load());
      ping.Reset();
      pong.Set();
    }
  }
};

void RunRounds(benchmark::State& state, bool withStopRequest) {
  PongThread thread;
  thread.withStopRequest = withStopRequest;
  thread.latencies.reserve(1 << 20);
  thread.Start(LThread::kPriorityNormal);
  for (auto _ : state) {
    thread.setAt.store(NowNs());
    thread.ping.Set();
    thread.pong.WaitEvent(kLWaitForever);
    thread.pong.Reset();
  }
  thread.StopThreadSoon();
  thread.ping.Set();
  thread.WaitToStop();
  std::vector<int64_t>& l = thread.latencies;
  if (l.empty())
    return;
  std::sort(l.begin(), l.end());
  state.counters["median_us"] = static_cast<double>(l[l.size() / 2]) / 1000.0;
  state.counters["p99_us"] = static_cast<double>(l[l.size() * 99 / 100]) / 1000.0;
}

void BM_SignalObjectWakeUp(benchmark::State& state) { RunRounds(state, false); }
void BM_ThreadProcessWaitSignalWakeUp(benchmark::State& state) { RunRounds(state, true); }

}  // namespace

BENCHMARK(BM_SignalObjectWakeUp)->UseRealTime();
BENCHMARK(BM_ThreadProcessWaitSignalWakeUp)->UseRealTime();
