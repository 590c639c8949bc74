// Colours in project records and render states: one integer 0xRRGGBB made from the high
// bytes of the three 16-bit channels, and back.
#pragma once

#include <cstdint>

#include "llib/gen/gui_color.h"

inline int QMColor2Int(const LGuiColorRef& colour) {
  return int((uint32_t(colour.red >> 8) << 16) | (uint32_t(colour.green >> 8) << 8) | uint32_t(colour.blue >> 8));
}

// Each byte of 0xRRGGBB becomes the high byte of its channel; other bits are dropped.
inline LGuiColorRef QMInt2Color(int value) {
  uint32_t c = uint32_t(value);
  LGuiColorRef colour;
  colour.red = uint16_t((c >> 16) * 256);
  colour.green = uint16_t(c & 0xFF00);
  colour.blue = uint16_t((c & 0xFF) * 256);
  return colour;
}
