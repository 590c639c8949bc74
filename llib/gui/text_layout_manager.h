// LPaintSurfaceTextLayoutManager: one measurement or drawing of a text in a box, in the
// paint context's current font: the lines it breaks into (at the box width when wrapping,
// and at CR and LF unless the text is trimmed), their widest glyph bounds and total height,
// and the drawing of those lines aligned in the box, clipped to it, the last visible line
// cut with an ellipsis when trimmed, on an opaque background when asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/gui/paint_context.h"
#include "llib/gui/text_format.h"
#include "platform/paint/text_layout.h"

class LPaintSurfaceTextLayoutManager {
public:
  // The text is not copied; it must outlive the manager. length bytes of it, or all of it.
  LPaintSurfaceTextLayoutManager(LPaintContext& ctx, const char* text, size_t length = SIZE_MAX);
  LPaintSurfaceTextLayoutManager(const LPaintSurfaceTextLayoutManager&) = delete;
  LPaintSurfaceTextLayoutManager& operator=(const LPaintSurfaceTextLayoutManager&) = delete;

  // Lays the text out in a box (a width of 0: none); false when the font has no style or
  // there is nothing to lay out with.
  bool Create(float boxWidth, float boxHeight, int32_t alignX, int32_t alignY, int32_t wrapping,
              int32_t trimming);
  // At (x, y) of the box; noBackground false fills the text's background first.
  void DrawText(float x, float y, bool noBackground);

  float GetWidestWidth() const { return widest_; }
  float GetTotalHeight() const { return totalHeight_; }
  float GetLeftX() const { return leftX_; }
  float GetRightX() const { return rightX_; }
  float GetAscent() const { return ascent_; }
  float GetLineHeight() const { return lineHeight_; }
  // The UTF-16 offsets at which the lines after the first begin.
  const std::vector<uint32_t>& GetSoftBreaks() const { return softBreaks_; }

private:
  bool IsMultiLine() const { return wrapping_ == kLTextWrap || hasHardBreaks_; }

  LPaintContext& ctx_;
  const char* text_;
  size_t length_;
  std::unique_ptr<platform::paint::TextLayout> layout_;
  float boxWidth_ = 0;
  float boxHeight_ = 0;
  int32_t alignX_ = kLAlignLeft;
  int32_t alignY_ = kLAlignTop;
  int32_t wrapping_ = kLTextNoWrap;
  int32_t trimming_ = kLTextNoTrimming;
  bool hasHardBreaks_ = false;
  std::vector<uint32_t> softBreaks_;
  float ascent_ = 0;
  float descent_ = 0;
  float lineHeight_ = 0;
  float widest_ = 0;
  float totalHeight_ = 0;
  float leftX_ = 0;
  float rightX_ = 0;
};
