// The curves graph repainted at 256 x 256 over a histogram (the bars scaled from their image,
// the grid, four points and the 256-point curve), beside a bare QPainter filling the same 255
// bars into an image of the same size. The goal: a repaint under 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/bench_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"
#include "ui/curve_display.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPane = 101;
// Sizes both the graph's pane and the plain QPainter image, so the two benchmarks fill the same
// area.
constexpr int kSide = 256;

// Made-up counts that are the same on every run: a slow sine wave plus a ripple below 200. Entry 0
// is 1000 and entry 1 is 1000 + 44 + 37 = 1081. The sine takes away at most 900, so no count falls
// below 100 and each bar has some height.
std::vector<int> Counts() {
  std::vector<int> counts(256);
  for (int i = 0; i < 256; ++i) counts[i] = 1000 + int(900 * std::sin(i / 20.0)) + (i * 37) % 200;
  return counts;
}

class Silent : public QMCurveDisplayNotifyee {
public:
  void EvCurveChanged() override {}
  void EvCurveFinishedChanging() override {}
};

// Counts the paint events on their way to the watched widget. It passes on the base class's
// answer, which lets the event through, so the widget still paints.
class PaintCounter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  long paints = 0;
};

void BM_CurveGraphRepaintWithHistogram(benchmark::State& state) {
  // The last argument 0 keeps a platform already set in the environment. This has to come before
  // the application is made, since Qt chooses its platform then.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  if (!window.Open(400, 320)) return state.SkipWithError("no window");
  window.AddPaintControl(kPane, 20, 20, kSide, kSide);
  Silent silent;
  QMCurveDisplay graph(silent, kQMCurveChannelComposite);
  if (!graph.Init(window, kPane)) return state.SkipWithError("no graph");
  std::vector<LCurvePoint> points = {{0, 10}, {70, 120}, {180, 200}, {255, 240}};
  LCurveSettings curve;
  curve.SetPoints(points);
  curve.UpdateCurveValues();
  graph.SetSettings(curve);
  const std::vector<int> counts = Counts();
  LSizedArrayRef<const int> ref(counts.data(), counts.size());
  graph.SetHistogram(ref, ref, ref, ref);
  QWidget* pane = platform::ui::NativeWidget(window.FindControlHandle(kPane));
  // Paints queued by the set-up run here, before the counter is installed, so they are neither
  // counted nor left to fall into the first timed repaint.
  QCoreApplication::processEvents();
  PaintCounter counter;
  pane->installEventFilter(&counter);
  long repaints = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    graph.UpdateNow();
    // Only UpdateNow lies between the two clock readings; the library's own time for a pass also
    // holds the bookkeeping around it.
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++repaints;
  }
  pane->removeEventFilter(&counter);
  state.counters["ms_per_repaint"] = repaints > 0 ? seconds / double(repaints) * 1e3 : 0;
  // Shows whether UpdateNow really paints before it returns: 1 means one paint for each call,
  // while 0 would mean that ms_per_repaint timed no painting.
  state.counters["paints_per_repaint"] = repaints > 0 ? double(counter.paints) / double(repaints) : 0;
  graph.Destroy();
  window.DestroyCommon();
}
BENCHMARK(BM_CurveGraphRepaintWithHistogram)->Unit(benchmark::kMicrosecond);

// The same bar heights as the graph's histogram image, filled one rectangle each.
void BM_QPainterFillsTheSameBars(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  const std::vector<int> counts = Counts();
  int most = 0;
  for (int count : counts) most = std::max(most, count);
  // The highest count, 2083 at entry 32, fills all 256 pixels. Entry 0 with 1000 gives 122.9,
  // rounded to a bar 123 high that starts at y = 133.
  const float scale = float(kSide) / float(most);
  QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  const QColor bar(128, 128, 128);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    // Entry 255 gets no bar, though it does take part in the search for the highest count.
    for (int i = 0; i < 255; ++i) {
      const int height = int(std::lround(float(counts[i]) * scale));
      painter.fillRect(i, kSide - height, 1, height, bar);
    }
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_QPainterFillsTheSameBars)->Unit(benchmark::kMicrosecond);

// Drawing the bars into the histogram image, as a channel switch or new histograms do.
void BM_CurveGraphHistogramRedraw(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  BenchWindow window;
  if (!window.Open(400, 320)) return state.SkipWithError("no window");
  window.AddPaintControl(kPane, 20, 20, kSide, kSide);
  Silent silent;
  QMCurveDisplay graph(silent, kQMCurveChannelComposite);
  if (!graph.Init(window, kPane)) return state.SkipWithError("no graph");
  const std::vector<int> counts = Counts();
  LSizedArrayRef<const int> ref(counts.data(), counts.size());
  for (auto _ : state) graph.SetHistogram(ref, ref, ref, ref);
  // Paints still queued run outside the timed loop, while the graph and its pane exist.
  QCoreApplication::processEvents();
  graph.Destroy();
  window.DestroyCommon();
}
BENCHMARK(BM_CurveGraphHistogramRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
