// Text through the paint surface: 1,000 one-line labels measured and drawn into a 1080p
// frame (an image-buffer painter), against QPainter::drawText of the same labels on the
// same memory; both once with labels that repeat from frame to frame (a repaint) and once
// with labels never seen before. The goal: under 16 ms, and within 1.5 times QPainter.
// Also the first build of the installed-font list, with the number of families it found.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "llib/graphics/image_buffer.h"
#include "llib/gui/fonts_installed.h"
#include "llib/gui/image_buffer_painter.h"
#include "llib/gui/paint_surface.h"

namespace {

// SurfaceLabels and QPainterLabels draw the same captions at the same grid positions into a
// Frame's memory, one through the paint surface and one through Qt. Their newLabels flag chooses
// between repeated and fresh captions, and four thin wrappers register the combinations. The two
// font-list benchmarks come before them. Every benchmark calls EnsureApplication first, because
// Qt's font and text code needs an application object.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLabels = 1000;
constexpr int kColumns = 20;
constexpr float kPixels = 12;

// Creates the application once, on the first call, and never deletes it. The platform variable
// must be set before the constructor reads it; the 0 keeps a value already in the environment.
// argc and argv are static because QGuiApplication goes on referring to them.
void EnsureApplication() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "text_layout_bench";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

// Generation 0 gives label 7 as "Clip 7 00:07:10.0". The last two numbers cycle with periods 50
// and 97, so a set of labels comes back only after 4850 generations.
std::vector<std::string> Labels(int generation) {
  std::vector<std::string> labels;
  for (int i = 0; i < kLabels; ++i)
    labels.push_back("Clip " + std::to_string(i) + " 00:0" + std::to_string(i % 10) + ":" +
                     std::to_string(10 + generation % 50) + "." + std::to_string(generation % 97));
  return labels;
}

// The grid has 20 columns of 96 pixels and 50 rows of 21 (1080 / 50, rounded down). Label 45 is in
// column 5 of row 2, at x 480 and y 42; the last row starts at 1029.
int X(int i) { return (i % kColumns) * (kWidth / kColumns); }
int Y(int i) { return (i / kColumns) * (kHeight / (kLabels / kColumns)); }

struct Frame {
  Frame() : buffer(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight)) {
    buffer.Clear(LPixelColour(255, 255, 255, 255));
  }
  // The QImage uses the buffer's memory without copying it, so the Frame must outlive the image.
  // The stride is passed because a row may take more bytes than its pixels.
  QImage Wrap() {
    return QImage(buffer.GetData(), kWidth, kHeight, int(buffer.GetRowStride()),
                  QImage::Format_ARGB32_Premultiplied);
  }
  LImageBuffer buffer;
};

void FontListFirstBuild(benchmark::State& state) {
  EnsureApplication();
  // Runs for one iteration only, as a second call in the same process would no longer be a first
  // build.
  for (auto _ : state) LFontsInstalledIterator::CreateList(false);
  // The families are counted after the loop, outside the measured time.
  int families = 0;
  for (LFontsInstalledIterator it; it.IsValid(); it.Next()) ++families;
  state.counters["families"] = families;
}
// Registered first: nothing has read the fonts yet.
BENCHMARK(FontListFirstBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

void FontListRebuild(benchmark::State& state) {
  EnsureApplication();
  for (auto _ : state) LFontsInstalledIterator::CreateList(true);
}
BENCHMARK(FontListRebuild)->Unit(benchmark::kMillisecond);

void SurfaceLabels(benchmark::State& state, bool newLabels) {
  EnsureApplication();
  Frame frame;
  LImageBufferPainterDirect painter(frame.buffer);
  LPaintContext& ctx = painter.GetContext();
  ctx.SetFont(LGuiFont(kPixels, false, false, false, "DejaVu Sans"));
  int generation = 0;
  std::vector<std::string> labels = Labels(generation);
  for (auto _ : state) {
    if (newLabels) {
      // Building 1,000 strings is kept out of the time, which should cover text work only.
      state.PauseTiming();
      labels = Labels(++generation);
      state.ResumeTiming();
    }
    for (int i = 0; i < kLabels; ++i) {
      int w = 0, h = 0;
      // The measured size becomes the box for the draw, so each label costs a measurement and a
      // draw here, while the QPainter side makes a single call.
      LPaintSurface::_MeasureText(ctx, labels[size_t(i)].c_str(), 0, w, h);
      LPaintSurface::DrawText(ctx, labels[size_t(i)].c_str(), X(i), Y(i), w, h, kLAlignLeft,
                              kLAlignTop, kLTextNoWrap, kLTextNoTrimming);
    }
    // Makes the compiler treat the pixels as used, so that the drawing cannot be dropped as dead
    // writes.
    benchmark::ClobberMemory();
  }
  // Counts labels rather than frames, so the reported rate is labels per second.
  state.SetItemsProcessed(int64_t(state.iterations()) * kLabels);
}

void QPainterLabels(benchmark::State& state, bool newLabels) {
  EnsureApplication();
  Frame frame;
  // Declared in this order so that the painter is destroyed before its image, and the image before
  // the memory it wraps.
  QImage image = frame.Wrap();
  QPainter painter(&image);
  QFont font("DejaVu Sans");
  font.setPixelSize(int(kPixels));
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setRenderHint(QPainter::TextAntialiasing);
  int generation = 0;
  std::vector<QString> labels;
  // Converts to QString ahead of the drawing, so the conversion does not count against QPainter.
  auto make = [&] {
    labels.clear();
    for (const std::string& label : Labels(generation))
      labels.push_back(QString::fromStdString(label));
  };
  make();
  for (auto _ : state) {
    if (newLabels) {
      state.PauseTiming();
      ++generation;
      make();
      state.ResumeTiming();
    }
    // This overload takes y as the baseline, not the top; adding 12, the font's pixel size, puts
    // the text below the row's top, near where the surface's top-aligned text goes.
    for (int i = 0; i < kLabels; ++i) painter.drawText(QPointF(X(i), Y(i) + 12), labels[size_t(i)]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kLabels);
}

void SurfaceMeasureAndDrawLabels(benchmark::State& state) { SurfaceLabels(state, false); }
void QPainterDrawTextLabels(benchmark::State& state) { QPainterLabels(state, false); }
void SurfaceMeasureAndDrawNewLabels(benchmark::State& state) { SurfaceLabels(state, true); }
void QPainterDrawTextNewLabels(benchmark::State& state) { QPainterLabels(state, true); }
BENCHMARK(SurfaceMeasureAndDrawLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(QPainterDrawTextLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceMeasureAndDrawNewLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(QPainterDrawTextNewLabels)->Unit(benchmark::kMillisecond);

}  // namespace
