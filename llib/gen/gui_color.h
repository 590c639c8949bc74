// Colours of the painting and image code: three 16-bit channels whose high
// bytes are the 8-bit values (white is 0xFF00 in each), and the same with an
// 8-bit alpha (255 opaque).
#pragma once

#include <cstdint>

struct LGuiColorRef {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;

  constexpr LGuiColorRef() = default;
  constexpr LGuiColorRef(uint8_t r, uint8_t g, uint8_t b)
      : red(uint16_t(r << 8)), green(uint16_t(g << 8)), blue(uint16_t(b << 8)) {}

  constexpr uint8_t GetRed() const { return uint8_t(red >> 8); }
  constexpr uint8_t GetGreen() const { return uint8_t(green >> 8); }
  constexpr uint8_t GetBlue() const { return uint8_t(blue >> 8); }
};

struct LGuiColorAlpha : LGuiColorRef {
  uint8_t alpha = 255;

  constexpr LGuiColorAlpha() = default;
  constexpr LGuiColorAlpha(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : LGuiColorRef(r, g, b), alpha(a) {}
  constexpr LGuiColorAlpha(const LGuiColorRef& colour, uint8_t a) : LGuiColorRef(colour), alpha(a) {}
};
