// Stroking a waveform of 1,600 one-pixel columns over a centre line, as a track view draws
// an audio clip, through the drawing context against QPainter's own antialiased lines on
// the same picture (whose separately blended lines darken where neighbours share a pixel).
// The timeline repaints these while the sequence plays: the goal is under 16 ms.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineF>
#include <QPainter>

#include <memory>
#include <vector>

#include "platform/paint/context_qt.h"

namespace {

constexpr int kColumns = 1600, kHeight = 200;

struct Column {
  double top, bottom;
};

std::vector<Column> Wave() {
  std::vector<Column> columns;
  for (int x = 0; x < kColumns; ++x) columns.push_back({100.0 - (x * 7 % 90), 100.0 + (x * 13 % 90) - 0.5});
  return columns;
}

void ContextStroke(benchmark::State& state) {
  QImage picture(kColumns, kHeight, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  const std::vector<Column> wave = Wave();
  for (auto _ : state) {
    QPainter painter(&picture);
    std::unique_ptr<platform::paint::Context> context =
        platform::paint::CreateContextOverPainter(painter, kColumns, kHeight);
    context->SetStrokeColor({0.2, 0.23, 0.33, 1});
    context->SetLineWidth(1);
    for (int x = 0; x < kColumns; ++x) {
      context->MoveToPoint(x, wave[size_t(x)].top);
      context->AddLineToPoint(x, wave[size_t(x)].bottom);
    }
    context->MoveToPoint(0, 100);
    context->AddLineToPoint(kColumns - 0.5, 100);
    context->StrokePath();
  }
}
BENCHMARK(ContextStroke)->Unit(benchmark::kMillisecond);

void QPainterLines(benchmark::State& state) {
  QImage picture(kColumns, kHeight, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  const std::vector<Column> wave = Wave();
  std::vector<QLineF> lines;
  for (int x = 0; x < kColumns; ++x) lines.emplace_back(x, wave[size_t(x)].top, x, wave[size_t(x)].bottom);
  lines.emplace_back(0, 100, kColumns - 0.5, 100);
  for (auto _ : state) {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(50, 58, 85), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(lines.data(), int(lines.size()));
  }
}
BENCHMARK(QPainterLines)->Unit(benchmark::kMillisecond);

}  // namespace
