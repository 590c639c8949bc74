// QMMeasureText: measures texts in a font without a window, over a small bitmap of its own.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/gui/gui_font.h"
#include "llib/gui/paint_context.h"

class LWindow;

struct SIZE {
  int cx = 0;
  int cy = 0;
};

class QMMeasureText {
public:
  // The window is not used.
  QMMeasureText(LWindow* window, const LGuiFont& font);
  ~QMMeasureText();
  QMMeasureText(const QMMeasureText&) = delete;
  QMMeasureText& operator=(const QMMeasureText&) = delete;

  // cx: the text's width on one line; cy: its height wrapped at 4095 pixels.
  void Measure(const char* text, SIZE& size);

private:
  uint32_t pixel_ = 0;
  // The paint context goes before the bitmap it draws on.
  std::unique_ptr<platform::paint::Context> target_;
  std::unique_ptr<LPaintContext> context_;
};
