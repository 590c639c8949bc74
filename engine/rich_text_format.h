// QMRichTextFormat: the six values that format commands set while a title is laid out,
// how a command changes them, and the font they make at a frame's scale.
#pragma once

#include "llib/gen/formatted_text.h"
#include "llib/gui/font_attributes.h"

struct QMRichTextFormat {
  int font = 0;
  int size = 20;
  int colour = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  // True when the command changes the font or the size (the line's metrics).
  bool Apply(const LTextFormatCommand& command);
  // The size times the scale, held to 1 to largest: sizes come from files.
  float GetScaledSize(float scale, float largest) const;
  // The table's face ("Arial" for an index beyond it or an empty entry), the scaled size
  // and the style bits.
  LFontAttributes GetFontAttributes(const LFormattedText& text, float scale, float largest) const;
  // The table's colour, black for an index beyond it.
  LGuiColorRef GetColour(const LFormattedText& text) const;
};
