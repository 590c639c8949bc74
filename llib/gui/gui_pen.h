// Pens of the painting layer: a colour, a width in pixels and whether the line is dashed
// (3 on, 2 off). A pen is only a value; nothing is drawn with it until it is set on a
// paint context.
#pragma once

#include <cstdint>

#include "llib/gen/gui_color.h"

struct LGuiPen {
  bool dashed = false;
  LGuiColorRef color;
  int32_t width = 1;

  // Keeps the width and the dash.
  void ChangeColor(const LGuiColorRef& c) { color = c; }
};

struct LGuiSolidPen : LGuiPen {
  explicit LGuiSolidPen(const LGuiColorRef& c, int32_t w = 1) {
    color = c;
    width = w;
  }
};

struct LGuiDashPen : LGuiPen {
  explicit LGuiDashPen(const LGuiColorRef& c, int32_t w = 1) {
    dashed = true;
    color = c;
    width = w;
  }
};
