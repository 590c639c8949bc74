// The Position, Rotate and Scale widgets over a 1280 x 720 preview: one paint of each
// widget's dotted shapes (goal: under 1 ms), beside a plain QPainter drawing the Rotate
// widget's three ellipses with the same white stroke and 4-on-4-off dash in the same run;
// and one drag step of the Rotate handle through its panel hosted in a window: the angle
// from the pointer, the effect written and message 10 sent (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <memory>

#include "bench/bench_window.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/event.h"
#include "platform/ui/input_state.h"
#include "platform/ui/test_gui_application.h"
#include "ui/effect_item_widget_position.h"
#include "ui/effect_item_widget_rotate.h"
#include "ui/effect_item_widget_scale.h"
#include "ui/effect_item_window_rotate.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class Silent : public QMWidgetNotifyee {
public:
  void EvWidgetChanged(QMWidgetBase&) override {}
  void EvWidgetFinishedChanging(QMWidgetBase&) override {}
};

template <class Widget, class Item>
void PaintWidget(benchmark::State& state) {
  Item item;
  Silent silent;
  Widget widget(silent, item);
  painttest::BufferCanvas canvas(kWidth, kHeight);
  for (auto _ : state) {
    LRectangle picture(0, 0, kWidth, kHeight);
    widget.EvPaint(canvas.ctx(), picture);
    benchmark::ClobberMemory();
  }
}

void BM_PositionWidgetPaint720p(benchmark::State& state) {
  PaintWidget<QMEffectItemWidgetPosition, LEffectPosition>(state);
}
BENCHMARK(BM_PositionWidgetPaint720p)->Unit(benchmark::kMicrosecond);

void BM_RotateWidgetPaint720p(benchmark::State& state) { PaintWidget<QMEffectItemWidgetRotate, LEffectRotate>(state); }
BENCHMARK(BM_RotateWidgetPaint720p)->Unit(benchmark::kMicrosecond);

void BM_ScaleWidgetPaint720p(benchmark::State& state) { PaintWidget<QMEffectItemWidgetScale, LEffectScale>(state); }
BENCHMARK(BM_ScaleWidgetPaint720p)->Unit(benchmark::kMicrosecond);

// The Rotate widget's three ellipses, white and then dashed, with QPainter alone.
void BM_QPainterDashedEllipses720p(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  const QRectF boxes[] = {{640 - 24.75, 285, 49.5, 150}, {565, 360 - 24.75, 150, 49.5}, {565, 285, 150, 150}};
  QPen white(Qt::white, 1), dashed(QColor(0x40, 0x40, 0x40), 1);
  dashed.setDashPattern({4, 4});
  for (auto _ : state) {
    QPainter painter(&image);
    for (const QRectF& box : boxes) {
      painter.setPen(white);
      painter.drawEllipse(box);
      painter.setPen(dashed);
      painter.drawEllipse(box);
    }
    painter.end();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterDashedEllipses720p)->Unit(benchmark::kMicrosecond);

class Dialog : public BenchWindow, public LInterWinMessageHandler {
public:
  void EvInterWinMessage(int id, intptr_t, intptr_t) override { changes += id == 10; }
  long changes = 0;
};

// One pointer move of a drag of the rotation handle, through the panel's write and report.
void BM_RotateDragStep(benchmark::State& state) {
  platform::ui::test::EnsureGuiApplication();
  Dialog dialog;
  if (!dialog.Open(kWidth + 440, kHeight)) return state.SkipWithError("no window");
  dialog.HandleInterWinMessage(dialog, 10);
  LVideoTimeLineControl ruler;
  ruler.surfaceWidth = 1001;
  ruler.surfaceHeight = 20;
  ruler.EvSize();
  ruler.SetEnd(10000);
  ruler.SetViewRegion(0, 10000);
  LEffectRotate item;
  auto panel = std::make_unique<QMEffectItemWindowRotate>(dialog, 700, item, ruler);
  panel->collapsed = false;
  panel->panelHeight = panel->GetTotalHeight();
  panel->Init(dialog);
  panel->MovePixels(kWidth, 0, 420, panel->GetTotalHeightPixels());
  dialog.AddPaintControl(2002, 0, 0, kWidth, kHeight);
  QMEffectItemWidgetRotate& widget = panel->GetRotateWidget();
  widget.Init(dialog, 2002);
  painttest::BufferCanvas canvas(kWidth, kHeight);
  LRectangle picture(0, 0, kWidth, kHeight);
  widget.EvPaint(canvas.ctx(), picture);
  LRectangleF handle;
  widget.GetHandleRect(handle, QMEffectItemWidgetRotate::kRotation);
  if (!widget.EvLButtonDown(int(handle.left + 6.5), int(handle.top + 6.5)))
    return state.SkipWithError("the handle was not taken");
  platform::ui::SetCurrentKeyModifiers(platform::ui::kShiftKey);  // every step a new angle
  int step = 0;
  for (auto _ : state) {
    ++step;
    widget.EvMouseMove(640 + 100, 360 + (step % 200) - 100);
  }
  platform::ui::SetCurrentKeyModifiers(0);
  widget.EvLButtonUp(740, 360);
  state.counters["reports_per_step"] = double(dialog.changes) / double(step);
  widget.Destroy();
  panel->Destroy();
  panel.reset();
  dialog.DestroyCommon();
}
BENCHMARK(BM_RotateDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
