// LFontAttributes: a font as settings and dialogs keep it: a face name, a size in points
// and style bits (1 bold, 2 italic, 4 underline, 8 strikethrough); and the ascent or
// descent of a named face at a size.
#pragma once

#include <cstdint>

struct LFontAttributes {
  static constexpr uint32_t kBold = 1;
  static constexpr uint32_t kItalic = 2;
  static constexpr uint32_t kUnderline = 4;
  static constexpr uint32_t kStrikethrough = 8;

  char faceName[260] = {};
  float size = 12;
  uint32_t flags = 0;

  float GetAscent() const;
};

// The ascent (or the descent) in points of the named face at the size, the system font when
// no face has that name; 0 when it cannot be measured.
float GetATSUIAscentDescent(bool ascent, const char* fontName, float size);
