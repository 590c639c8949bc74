// Pop-up windows and colour swatches. A 446 x 274 pop-up from its opening to its first
// paint (goal: under 30 ms, within 2x of a plain frameless QWidget of the same size shown to
// its first paint in the same run), and a 1,920 x 32 gradient swatch of 18 stops painted
// (goal: within 1.5x of QPainter filling the same size with a QLinearGradient of the same
// stops in the same run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/bench_window.h"
#include "llib/gui/paint_context.h"
#include "platform/paint/context.h"
#include "platform/ui/test_gui_application.h"
#include "ui/color_picker_control.h"
#include "ui/popup_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPopupWidth = 446, kPopupHeight = 274;
constexpr int kSwatchWidth = 1920, kSwatchHeight = 32, kStops = 18;
// The id that ties a paint control added to a window to the object that paints it, used for the
// pop-up's content and for the swatch.
constexpr int kContent = 100;

void EnsureApplication() {
  // The last argument 0 keeps a platform already set in the environment. Qt reads the variable
  // when the application is made, so this comes first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui::test::EnsureGuiApplication();
}

// One window shared by all iterations and repeats, made at the first call and never deleted.
// EnsureApplication must have run before that call, as widgets need an application.
BenchWindow& Parent() {
  static BenchWindow* parent = [] {
    auto* window = new BenchWindow;
    window->Open(800, 600);
    return window;
  }();
  return *parent;
}

class Content : public LPaintControl {
public:
  void Paint(LPaintContext& ctx) override {
    painted = true;
    FillRect(ctx, LGuiColor(240, 240, 240), 0, 0, surfaceWidth, surfaceHeight);
  }
  bool painted = false;
};

class Popup : public LPopupWindow {
public:
  Popup() : LPopupWindow(kPopupWidth, kPopupHeight) {}
  void InitDialog() override {
    LPopupWindow::InitDialog();
    // The control is added first, because Init then attaches content to it by the same id.
    // DestroyDialog undoes this in reverse, releasing content before the base class takes the
    // dialog down.
    AddPaintControl(kContent, 0, 0, kPopupWidth, kPopupHeight);
    content.Init(*this, kContent);
  }
  void DestroyDialog() override {
    content.DestroyPaintControl();
    LPopupWindow::DestroyDialog();
  }
  Content content;
};

class PlainWidget : public QWidget {
public:
  // Qt::Tool with no parent makes it a window of its own, and the frameless hint keeps frame
  // drawing out of the comparison.
  PlainWidget() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) { resize(kPopupWidth, kPopupHeight); }
  bool painted = false;

protected:
  void paintEvent(QPaintEvent*) override {
    painted = true;
    QPainter(this).fillRect(rect(), QColor(240, 240, 240));
  }
};

// Turns the event loop until painted() holds or five seconds have passed. It does not sleep
// between rounds, as a sleep would be added to the measured time. The final call decides the
// result, so a paint handled in the last round still counts.
template <class Painted>
bool WaitForPaint(const Painted& painted) {
  const auto give_up = Clock::now() + std::chrono::seconds(5);
  while (!painted() && Clock::now() < give_up) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return painted();
}

void BM_PopupOpenToFirstPaint(benchmark::State& state) {
  EnsureApplication();
  BenchWindow& parent = Parent();
  Popup popup;
  for (auto _ : state) {
    // The same Popup serves every iteration, so the flag left by the one before would end the wait
    // at once.
    popup.content.painted = false;
    const auto start = Clock::now();
    if (!popup.PopupOpen(parent, 0, 20, 20, true) || !WaitForPaint([&] { return popup.content.painted; })) {
      state.SkipWithError("the pop-up did not paint");
      return;
    }
    // Only opening to first paint is reported. Closing and the events left over come after this
    // reading, and are run now so that they don't fall into the next iteration's time.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    popup.PopupClose(false);
    platform::ui::test::RunPendingEvents();
  }
}
BENCHMARK(BM_PopupOpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FramelessWidgetShowToFirstPaint(benchmark::State& state) {
  EnsureApplication();
  for (auto _ : state) {
    const auto start = Clock::now();
    // The widget is built inside the timed span, whereas the Popup object above is built once
    // before its loop.
    auto widget = std::make_unique<PlainWidget>();
    widget->move(100, 100);
    widget->show();
    if (!WaitForPaint([&] { return widget->painted; })) {
      state.SkipWithError("the widget did not paint");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    widget.reset();
    platform::ui::test::RunPendingEvents();
  }
}
BENCHMARK(BM_FramelessWidgetShowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The stops of both gradient runs: 18 colours spread over 0.05 ... 0.95.
QColor StopColour(int i) { return QColor((i * 53) % 256, (i * 97) % 256, (i * 31) % 256); }
// The first stop is at 0.05 and the last, i = 17, at 0.05 + 0.9 = 0.95. The cast to float keeps i
// / 17 from being cut to 0 by integer division.
float StopOffset(int i) { return 0.05f + 0.9f * float(i) / (kStops - 1); }

struct NoClicks : QMColorPickerControlNotifyee {
  void EvColorPickerClicked(QMColorPickerControl&) override {}
};

void BM_GradientSwatchPaint18Stops(benchmark::State& state) {
  EnsureApplication();
  BenchWindow window;
  window.Open(kSwatchWidth, kSwatchHeight + 20);
  window.AddPaintControl(kContent, 0, 0, kSwatchWidth, kSwatchHeight);
  // Declared before the swatch, which is given a reference to it, so it is destroyed after the
  // swatch.
  NoClicks clicks;
  QMColorPickerControl swatch(clicks);
  swatch.Init(window, kContent);
  LList<QMClipBlankGradientStopColor> stops;
  for (int i = 0; i < kStops; ++i) {
    // The products wrap at 256 to give distinct colours: stop 5 is 265, 485 and 155, which become
    // 9, 229 and 155.
    const QColor c = StopColour(i);
    stops.AddBottom(new QMClipBlankGradientStopColor(LGuiColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())),
                                                     StopOffset(i)));
  }
  // A horizontal run, like the QLinearGradient below from x = 0 to kSwatchWidth.
  swatch.gradientStart = {0, 0};
  swatch.gradientEnd = {1, 0};
  swatch.SetGradientColors(stops);
  QImage pixels(kSwatchWidth, kSwatchHeight, QImage::Format_ARGB32_Premultiplied);
  // The context draws straight into the memory of pixels, so pixels must outlive it. On a
  // little-endian machine ARGB32_Premultiplied lies in memory as B, G, R, A, which is the layout
  // named here.
  auto target = platform::paint::Context::CreateOverPixels(pixels.bits(), kSwatchWidth, kSwatchHeight,
                                                           int(pixels.bytesPerLine()),
                                                           platform::paint::PixelLayout::kBGRAPremultiplied);
  LPaintContext ctx(target.get(), platform::paint::RectF{0, 0, double(kSwatchWidth), double(kSwatchHeight)});
  for (auto _ : state) {
    // Painting is called directly, with no event loop or window repaint in the measured time.
    swatch.Prepaint(ctx);
    benchmark::DoNotOptimize(pixels.constBits());
  }
  swatch.DestroyPaintControl();
  window.DestroyCommon();
}
BENCHMARK(BM_GradientSwatchPaint18Stops)->Unit(benchmark::kMicrosecond);

void BM_QLinearGradientPaint18Stops(benchmark::State& state) {
  QImage pixels(kSwatchWidth, kSwatchHeight, QImage::Format_ARGB32_Premultiplied);
  QLinearGradient gradient(0, 0, kSwatchWidth, 0);
  // The stops cover only 0.05 to 0.95, so the end colours are set at 0 and 1 as well. The outer 96
  // pixels on each side are then plain, and the gradient holds 20 stops.
  gradient.setColorAt(0, StopColour(0));
  for (int i = 0; i < kStops; ++i) gradient.setColorAt(StopOffset(i), StopColour(i));
  gradient.setColorAt(1, StopColour(kStops - 1));
  for (auto _ : state) {
    QPainter painter(&pixels);
    painter.fillRect(pixels.rect(), gradient);
    // Ends the painting before the pixels are handed on, so each iteration covers a whole begin,
    // fill and end.
    painter.end();
    benchmark::DoNotOptimize(pixels.constBits());
  }
}
BENCHMARK(BM_QLinearGradientPaint18Stops)->Unit(benchmark::kMicrosecond);

}  // namespace
