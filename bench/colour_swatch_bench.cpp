// The own colour picker's green slider moved through all 256 positions, each change followed
// by the swatch's repaint (the main loop turned until the paint is done). The goal: under
// 0.2 ms a change, one swatch paint per change.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSlider>
#include <QTimer>

#include <chrono>
#include <cstdlib>

#include "bench/bench_window.h"
#include "llib/gui/application.h"
#include "llib/gui/color_picker_dialog.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
using Dialog = LGuiColorPickerDialog;

class PaintCounter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  long paints = 0;
};

void BM_SliderChangesRepaintTheSwatch(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow parent;
  if (!parent.Open(500, 400)) return state.SkipWithError("no window");
  Dialog dialog(LGuiColor(40, 0, 200));
  double seconds = 0;
  long changes = 0, paints = 0;
  bool reached = false;
  QTimer::singleShot(0, [&] {
    auto* slider = qobject_cast<QSlider*>(
        platform::ui::NativeWidget(dialog.FindControlHandle(Dialog::kGreen)));
    QWidget* swatch = platform::ui::NativeWidget(dialog.FindControlHandle(Dialog::kSwatch));
    if (slider == nullptr || swatch == nullptr) return dialog.Close(kLCommandCancel);
    reached = true;
    QCoreApplication::processEvents();
    PaintCounter counter;
    swatch->installEventFilter(&counter);
    for (auto _ : state) {
      // Every position once, each a change from the one before.
      for (int step = 0; step < 256; ++step) {
        int value = (slider->value() + 1) % 256;
        auto start = Clock::now();
        slider->setValue(value);
        QCoreApplication::processEvents();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++changes;
      }
    }
    swatch->removeEventFilter(&counter);
    paints = counter.paints;
    dialog.Close(kLCommandCancel);
  });
  dialog.OpenBlankNonResizable(parent, 200, 200);
  parent.DestroyCommon();
  if (!reached) return state.SkipWithError("the dialog did not show");
  state.counters["ms_per_change"] = changes > 0 ? seconds / double(changes) * 1e3 : 0;
  state.counters["paints_per_change"] = changes > 0 ? double(paints) / double(changes) : 0;
}
BENCHMARK(BM_SliderChangesRepaintTheSwatch)->Unit(benchmark::kMillisecond);

}  // namespace
