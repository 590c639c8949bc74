// The "Stereoscopic Input Format" dialog from the call that opens it to its first paint,
// offscreen, beside the smallest dialog of the editor ("Clip Volume") timed the same way:
// the median of 20 opens each. The goals: under 50 ms, and no more than 1.5 times the
// volume dialog.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/bench_window.h"
#include "llib/gui/application.h"
#include "llib/gui/stereo_format_dialog.h"
#include "llib/sys/user_setting_values.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "ui/clip_volume_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes the first paint of any widget of the modal window in front, then closes it.
class FirstPaint : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      auto* widget = qobject_cast<QWidget*>(watched);
      LWindow* front = LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
      if (widget != nullptr && front != nullptr && widget->window() == platform::ui::NativeWidget(front->GetWindowRef())) {
        painted = true;
        at = Clock::now();
        QTimer::singleShot(0, [front] { front->Close(kLCommandCancel); });
      }
    }
    return QObject::eventFilter(watched, event);
  }
  bool painted = false;
  Clock::time_point at;
};

double MedianMsToFirstPaint(benchmark::State& state, const std::function<void(LWindow&)>& open) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow parent;
  parent.Open(800, 600);
  QCoreApplication::processEvents();
  std::vector<double> ms;
  for (auto _ : state) {
    FirstPaint paint;
    qApp->installEventFilter(&paint);
    const auto start = Clock::now();
    open(parent);
    qApp->removeEventFilter(&paint);
    if (paint.painted) ms.push_back(std::chrono::duration<double, std::milli>(paint.at - start).count());
  }
  parent.DestroyCommon();
  if (ms.empty()) {
    state.SkipWithError("no paint seen");
    return 0;
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

double gStereoMs = 0, gVolumeMs = 0;

void BM_ClipVolumeDialogToFirstPaint(benchmark::State& state) {
  gVolumeMs = MedianMsToFirstPaint(state, [](LWindow& parent) {
    LdB<float> gain(0.0f);
    bool mute = false;
    QMClipVolumeDlgOpen(parent, gain, mute);
  });
  state.counters["median_ms"] = gVolumeMs;
}
BENCHMARK(BM_ClipVolumeDialogToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StereoFormatDialogToFirstPaint(benchmark::State& state) {
  LUserSettingSet<int>("Settings", "StereoFormatInput", 0);
  gStereoMs = MedianMsToFirstPaint(state, [](LWindow& parent) {
    stereoformat_t format = 0;
    bool stretch = false;
    QMOpenStereoFormatDialog(parent, format, stretch);
  });
  state.counters["median_ms"] = gStereoMs;
  state.counters["ratio_to_volume"] = gVolumeMs > 0 ? gStereoMs / gVolumeMs : 0;
}
BENCHMARK(BM_StereoFormatDialogToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
