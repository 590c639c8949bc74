// One mouse move through a window whose mouse is shared by 20 handlers (each hears it,
// takes the point and arms its hover timer), against Qt delivering the same move to a bare
// widget, in the same run. The goals: under 20 µs an event, and within 5 times Qt's time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

#include "llib/gui/mouse_handler.h"
#include "bench/bench_window.h"
#include "llib/gui/window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

constexpr int kHandlers = 20;

class Counting : public LMouseHandler {
public:
  void EvMouseMove(int x, int y) override { sum += x + y; }
  long sum = 0;
};

void EnsureApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
}

// Alternating points, so every event is a real move.
void Move(QWidget* widget, int i) {
  QPointF at(10 + (i & 7), 10 + (i & 3));
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

void BM_MouseMoveThroughTwentyHandlers(benchmark::State& state) {
  EnsureApplication();
  BenchWindow window;
  if (!window.Open()) {
    state.SkipWithError("no window");
    return;
  }
  ControlRef pane = window.AddPaintControl(500, 10, 10, 300, 200);
  std::vector<std::unique_ptr<Counting>> handlers;
  for (int i = 0; i < kHandlers; ++i) {
    handlers.push_back(std::make_unique<Counting>());
    handlers.back()->MouseHandlerInit(window);
  }
  QWidget* widget = platform::ui::NativeWidget(pane);
  int i = 0;
  for (auto _ : state)
    Move(widget, i++);
  benchmark::DoNotOptimize(handlers.front()->sum);
  handlers.clear();
  window.DestroyCommon();
  platform::ui::test::RunPendingEvents();
}
BENCHMARK(BM_MouseMoveThroughTwentyHandlers)->Unit(benchmark::kMicrosecond);

// The same move to a widget of its own with mouse tracking, no window layer at all.
void BM_QtMouseMoveToBareWidget(benchmark::State& state) {
  EnsureApplication();
  QWidget bare;
  bare.resize(400, 300);
  bare.setMouseTracking(true);
  bare.show();
  int i = 0;
  for (auto _ : state)
    Move(&bare, i++);
}
BENCHMARK(BM_QtMouseMoveToBareWidget)->Unit(benchmark::kMicrosecond);

}  // namespace
