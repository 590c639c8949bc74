// LGuiColor: the painting layer's colour, three 16-bit channels whose high bytes are the
// 8-bit values (LGuiColorRef), with the desktop theme's colours and the conversion to the
// drawing stand-in's components (high byte / 255).
#pragma once

#include <cstdint>

#include "llib/gen/gui_color.h"
#include "platform/paint/paint_geometry.h"

struct LGuiColor : LGuiColorRef {
  constexpr LGuiColor() = default;
  constexpr LGuiColor(const LGuiColorRef& colour) : LGuiColorRef(colour) {}
  constexpr LGuiColor(uint8_t r, uint8_t g, uint8_t b) : LGuiColorRef(r, g, b) {}

  // From the three 16-bit channels as they are stored.
  static constexpr LGuiColor FromChannels(uint16_t r, uint16_t g, uint16_t b) {
    LGuiColor c;
    c.red = r;
    c.green = g;
    c.blue = b;
    return c;
  }

  // The theme's selection, control background, border, window background, window text
  // and button text colours.
  static LGuiColor GetSysHighlightColor();
  static LGuiColor GetSysControlBackgroundColor();
  static LGuiColor GetSysInactiveBorderColor();
  static LGuiColor GetSysActiveBorderColor();
  static LGuiColor GetSysWindowBackgroundColor();
  static LGuiColor GetSysButtonTextColor();
  static LGuiColor GetSysWindowTextColor();
};

// The colour as the drawing stand-in takes it; only the high byte of each channel counts.
constexpr platform::paint::Color LGuiColorToNative(const LGuiColorRef& c, uint8_t alpha = 255) {
  constexpr double k = 1.0 / 255;
  return {c.GetRed() * k, c.GetGreen() * k, c.GetBlue() * k, alpha * k};
}
constexpr platform::paint::Color LGuiColorToNative(const LGuiColorAlpha& c) {
  return LGuiColorToNative(static_cast<const LGuiColorRef&>(c), c.alpha);
}
