// LPixelColour: one colour as the pixel iterators read and write it, the
// bytes blue, green, red, alpha in memory order (the layout of B8G8R8A8).
// For the palette-index format the first byte is the index.
#pragma once

#include <cstdint>
#include <cstring>

struct LPixelColour {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t alpha = 0;

  constexpr LPixelColour() = default;
  constexpr LPixelColour(uint8_t b, uint8_t g, uint8_t r, uint8_t a) : blue(b), green(g), red(r), alpha(a) {}
  // From the 32-bit value as it lies in memory on a little-endian machine
  // (0xAARRGGBB).
  static constexpr LPixelColour FromValue(uint32_t v) {
    return LPixelColour(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
  }
  constexpr uint32_t GetValue() const {
    return uint32_t(blue) | uint32_t(green) << 8 | uint32_t(red) << 16 | uint32_t(alpha) << 24;
  }

  constexpr bool operator==(const LPixelColour&) const = default;
};

static_assert(sizeof(LPixelColour) == 4);
