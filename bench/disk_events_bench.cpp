// A volume's arrival as the window hears it: from the source's report of a mounted disk to
// the window's command, through the window's listener (a fake source in place of the mount
// table watch, so the figure is the listener's and the command's dispatch alone). Goal:
// under 1 ms. The mount table side, from a mount to the question's window, is timed by
// tools/screenshot-removable-media's set-up, not here.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bench/bench_window.h"
#include "llib/gui/disk_event_listener.h"
#include "platform/ui/test_gui_application.h"

namespace {

class Source : public LDiskEventSource {
public:
  static std::function<void(const LDiskDescription&)> appeared, disappeared;
  void Start(std::function<void(const LDiskDescription&)> in, std::function<void(const LDiskDescription&)> out) override {
    appeared = std::move(in);
    disappeared = std::move(out);
  }
};
std::function<void(const LDiskDescription&)> Source::appeared, Source::disappeared;

class Heard : public BenchWindow {
public:
  void Command(int command, int) override {
    if (command == 2550)
      ++mounted;
  }
  int mounted = 0;
};

void BM_MountReportToCommand(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  std::string folder = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/qm_disk_bench.XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  LDiskEventListener::SetSourceFactory([] { return std::make_unique<Source>(); });
  {
    Heard window;
    if (!window.Open() || !LDiskEventListener::HandleDiskLoad(window, 2550, false) || !Source::appeared) {
      state.SkipWithError("no window or listener");
    } else {
      LDiskDescription disk;
      disk.bsdName = "sdz1";
      disk.volumePath = folder;
      disk.ejectable = true;
      double worst = 0;
      for (auto _ : state) {
        disk.appearanceTime = LDiskEventListenerNow();
        const auto start = std::chrono::steady_clock::now();
        Source::appeared(disk);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = ms > worst ? ms : worst;
        state.PauseTiming();
        Source::disappeared(disk);
        state.ResumeTiming();
      }
      state.counters["worst_ms"] = worst;
      if (window.mounted != static_cast<int>(state.iterations()))
        state.SkipWithError("a report did not reach the command");
    }
    window.DestroyCommon();
  }
  LDiskEventListener::SetSourceFactory(nullptr);
  Source::appeared = Source::disappeared = nullptr;
  rmdir(folder.c_str());
}
BENCHMARK(BM_MountReportToCommand)->Unit(benchmark::kMicrosecond);

}  // namespace
