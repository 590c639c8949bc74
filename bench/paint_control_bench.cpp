// Four worker threads each asking 1,000 repaints a second of one paint control for 5 s,
// against QWidget::update called as often from the main thread, in the same run. The
// goals: never more than one pending job per view, no main-loop step over 5 ms, and paints
// per second within 1.2 times of the main thread's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "llib/gui/paint_control.h"
#include "llib/gui/paint_request_queue.h"
#include "bench/bench_window.h"
#include "llib/gui/window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPane = 10;
constexpr int kWorkers = 4;
constexpr int kPerSecond = 1000;
constexpr auto kRun = std::chrono::seconds(5);

class Counting : public LPaintControl {
public:
  void Paint(LPaintContext& ctx) override {
    ++paints;
    FillRect(ctx, LGuiColor(10, 20, 30), 0, 0, surfaceWidth, surfaceHeight);
  }
  long paints = 0;
};

struct Steps {
  double longest = 0;
  // On a shared machine one step in thousands may wait for a processor: the 99th
  // percentile tells the loop's own cost apart from that.
  double p99 = 0;
};

// Runs the main loop for the run's time; its steps in ms.
Steps RunLoop(const std::function<void(int step)>& each) {
  std::vector<double> steps;
  auto end = Clock::now() + kRun;
  for (int step = 0; Clock::now() < end; ++step) {
    each(step);
    auto start = Clock::now();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    steps.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::sort(steps.begin(), steps.end());
  if (steps.empty()) return {};
  return {steps.back(), steps[steps.size() * 99 / 100]};
}

void BM_WorkerRepaintsAgainstMainThreadUpdates(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  if (!window.Open() || window.AddPaintControl(kPane, 10, 10, 300, 200) == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  Counting control;
  control.Init(window, kPane);
  QWidget* widget = platform::ui::NativeWidget(window.FindControlHandle(kPane));
  for (auto _ : state) {
    platform::ui::test::RunPendingEvents();
    control.paints = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> maxPending{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kWorkers; ++t) {
      workers.emplace_back([&, t] {
        auto next = Clock::now();
        for (int i = 0; !stop.load(); ++i) {
          control.Update(t * 20 + i % 10, i % 7, 12, 12);
          int pending = LPaintRequestQueue::Shared().PendingJobs();
          int seen = maxPending.load();
          while (pending > seen && !maxPending.compare_exchange_weak(seen, pending)) {
          }
          next += std::chrono::microseconds(1000000 / kPerSecond);
          std::this_thread::sleep_until(next);
        }
      });
    }
    Steps workerStep = RunLoop([](int) {});
    stop = true;
    for (auto& w : workers) w.join();
    platform::ui::test::RunPendingEvents();
    double workerPaints = double(control.paints) / kRun.count();

    // The same number of requests a second, asked on the main thread.
    control.paints = 0;
    auto start = Clock::now();
    long asked = 0;
    Steps mainStep = RunLoop([&](int) {
      long due = long(std::chrono::duration<double>(Clock::now() - start).count() * kWorkers * kPerSecond);
      for (; asked < due; ++asked) widget->update(int(asked % 40), int(asked % 7), 12, 12);
    });
    platform::ui::test::RunPendingEvents();
    double mainPaints = double(control.paints) / kRun.count();

    state.counters["max_pending_jobs"] = maxPending.load();
    state.counters["worker_longest_step_ms"] = workerStep.longest;
    state.counters["main_longest_step_ms"] = mainStep.longest;
    state.counters["worker_p99_step_ms"] = workerStep.p99;
    state.counters["main_p99_step_ms"] = mainStep.p99;
    state.counters["worker_paints_per_s"] = workerPaints;
    state.counters["main_paints_per_s"] = mainPaints;
    state.counters["paints_ratio"] = mainPaints > 0 ? workerPaints / mainPaints : 0;
  }
  control.DestroyPaintControl();
  window.DestroyCommon();
}
BENCHMARK(BM_WorkerRepaintsAgainstMainThreadUpdates)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
