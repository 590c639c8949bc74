// The computer preset panel on the main thread as the user drives it: a preset chosen
// (command 11013: the preset's record file read, the lists refilled, every listed preset
// checked for what this build writes) and a file format chosen (command 11014: the output
// settings saved to and loaded from the settings store). Goal: each under 16 ms, one frame
// at 60 Hz, as the median of 50. The store and the presets live in a temporary folder
// filled as a user's would be.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_user_folders.h"
#include "bench/bench_window.h"
#include "export/default_presets.h"
#include "export/preset_panel.h"
#include "llib/sys/settings_domain.h"
#include "llib/sys/settings_store.h"
#include "platform/ui/test_gui_application.h"

namespace {

bool Prepare() {
  static bool done = [] {
    if (!BenchUseTemporaryUserFolders("/tmp/qm-export-panel-bench.XXXXXX")) return false;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::sys::PreferencesDomain& domain = LSettingsGetDomain(kLSettingsCurrentUser);
    for (int i = 0; i < 3000; ++i)
      domain.Set("Section" + std::to_string(i % 40) + "/Key" + std::to_string(i), std::to_string(i));
    for (int type = 0; type < kLOutputTypeCount; ++type) LVideoOutputSettings(type, "VideoOutput").Save();
    CreateDefaultComputerPresets("ComputerPresets");
    return LSettingsSynchronize();
  }();
  return done;
}

// Each choice timed on its own: a frame's budget is about one choice, not an average of many.
void MedianOf50(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true);
}

struct PanelOnScreen {
  PanelOnScreen() {
    platform::ui::test::EnsureGuiApplication();
    host.Open(700, 360);
    panel = std::make_unique<LPresetPanelComputer>("ComputerPresets", nullptr, false);
    panel->Init(host);
    panel->MovePixels(0, 0, 680, 240);
    char key[260] = "HD 720p";
    panel->SetActivePreset(key);
  }
  ~PanelOnScreen() {
    panel.reset();
    host.DestroyCommon();
  }
  // Selects the text in the list and runs the command the choice gives.
  void Choose(int list, const char* text, int command) {
    panel->PDLSetCurSel(list, text);
    panel->RunCommand(command);
  }
  BenchWindow host;
  std::unique_ptr<LPresetPanelComputer> panel;
};

// Alternates between two entries of the list, a real change each time.
void ChooseInTurn(benchmark::State& state, int list, const char* first, const char* second, int command) {
  if (!Prepare()) return state.SkipWithError("the store could not be prepared");
  PanelOnScreen screen;
  int i = 0;
  for (auto _ : state) screen.Choose(list, (i++ & 1) ? first : second, command);
}

void BM_ChoosePreset(benchmark::State& state) {
  ChooseInTurn(state, LPresetPanelBase::kPresetList, "HD 720p", "HD 1080p", LPresetPanelBase::kPresetChosen);
}
BENCHMARK(BM_ChoosePreset)->Apply(MedianOf50);

void BM_ChooseFileFormat(benchmark::State& state) {
  ChooseInTurn(state, LPresetPanelBase::kFormatList, ".mp4", ".mkv", LPresetPanelBase::kFormatChosen);
}
BENCHMARK(BM_ChooseFileFormat)->Apply(MedianOf50);

}  // namespace
