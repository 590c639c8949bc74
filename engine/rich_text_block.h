// QMRichTextBlock: one run of a title's text in one format, laid out once: its line, the
// origin of its text and its box (the run's extent, at least its line's height, padded by
// 0.2 times the size on every side), in the text's own space.
#pragma once

#include <memory>
#include <vector>

#include "llib/gen/gui_color.h"
#include "llib/gen/string_long.h"
#include "llib/gui/font_attributes.h"
#include "llib/gui/gui_color.h"

struct QMRichTextBlock {
  unsigned line = 0;
  float size = 0;
  LGuiColor colour;
  float x = 0;
  float y = 0;
  // Well-formed UTF-8: what the text held there, with U+FFFD for broken sequences.
  LStringLongTemplate<char> text;
  // Shared by neighbouring blocks of one font: a font is 268 bytes, a block of a long text
  // often one character.
  std::shared_ptr<const LFontAttributes> font;
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

using QMRichTextBlocks = std::vector<QMRichTextBlock>;
