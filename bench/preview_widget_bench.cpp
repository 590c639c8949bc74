// The on-preview widgets over a 1080p preview: the Motion and Border widgets painting their
// dotted handles over a 1920 x 1080 picture (the goal: under 1 ms), and a 100-step Motion drag
// of the picture's frame with a listener that writes the effect as the panel does.
#include <benchmark/benchmark.h>

#include "llib/gui/paint_test_support.h"
#include "ui/effect_item_widget_border.h"
#include "ui/effect_item_widget_motion.h"

namespace {

class Writer : public QMWidgetNotifyee {
public:
  explicit Writer(LEffectMotion& motion) : motion_(motion) {}
  void EvWidgetChanged(QMWidgetBase& widget) override {
    auto& w = static_cast<QMEffectItemWidgetMotion&>(widget);
    motion_.positionX.SetConstant(w.GetHorizontal());
    motion_.positionY.SetConstant(w.GetVertical());
  }
  void EvWidgetFinishedChanging(QMWidgetBase&) override {}

private:
  LEffectMotion& motion_;
};

class Silent : public QMWidgetNotifyee {
public:
  void EvWidgetChanged(QMWidgetBase&) override {}
  void EvWidgetFinishedChanging(QMWidgetBase&) override {}
};

void BM_MotionWidgetPaint1080p(benchmark::State& state) {
  LEffectMotion motion;
  motion.rotation.SetConstant(30);
  Silent silent;
  QMEffectItemWidgetMotion widget(silent, motion);
  painttest::BufferCanvas canvas(1920, 1080);
  for (auto _ : state) {
    LRectangle picture(0, 0, 1920, 1080);
    widget.EvPaint(canvas.ctx(), picture);
  }
}
BENCHMARK(BM_MotionWidgetPaint1080p)->Unit(benchmark::kMicrosecond);

void BM_BorderWidgetPaint1080p(benchmark::State& state) {
  LEffectBorder border;
  Silent silent;
  QMEffectItemWidgetBorder widget(silent, border);
  painttest::BufferCanvas canvas(1920, 1080);
  for (auto _ : state) {
    LRectangle picture(0, 0, 1920, 1080);
    widget.EvPaint(canvas.ctx(), picture);
  }
}
BENCHMARK(BM_BorderWidgetPaint1080p)->Unit(benchmark::kMicrosecond);

// Each step: the move, the listener's write and the repaint of the handles.
void BM_MotionDrag100Steps1080p(benchmark::State& state) {
  LEffectMotion motion;
  Writer writer(motion);
  QMEffectItemWidgetMotion widget(writer, motion);
  painttest::BufferCanvas canvas(1920, 1080);
  LRectangle picture(0, 0, 1920, 1080);
  widget.EvPaint(canvas.ctx(), picture);
  for (auto _ : state) {
    widget.EvLButtonDown(200, 200);
    for (int step = 1; step <= 100; ++step) {
      widget.EvMouseMove(200 + 4 * step, 200 + 2 * step);
      widget.EvPaint(canvas.ctx(), picture);
    }
    widget.EvLButtonUp(600, 400);
    widget.EvMouseOut();
  }
  state.counters["steps/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MotionDrag100Steps1080p)->Unit(benchmark::kMillisecond);

}  // namespace
