// How soon a wait on the main thread that dispatches window events notices an event object
// that a worker sets: the time from the worker's Set to the wait's return. The receive
// steps last up to 33 ms, so a wait that only looked between steps would average about 16 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "llib/gui/process_events_handler.h"
#include "llib/unix/signal_object.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

void WaitWakesWhenAWorkerSetsTheObject(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  LSignalObject object;
  for (auto _ : state) {
    object.Reset();
    std::atomic<Clock::rep> setAt{0};
    std::thread worker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      setAt = Clock::now().time_since_epoch().count();
      object.Set();
    });
    ProcessWaitSignalObjectAndProcessEvents(object);
    Clock::time_point woke = Clock::now();
    worker.join();
    state.SetIterationTime(std::chrono::duration<double>(woke - Clock::time_point(Clock::duration(setAt.load())))
                               .count());
  }
}
BENCHMARK(WaitWakesWhenAWorkerSetsTheObject)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
