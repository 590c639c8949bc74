// The export wizard on the main thread: opened in full and driven to the computer file
// panel ("File", then "Video File": two pages built, the preset panel filled from its
// record files), and Back with another file type, which builds the settings page's panel
// again. Goals: under 100 ms and under 50 ms, as the median of 20. The store and the
// presets live in a temporary folder.
#include <benchmark/benchmark.h>

#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "export/default_presets.h"
#include "export/video_export_wizard.h"
#include "export/video_export_wizard_pages.h"
#include "llib/gui/application.h"
#include "llib/sys/settings_store.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Prepare() {
  static bool done = [] {
    if (!BenchUseTemporaryUserFolders("/tmp/qm-export-wizard-bench.XXXXXX")) return false;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::test::EnsureGuiApplication();
    CreateDefaultComputerPresets("ComputerPresets");
    CreateDefaultPortablePresets("PortablePresets");
    return LSettingsSynchronize();
  }();
  return done;
}

void MedianOf20(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true);
}

// Runs the full wizard and the step inside it on the wizard in front; the step ends it.
bool RunWizard(BenchWindow& parent, LVideoExportSettings& settings,
               const std::function<void(LWizard&)>& step) {
  bool reached = false;
  QTimer::singleShot(0, [&] {
    auto* wizard =
        dynamic_cast<LWizard*>(LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()));
    if (wizard == nullptr) return;
    reached = true;
    step(*wizard);
    wizard->Close(kLCommandCancel);
  });
  QMVideoExportWizard::Open(parent.GetWindowRef(), settings, nullptr);
  return reached;
}

bool ShowsComputerPanel(LWizard& wizard) {
  auto* page = dynamic_cast<QMVideoExportWizardPageVideoFileSettings*>(wizard.GetCurrentPage());
  return page != nullptr && page->GetFilePanel() != nullptr;
}

void BM_OpenToComputerPanel(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("the store could not be prepared");
  BenchWindow parent;
  parent.Open(800, 600);
  LVideoExportSettings settings;
  settings.Load("Bench");
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    bool shown = false;
    double seconds = 0;
    RunWizard(parent, settings, [&](LWizard& wizard) {
      wizard.RunCommand(1000);
      wizard.RunCommand(1100);
      shown = ShowsComputerPanel(wizard);
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    });
    if (!shown) return state.SkipWithError("the computer panel did not show");
    state.SetIterationTime(seconds);
  }
  parent.DestroyCommon();
}
BENCHMARK(BM_OpenToComputerPanel)->Apply(MedianOf20)->UseManualTime();

void BM_BackAndAnotherFileType(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("the store could not be prepared");
  BenchWindow parent;
  parent.Open(800, 600);
  LVideoExportSettings settings;
  settings.Load("Bench");
  bool reached = RunWizard(parent, settings, [&](LWizard& wizard) {
    wizard.RunCommand(1000);
    wizard.RunCommand(1100);
    int i = 0;
    for (auto _ : state) {
      wizard.RunCommand(LWizard::kBackId);
      wizard.RunCommand((i++ & 1) ? 1100 : 1101);
    }
    if (!ShowsComputerPanel(wizard)) state.SkipWithError("no file panel at the end");
  });
  if (!reached) state.SkipWithError("the wizard did not open");
  parent.DestroyCommon();
}
BENCHMARK(BM_BackAndAnotherFileType)->Apply(MedianOf20);

}  // namespace
