// Test helpers for the painting layer: a BGRA canvas with a painter drawing straight into
// it, a canvas that paints like a view (top-left user space flipped onto a y-up device,
// antialiasing on), pixel reads and a text picture of which pixels changed.
#pragma once

#include <memory>
#include <string>

#include "llib/graphics/image_buffer.h"
#include "llib/gui/image_buffer_painter.h"
#include "llib/gui/paint_context.h"

namespace painttest {

inline LPixelColour White() { return LPixelColour(255, 255, 255, 255); }

inline void FillBuffer(LImageBuffer& buffer, LPixelColour c) {
  for (int y = 0; y < buffer.GetHeight(); ++y) {
    LPixelColour* row = buffer.GetPictureRowAs<LPixelColour>(y);
    for (int x = 0; x < buffer.GetWidth(); ++x) row[x] = c;
  }
}

inline LPixelColour At(const LImageBuffer& buffer, int x, int y) {
  return buffer.GetPictureRowAs<LPixelColour>(y)[x];
}

// Rows of '#' where the pixel differs from the background, '.' elsewhere.
inline std::string Mask(const LImageBuffer& buffer, LPixelColour background = White()) {
  std::string out;
  for (int y = 0; y < buffer.GetHeight(); ++y) {
    for (int x = 0; x < buffer.GetWidth(); ++x) out += At(buffer, x, y) == background ? '.' : '#';
    out += '\n';
  }
  return out;
}

// An image-buffer painter over a white BGRA picture (antialiasing off).
class BufferCanvas {
public:
  BufferCanvas(int width, int height, bool bottomUp = false)
      : buffer(LImageFormat(LPF_B8G8R8A8, width, height, bottomUp)) {
    FillBuffer(buffer, White());
    painter = std::make_unique<LImageBufferPainterDirect>(buffer);
  }
  LPaintContext& ctx() { return painter->GetContext(); }
  LPaintSurface& surface() { return *painter; }
  // Ends the painter; the pixels stay.
  LImageBuffer& Finish() {
    painter.reset();
    return buffer;
  }

  LImageBuffer buffer;
  std::unique_ptr<LImageBufferPainterDirect> painter;
};

// Painting as a view's paint pass does: the device y-up, the context flipped onto it and
// translated by half a pixel, antialiasing on.
class ViewCanvas {
public:
  ViewCanvas(int width, int height) : buffer(LImageFormat(LPF_B8G8R8A8, width, height)) {
    FillBuffer(buffer, White());
    target = platform::paint::Context::CreateOverPixels(buffer.GetData(), width, height, int(buffer.GetRowStride()),
                                                        platform::paint::PixelLayout::kBGRAPremultiplied);
    target->TranslateCTM(0, height);
    target->ScaleCTM(1, -1);
    context = std::make_unique<LPaintContext>(target.get(), platform::paint::RectF{0, 0, double(width), double(height)});
  }
  LPaintContext& ctx() { return *context; }
  LImageBuffer& Finish() {
    context.reset();
    target.reset();
    return buffer;
  }

  LImageBuffer buffer;
  std::unique_ptr<platform::paint::Context> target;
  std::unique_ptr<LPaintContext> context;
};

}  // namespace painttest
