/*
 * Runs text measurement through a paint context over a single 4-byte pixel, taking width and
 * height from separate passes.
 */
#include "llib/gui/measure_text.h"

#include "llib/gui/paint_surface.h"

QMMeasureText::QMMeasureText(LWindow* window, const LGuiFont& font) {
  (void)window;
  target_ =
      platform::paint::Context::CreateOverPixels(reinterpret_cast<uint8_t*>(&pixel_), 1, 1, 4,
                                                 platform::paint::PixelLayout::kBGRAPremultiplied);
  if (target_)
    context_ = std::make_unique<LPaintContext>(target_.get(),
                                               platform::paint::RectF{0, 0, 255, 255}, font);
}

QMMeasureText::~QMMeasureText() = default;

void QMMeasureText::Measure(const char* text, SIZE& size) {
  // Without a bitmap there is no context, and size keeps what the caller had in it.
  if (!context_) return;
  int width = 0, height = 0;
  LPaintSurface::_MeasureText(*context_, text, 0, width, height);
  // Taken before the second pass, which writes to the same two variables.
  size.cx = width;
  LPaintSurface::_MeasureText(*context_, text, 4095, width, height);
  size.cy = height;
}
