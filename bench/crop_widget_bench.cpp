// The crop rectangle over a 1280 x 720 preview: one paint with the outside shaded, the
// frame and eight handles (goal: under 1 ms), beside QPainter filling the same four
// translucent bands; and one drag step of the top edge at a forced 16:9 through the panel
// hosted in a window: hit test done at the press, the ratio fit, the four corners written
// and message 10 sent (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>

#include "bench/bench_window.h"
#include "llib/gui/paint_test_support.h"
#include "platform/ui/test_gui_application.h"
#include "ui/effect_item_widget_crop_zoom.h"
#include "ui/effect_item_window_crop_zoom.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

class Silent : public QMWidgetNotifyee {
public:
  void EvWidgetChanged(QMWidgetBase&) override {}
  void EvWidgetFinishedChanging(QMWidgetBase&) override {}
};

void BM_CropWidgetPaint720p(benchmark::State& state) {
  Silent silent;
  QMEffectItemWidgetCropZoom widget(silent);
  widget.SetSelection(QMPointRect(0.25, 0.25, 0.75, 0.75));
  painttest::BufferCanvas canvas(kWidth, kHeight);
  for (auto _ : state) {
    LRectangle picture(0, 0, kWidth, kHeight);
    widget.EvPaint(canvas.ctx(), picture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CropWidgetPaint720p)->Unit(benchmark::kMicrosecond);

// The four bands alone, with QPainter.
void BM_QPainterShadedBands720p(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  const QColor shade(0, 0, 0, 127);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.fillRect(0, 0, 320, kHeight, shade);
    painter.fillRect(320, 0, 640, 180, shade);
    painter.fillRect(960, 0, 320, kHeight, shade);
    painter.fillRect(320, 540, 640, 180, shade);
    painter.end();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterShadedBands720p)->Unit(benchmark::kMicrosecond);

class Dialog : public BenchWindow, public LInterWinMessageHandler {
public:
  void EvInterWinMessage(int id, intptr_t, intptr_t) override { changes += id == 10; }
  long changes = 0;
};

void BM_CropDragStep(benchmark::State& state) {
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
  LEffectCrop item;
  item.x1.SetConstant(25), item.y1.SetConstant(25), item.x2.SetConstant(75), item.y2.SetConstant(75);
  item.restraint.SetConstant(2);
  auto panel = std::make_unique<QMEffectItemWindowCropZoom>(dialog, 700, item, ruler, false);
  panel->collapsed = false;
  panel->panelHeight = panel->GetTotalHeight();
  panel->Init(dialog);
  panel->MovePixels(kWidth, 0, 420, panel->GetTotalHeightPixels());
  dialog.AddPaintControl(2002, 0, 0, kWidth, kHeight);
  QMEffectItemWidgetCropZoom& widget = panel->GetCropWidget();
  widget.Init(dialog, 2002);
  painttest::BufferCanvas canvas(kWidth, kHeight);
  LRectangle picture(0, 0, kWidth, kHeight);
  widget.EvPaint(canvas.ctx(), picture);
  const QMPointRect& top = widget.GetHandle(QMEffectItemWidgetCropZoom::kHandleTop);
  if (!widget.EvLButtonDown(int(top.x1 + 6), int(top.y1 + 6))) return state.SkipWithError("the edge was not taken");
  int step = 0;
  for (auto _ : state) {
    ++step;
    widget.EvMouseMove(640, 150 + step % 100);
  }
  widget.EvLButtonUp(640, 200);
  state.counters["reports_per_step"] = double(dialog.changes) / double(step);
  widget.Destroy();
  panel->Destroy();
  panel.reset();
  dialog.DestroyCommon();
}
BENCHMARK(BM_CropDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
