// The Slide dialog opened and closed offscreen (built, initialised, shown, its modal run
// ended with Cancel at once), and one repaint of its diagram during a snapped drag (guides,
// cells, rectangle and arrow at 334 x 160). The goals: an open and close under 100 ms, a
// repaint under 2 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>

#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "ui/transition_slide_dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both benchmarks run the real dialog on Qt and keep their own clock around the step of interest,
// so the counters hold the result and the library's time per iteration includes more. Because Run
// blocks in a modal loop, the work that needs a running dialog is queued on a zero-delay timer
// before Run and executes inside that loop. The second benchmark runs its whole measuring loop
// there, while PaintCounter watches the diagram's widget to show how many paint events the timed
// updates caused.
class PaintCounter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // The base returns false, so a counted paint event still reaches the widget and is drawn.
    return QObject::eventFilter(watched, event);
  }
  long paints = 0;
};

void BM_SlideDialogOpenAndClose(benchmark::State& state) {
  // Qt reads this when the application object is created, so it must be set first; the 0 keeps a
  // platform already chosen in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  double seconds = 0;
  long runs = 0;
  for (auto _ : state) {
    LVideoTransitionSlideProperties record("0 50 100 50 0 3");
    int duration = 1000;
    LVideoTransitionPropertiesDialogSlide dialog(nullptr, record, duration, 5000);
    // The timer cannot fire until Run turns the event loop, so the dialog is closed from within
    // its own modal run.
    QTimer::singleShot(0, [&] { dialog.Close(kLCommandCancel); });
    auto start = Clock::now();
    dialog.Run({765, 394, "Slide Transition", false, LVideoTransitionPropertiesDialogSlideLayout});
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  state.counters["ms_per_open"] = runs > 0 ? seconds / double(runs) * 1e3 : 0;
}
BENCHMARK(BM_SlideDialogOpenAndClose)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SlideDiagramRepaintDuringADrag(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  LVideoTransitionSlideProperties record("50 50 100 50 0 3");
  int duration = 1000;
  LVideoTransitionPropertiesDialogSlide dialog(nullptr, record, duration, 5000);
  double seconds = 0;
  long repaints = 0;
  PaintCounter counter;
  QTimer::singleShot(0, [&] {
    LVideoTransitionSlideControl& diagram = dialog.GetDiagram(true);
    diagram.EvLButtonDown(150, 80);
    diagram.DragTo(150 + 111, 80 - 53, false);
    // Handles events the drag has queued before the filter goes in, so they are neither counted
    // nor timed.
    QCoreApplication::processEvents();
    QWidget* pane = platform::ui::NativeWidget(diagram.GetView());
    pane->installEventFilter(&counter);
    for (auto _ : state) {
      auto start = Clock::now();
      diagram.UpdateNow();
      seconds += std::chrono::duration<double>(Clock::now() - start).count();
      ++repaints;
    }
    // Taken off before the button release and the close, whose paints would otherwise raise the
    // count.
    pane->removeEventFilter(&counter);
    diagram.EvLButtonUp(0, 0);
    dialog.Close(kLCommandCancel);
  });
  dialog.Run({765, 394, "Slide Transition", false, LVideoTransitionPropertiesDialogSlideLayout});
  state.counters["ms_per_repaint"] = repaints > 0 ? seconds / double(repaints) * 1e3 : 0;
  // A value of 1 means one paint event for each UpdateNow; 0 would show that the clock timed no
  // painting.
  state.counters["paints_per_repaint"] = repaints > 0 ? double(counter.paints) / double(repaints) : 0;
}
BENCHMARK(BM_SlideDiagramRepaintDuringADrag)->Unit(benchmark::kMicrosecond);

}  // namespace
