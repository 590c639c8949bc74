// The main window's relayout when its size changes: LayoutControls of the real window with
// its empty panels standing in for the views (the dividers' ratios read for the tab, the
// limits, every panel, bar and tab bar moved), alternating between two sizes so that each
// call is a new size; and the placement rules alone. There is no outside tool to compare
// with; the goal is under 1 ms a relayout.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/main_dialog.h"
#include "app/main_window_layout.h"
#include "platform/ui/test_gui_application.h"

namespace {

class BenchMainDialog : public MainDialog {
public:
  BenchMainDialog(benchmark::State& state, bool resize) : state_(state), resize_(resize) {}
  void EvLaunched() override {
    int width = 0, height = 0;
    LWindow::GetClientSize(width, height);
    bool wide = false;
    for (auto _ : state_) {
      wide = resize_ && !wide;
      LayoutControls(width + (wide ? 40 : 0), height + (wide ? 20 : 0));
    }
    CmExit();
  }

private:
  benchmark::State& state_;
  bool resize_;
};

void RunWindow(benchmark::State& state, bool resize) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchMainDialog window(state, resize);
  if (window.Run() != 0)
    state.SkipWithError("the main window did not run");
}

void BM_MainWindowRelayoutOnResize(benchmark::State& state) { RunWindow(state, true); }
BENCHMARK(BM_MainWindowRelayoutOnResize)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same size again, as after a divider moved: the bars' places are stored for the tab.
void BM_MainWindowRelayoutSameSize(benchmark::State& state) { RunWindow(state, false); }
BENCHMARK(BM_MainWindowRelayoutSameSize)->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_MainWindowPlacementRules(benchmark::State& state) {
  QMMainWindowLayoutInput in;
  in.y = 85, in.width = 1500, in.bottom = 900, in.bar1 = 500, in.bar2 = 1000, in.bar3 = 450;
  int n = 0;
  for (auto _ : state) {
    in.binsDocked = (n & 1) != 0, in.clipPreviewDocked = (n & 2) != 0, in.singlePreview = (n & 4) != 0;
    ++n;
    benchmark::DoNotOptimize(QMLayOutMainWindow(in));
  }
}
BENCHMARK(BM_MainWindowPlacementRules);

}  // namespace
