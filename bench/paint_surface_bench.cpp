// Filling and blending 1080p BGRA frames through the paint surface (an image-buffer
// painter drawing straight into the frame) against QPainter used directly on the same
// memory: opaque fills, half-transparent fills, a picture blended at half opacity, a
// gradient, and the cost of setting a painter up per frame. The goal is the surface within
// 1.5 times QPainter's time.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <memory>

#include "llib/graphics/image_buffer.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/image_buffer_painter.h"
#include "llib/gui/paint_surface.h"

namespace {

// One frame at this size is 1920 x 1080 x 4 = 8,294,400 bytes, which sets the working set of the
// full-frame cases.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Owns the pixels that both sides paint into, so that each pair works on the same format, size and
// starting colour. An image from Wrap only borrows this memory, so the Frame has to outlive it;
// the benchmarks declare the Frame first for that reason.
struct Frame {
  Frame() : buffer(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight)) { buffer.Clear(LPixelColour(30, 60, 90, 255)); }
  QImage Wrap() {
    // This QImage constructor takes the existing memory without copying it. The stride is passed
    // because rows may be longer than kWidth * 4 bytes. On a little-endian machine Qt's ARGB32
    // layouts lie in memory as B, G, R, A, matching the buffer.
    return QImage(buffer.GetData(), kWidth, kHeight, int(buffer.GetRowStride()), QImage::Format_ARGB32_Premultiplied);
  }
  LImageBuffer buffer;
};

// Call it after the loop, when the iteration count is final. It credits one whole frame per
// iteration, so it suits only the cases that touch every pixel.
void Count(benchmark::State& state) {
  // The cast comes first so that the product is 64-bit: 259 frames already exceed what a 32-bit
  // int holds.
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}

// A frame-sized picture with a pattern, for blending.
LGuiImage Overlay() {
  LImageBuffer pixels(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
  for (int y = 0; y < kHeight; ++y) {
    LPixelColour* row = pixels.GetPictureRowAs<LPixelColour>(y);
    // The casts wrap at 256, so x = 300 gives 44 and the pattern repeats. Alpha stays 255: the
    // half transparency comes from the opacity given when drawing.
    for (int x = 0; x < kWidth; ++x) row[x] = LPixelColour(uint8_t(x), uint8_t(y), uint8_t(x + y), 255);
  }
  LGuiImage image;
  image.SetFromImageBuffer(pixels, false);
  return image;
}

void SurfaceFillOpaque(benchmark::State& state) {
  Frame frame;
  // Made before the loop, so its set-up is not part of the time; SurfacePainterPerFrame measures
  // that.
  LImageBufferPainterDirect painter(frame.buffer);
  for (auto _ : state) {
    LPaintSurface::FillRect(painter.GetContext(), LGuiColorRef(200, 40, 40), 0, 0, kWidth, kHeight);
    // Makes the compiler treat the written pixels as observed, so the fill cannot be optimised
    // away.
    benchmark::ClobberMemory();
  }
  Count(state);
}
BENCHMARK(SurfaceFillOpaque)->Unit(benchmark::kMillisecond);

void QPainterFillOpaque(benchmark::State& state) {
  Frame frame;
  QImage image = frame.Wrap();
  QPainter painter(&image);
  for (auto _ : state) {
    painter.fillRect(QRect(0, 0, kWidth, kHeight), QColor(200, 40, 40));
    benchmark::ClobberMemory();
  }
  Count(state);
}
BENCHMARK(QPainterFillOpaque)->Unit(benchmark::kMillisecond);

void SurfaceFillBlend(benchmark::State& state) {
  Frame frame;
  LImageBufferPainterDirect painter(frame.buffer);
  // Each pass blends onto the previous result: a channel at 60 moves towards 200 as about 130,
  // then 165, and soon settles. The blending work per pass remains.
  LGuiSolidBrush brush(LGuiColorAlpha(40, 200, 40, 128));
  for (auto _ : state) {
    LPaintSurface::FillRect(painter.GetContext(), brush, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  Count(state);
}
BENCHMARK(SurfaceFillBlend)->Unit(benchmark::kMillisecond);

void QPainterFillBlend(benchmark::State& state) {
  Frame frame;
  QImage image = frame.Wrap();
  QPainter painter(&image);
  for (auto _ : state) {
    painter.fillRect(QRect(0, 0, kWidth, kHeight), QColor(40, 200, 40, 128));
    benchmark::ClobberMemory();
  }
  Count(state);
}
BENCHMARK(QPainterFillBlend)->Unit(benchmark::kMillisecond);

void SurfaceImageBlend(benchmark::State& state) {
  Frame frame;
  LGuiImage overlay = Overlay();
  LImageBufferPainterDirect painter(frame.buffer);
  for (auto _ : state) {
    LPaintSurface::DrawAlphaBlendingImage(painter.GetContext(), overlay, 0, 0, kWidth, kHeight, true, 128);
    benchmark::ClobberMemory();
  }
  Count(state);
}
BENCHMARK(SurfaceImageBlend)->Unit(benchmark::kMillisecond);

void QPainterImageBlend(benchmark::State& state) {
  Frame frame;
  // The same pattern as Overlay(), repeated here because QImage needs the raw pixels. Keep the two
  // alike or the pair no longer compares.
  LImageBuffer pixels(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight));
  for (int y = 0; y < kHeight; ++y) {
    LPixelColour* row = pixels.GetPictureRowAs<LPixelColour>(y);
    for (int x = 0; x < kWidth; ++x) row[x] = LPixelColour(uint8_t(x), uint8_t(y), uint8_t(x + y), 255);
  }
  // Converted before the loop to the target's premultiplied format, so that only the blend is
  // timed.
  QImage overlay = QImage(pixels.GetData(), kWidth, kHeight, int(pixels.GetRowStride()), QImage::Format_ARGB32)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage image = frame.Wrap();
  QPainter painter(&image);
  // Matches the 128 passed in SurfaceImageBlend. The divisor must be a double: 128 / 255 in
  // integers is 0, which would draw nothing.
  painter.setOpacity(128 / 255.0);
  for (auto _ : state) {
    painter.drawImage(QPoint(0, 0), overlay);
    benchmark::ClobberMemory();
  }
  Count(state);
}
BENCHMARK(QPainterImageBlend)->Unit(benchmark::kMillisecond);

void SurfaceGradient(benchmark::State& state) {
  Frame frame;
  LImageBufferPainterDirect painter(frame.buffer);
  for (auto _ : state) {
    LPaintSurface::FillRectGradientVertical(painter.GetContext(), LGuiColorRef(20, 20, 80), LGuiColorRef(200, 200, 255),
                                            0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  Count(state);
}
BENCHMARK(SurfaceGradient)->Unit(benchmark::kMillisecond);

void QPainterGradient(benchmark::State& state) {
  Frame frame;
  QImage image = frame.Wrap();
  QPainter painter(&image);
  for (auto _ : state) {
    // Built inside the loop because the surface call also starts from two bare colours each time.
    // Equal x values make it vertical.
    QLinearGradient gradient(0, 0, 0, kHeight);
    gradient.setColorAt(0, QColor(20, 20, 80));
    gradient.setColorAt(1, QColor(200, 200, 255));
    painter.fillRect(QRect(0, 0, kWidth, kHeight), gradient);
    benchmark::ClobberMemory();
  }
  Count(state);
}
BENCHMARK(QPainterGradient)->Unit(benchmark::kMillisecond);

// A painter per frame with one small overlay, as text over video frames is drawn.
void SurfacePainterPerFrame(benchmark::State& state) {
  // The fill covers 400 x 60 = 24,000 pixels, about 1.2 % of the frame, so the painter's
  // construction and destruction weigh in the result.
  Frame frame;
  for (auto _ : state) {
    LImageBufferPainterDirect painter(frame.buffer);
    LPaintSurface::FillRect(painter.GetContext(), LGuiColorRef(250, 250, 250), 100, 900, 400, 60);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SurfacePainterPerFrame)->Unit(benchmark::kMicrosecond);

void QPainterPerFrame(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) {
    // Wrapping is timed as part of the set-up. The image is declared before the painter, so the
    // painter ends first, as Qt requires of a paint device.
    QImage image = frame.Wrap();
    QPainter painter(&image);
    painter.fillRect(QRect(100, 900, 400, 60), QColor(250, 250, 250));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(QPainterPerFrame)->Unit(benchmark::kMicrosecond);

// The copying painter: the frame into a working copy and back.
void SurfaceCopyingPainterPerFrame(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) {
    // The painter lives and dies within one iteration, so the copies in both directions are timed.
    LImageBufferPainter painter(frame.buffer);
    LPaintSurface::FillRect(painter.GetContext(), LGuiColorRef(250, 250, 250), 100, 900, 400, 60);
  }
  Count(state);
}
BENCHMARK(SurfaceCopyingPainterPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
