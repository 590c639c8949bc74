// LQMColorSample: a swatch filled with one colour; a click on it opens the colour picker
// over its window, and a chosen colour replaces its own. Its owner reads the colour when
// its dialog closes.
#pragma once

#include "llib/gui/gui_color.h"
#include "llib/gui/paint_control.h"

class LQMColorSample : public LPaintControl {
public:
  explicit LQMColorSample(const LGuiColor& c) : colour(c) {}

  void Paint(LPaintContext& ctx) override;
  void EvLButtonUp(int x, int y) override;

  LGuiColor colour;
};
