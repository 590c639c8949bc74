// FontStyle: how the text engine draws a run of text: a face (0 the desktop's general
// font), a size in pixels (one typographic point of the engine is one pixel; fractions
// stay), bold, italic, underline and strikethrough, the colour and whether glyphs are
// antialiased. A matrix scale below 1 lays the text out at the style's size and shows it
// that much smaller (small sizes keep the shapes of larger ones).
#pragma once

#include <cstdint>

#include "platform/paint/paint_geometry.h"

namespace platform::paint {

struct FontStyle {
  uint32_t face = 0;
  double size = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool antialias = true;
  double matrixScale = 1;
  Color colour{0, 0, 0, 1};
};

}  // namespace platform::paint
