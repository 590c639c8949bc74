// 10,000 progress steps of the status bar as an export gives them (one per frame, the main
// loop turning after each), against QProgressBar::setValue in the same run. The goals:
// under 10 µs a step, no more repaints of the bar than frames, and within 2 times of the
// plain progress bar.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProgressBar>

#include <chrono>
#include <cstdlib>

#include "bench/bench_window.h"
#include "llib/gui/status_bar.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSteps = 10000;

class PaintCounter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return QObject::eventFilter(watched, event);
  }
  long paints = 0;
};

// Seconds spent in the calls alone, the main loop turned after each.
template <class Step>
double Run(Step step) {
  double spent = 0;
  for (int i = 0; i < kSteps; ++i) {
    auto start = Clock::now();
    step(i);
    spent += std::chrono::duration<double>(Clock::now() - start).count();
    QCoreApplication::processEvents();
  }
  return spent;
}

void BM_StatusBarProgressAtExportRate(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  if (!window.Open()) {
    state.SkipWithError("no window");
    return;
  }
  LStatusBar bar;
  bar.StatusBarInit(window);
  int edges[] = {100, -1};
  bar.StatusBarSetParts(2, edges);
  bar.StatusBarAddProgress(1);
  QWidget* widget = platform::ui::NativeWidget(window.FindControlHandle(LStatusBar::kProgressBarId));
  PaintCounter ours;
  widget->installEventFilter(&ours);

  QProgressBar plain(platform::ui::NativeWidget(window.GetWindowRef()));
  plain.setRange(0, 100);
  plain.setGeometry(10, 10, 200, 15);
  plain.show();
  PaintCounter theirs;
  plain.installEventFilter(&theirs);

  double oursSeconds = 0, theirsSeconds = 0;
  for (auto _ : state) {
    oursSeconds += Run([&bar](int i) { bar.StatusBarSetProgress(double(i) / kSteps); });
    theirsSeconds += Run([&plain](int i) { plain.setValue(i * 100 / kSteps); });
  }
  double runs = double(state.iterations());
  state.counters["us_per_step"] = oursSeconds / runs / kSteps * 1e6;
  state.counters["qprogressbar_us_per_step"] = theirsSeconds / runs / kSteps * 1e6;
  state.counters["ratio"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0;
  state.counters["repaints_per_frame"] = double(ours.paints) / (runs * kSteps);
  state.counters["qprogressbar_repaints_per_frame"] = double(theirs.paints) / (runs * kSteps);
  widget->removeEventFilter(&ours);
  window.DestroyCommon();
}

BENCHMARK(BM_StatusBarProgressAtExportRate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
