// A two-channel level meter 300 and 1,000 pixels long taking 100 new levels a second for
// 2 s, each SetLevel followed by the paint of the span it marked, against a plain widget
// whose paint fills the same span from the same level image with QPainter, in the same run.
// The goals: under 0.5 ms per update, and within 2 times of the plain widget.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "llib/gui/db_display_horizontal.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMeter = 10;
constexpr int kHeight = 40;
constexpr int kUpdates = 200;
constexpr auto kPeriod = std::chrono::milliseconds(10);

// The level of a channel at an update: a slow swell with a quicker flutter, as music gives.
int LevelAt(int update, int channel) {
  double swell = std::sin(update * 0.07 + channel) * 18 - 20;
  double flutter = std::sin(update * 0.9 + channel * 2) * 6;
  return static_cast<int>(swell + flutter);
}

// What the meter itself fills: black, then the first columns of the level image.
class SpanWidget : public QWidget {
public:
  SpanWidget(QWidget* parent, const LDBDisplayBase& meter, int length)
      : QWidget(parent), length_(length), image_(length, kHeight / 2, QImage::Format_RGB32) {
    for (int x = 0; x < length; ++x) {
      LGuiColor c = meter.MapPixelToColour(x, length);
      for (int y = 0; y < image_.height(); ++y) image_.setPixelColor(x, y, QColor(c.GetRed(), c.GetGreen(), c.GetBlue()));
    }
  }
  void SetLevel(int pixel) {
    int before = pixel_;
    pixel_ = pixel;
    int start = std::min(before, pixel);
    update(start, kHeight / 2, std::abs(pixel - before) + 1, kHeight / 2);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(0, kHeight / 2, length_, kHeight / 2, Qt::black);
    painter.drawImage(QRect(0, kHeight / 2, pixel_, kHeight / 2), image_, QRect(0, 0, pixel_, kHeight / 2));
  }

private:
  int length_;
  QImage image_;
  int pixel_ = 0;
};

// The mean ms of each update's own work, the updates paced at 100 a second.
template <typename Step>
double Paced(Step step) {
  double total = 0;
  auto next = Clock::now();
  for (int i = 0; i < kUpdates; ++i) {
    auto start = Clock::now();
    step(i);
    platform::ui::test::RunPendingEvents();
    total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    next += kPeriod;
    std::this_thread::sleep_until(next);
  }
  return total / kUpdates;
}

void BM_LevelMeterUpdates(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
  int length = static_cast<int>(state.range(0));
  BenchWindow window;
  if (!window.Open(length + 40, 2 * kHeight + 40) ||
      window.AddDBDisplay(kMeter, 10, 10, length + 12, kHeight) == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  LDBDisplayHorizontal meter;
  meter.Init(window, kMeter);
  auto* reference = new SpanWidget(platform::ui::NativeWidget(window.GetWindowRef()), meter, length);
  reference->setGeometry(10, kHeight + 20, length, kHeight);
  reference->show();
  platform::ui::test::RunPendingEvents();

  for (auto _ : state) {
    double meterMs = Paced([&meter](int i) {
      LDBDisplayBase::Levels levels;
      levels.SetChannelCount(2);
      levels[0] = LdB<signed char>(LevelAt(i, 0));
      levels[1] = LdB<signed char>(LevelAt(i, 1));
      meter.SetLevel(levels);
    });
    double referenceMs = Paced([&](int i) {
      int loudest = std::max(LevelAt(i, 0), LevelAt(i, 1));
      reference->SetLevel(LDBDisplayBase::MapDBToPixel(loudest, length));
    });
    state.counters["meter_ms_per_update"] = meterMs;
    state.counters["qpainter_ms_per_update"] = referenceMs;
    state.counters["ratio"] = referenceMs > 0 ? meterMs / referenceMs : 0;
  }
  meter.DestroyPaintControl();
  delete reference;
  window.DestroyCommon();
}
BENCHMARK(BM_LevelMeterUpdates)->Arg(300)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
