// QMRichTextSourceSettings: how a title is laid out over its frame: offsets of the text
// block as fractions of the frame, margins in percent of its width and height, alignments, the outline (border) and
// its colour and width, the background behind the text or over the whole frame, and the
// scrolling mode (0 a still title). Text clips keep it; the title renderer reads it.
#pragma once

#include <cstdint>

#include "llib/gen/gui_color.h"

struct QMRichTextSourceSettings {
  enum BackgroundMode : int32_t { kNoBackground = 0, kBackgroundBehindText = 1, kBackgroundFullFrame = 2 };

  float offsetX = 0;
  float offsetY = 0;
  int32_t marginH = 0;
  int32_t marginV = 0;
  int32_t alignH = 0;
  int32_t alignV = 0;
  bool useBorder = false;
  LGuiColorRef borderColor;
  float outlineScale = 0;
  int32_t backgroundMode = kNoBackground;
  LGuiColorRef backgroundColor;
  int32_t scrollingMode = 0;
};
