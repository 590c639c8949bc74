// The effect panels' keyframe lanes: painting a numeric lane of 1,000 keys (goal: under 1 ms,
// and within 2x of a QPainter polyline through the same 1,000 points in the same run), and
// one drag step of a key of an animation of 10,000 keys (goal: under 0.1 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <memory>
#include <random>
#include <vector>

#include "bench/bench_window.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "ui/effect_item_window_with_slider.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kWidth = 1001, kLane = 60;

// A shown panel over a 10-second clip whose ruler maps 10 ms to a pixel.
struct Hosted {
  explicit Hosted(int keys) {
    platform::ui::test::EnsureGuiApplication();
    window.Open(800, 300);
    ruler.surfaceWidth = kWidth;
    ruler.surfaceHeight = 20;
    ruler.EvSize();
    ruler.SetEnd(10000);
    ruler.SetViewRegion(0, 10000);
    std::mt19937 random(111);
    std::uniform_real_distribution<double> value(-100, 100);
    for (int i = 0; i < keys; ++i) item.AddKey(double(i) / keys, value(random));
    panel = std::make_unique<QMEffectItemWindowWithSlider>(window, 700, item, ruler);
    panel->collapsed = false;
    panel->panelHeight = panel->GetTotalHeight();
    panel->Init(window);
    panel->MovePixels(0, 0, 420, panel->GetTotalHeightPixels());
  }
  ~Hosted() {
    panel->Destroy();
    panel.reset();
    window.DestroyCommon();
  }
  BenchWindow window;
  LVideoTimeLineControl ruler;
  LEffectSaturation item;
  std::unique_ptr<QMEffectItemWindowWithSlider> panel;
};

void BM_PaintLaneOf1000Keys(benchmark::State& state) {
  Hosted hosted(1000);
  painttest::BufferCanvas canvas(kWidth, kLane);
  for (auto _ : state) {
    hosted.panel->DrawParameter(0, canvas.ctx(), 0, kWidth);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PaintLaneOf1000Keys)->Unit(benchmark::kMicrosecond);

// The same 1,000 points as one QPainter polyline in the lane's pen, aliased.
void BM_QPainterPolylineOf1000Points(benchmark::State& state) {
  Hosted hosted(1000);
  QPolygon points;
  for (const auto& key : hosted.item.GetKeys()) {
    const int x = hosted.ruler.GetPixelFromPosition(int(10000 * key.position));
    points << QPoint(x, QMEffectItemWindowBase::GetEffectYFromValue(key.value, -100, 100, 48));
  }
  QImage image(kWidth, kLane, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x7F, 0x7F, 0xFF), 1));
    painter.drawPolyline(points);
    painter.end();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterPolylineOf1000Points)->Unit(benchmark::kMicrosecond);

// One mouse move of a drag of the animation's middle key, through the panel's refresh.
void BM_DragStepOf10000Keys(benchmark::State& state) {
  Hosted hosted(10000);
  // The middle key alone at the top, so that the press picks it among its neighbours.
  LAnimationKey<double>* middle = nullptr;
  int index = 0;
  for (auto& key : hosted.item.GetKeys()) {
    key.value = index++ == 5000 ? 100 : -100;
    if (key.value == 100) middle = &key;
  }
  const int x = hosted.ruler.GetPixelFromPosition(int(10000 * middle->position));
  const int y = LEmbeddedWindowTitled::kTitleHeight +
                QMEffectItemWindowBase::GetEffectYFromValue(middle->value, -100, 100, 48);
  hosted.panel->EvKeyFrameMouseDown(x, y);
  if (hosted.panel->GetDraggedKey() != middle) {
    state.SkipWithError("the middle key was not picked");
    return;
  }
  int step = 0;
  for (auto _ : state) hosted.panel->EvKeyFrameMouseMove(x, y + (++step & 7));
  hosted.panel->EvKeyFrameMouseUp(x, y);
}
BENCHMARK(BM_DragStepOf10000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
