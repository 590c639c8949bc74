#include "llib/gui/text_layout_manager.h"

#include <cmath>
#include <cstring>

#include "llib/gen/utf16_text.h"
#include "llib/gui/gui_color.h"
#include "llib/gui/paint_antialias_scope.h"

namespace paint = platform::paint;

namespace {

// Small sizes are laid out ten times larger and shown at a tenth, so that their glyphs keep
// the shapes and spacing of a readable size.
constexpr double kSmallSize = 5.0;
// Boxes measured from lines in floating point fit them, however the sum was rounded.
constexpr float kHeightTolerance = 0.01f;

}  // namespace

LPaintSurfaceTextLayoutManager::LPaintSurfaceTextLayoutManager(LPaintContext& ctx, const char* text,
                                                               size_t length)
    : ctx_(ctx),
      text_(text ? text : ""),
      length_(length == SIZE_MAX ? std::strlen(text_) : strnlen(text_, length)) {}

bool LPaintSurfaceTextLayoutManager::Create(float boxWidth, float boxHeight, int32_t alignX,
                                            int32_t alignY, int32_t wrapping, int32_t trimming) {
  const paint::FontStyle* fontStyle = ctx_.font.GetStyle();
  if (!fontStyle) return false;
  boxWidth_ = std::isfinite(boxWidth) ? boxWidth : 0;
  boxHeight_ = std::isfinite(boxHeight) ? boxHeight : 0;
  alignX_ = alignX;
  alignY_ = alignY;
  wrapping_ = wrapping;
  trimming_ = trimming;

  paint::FontStyle style = *fontStyle;
  if (style.face == 0) style.face = LGuiFont::GetSystemFontID();
  if (style.size <= kSmallSize) {
    style.size *= 10;
    style.matrixScale = 0.1;
  }
  layout_ = std::make_unique<paint::TextLayout>(LUTF16FromUTF8(text_, length_), style);
  if (!layout_->IsValid()) return false;

  hasHardBreaks_ = false;
  if (LIsTrimmingWithEllipsis(trimming)) {
    layout_->SetTruncateEnd(true);
  } else {
    hasHardBreaks_ = std::memchr(text_, '\r', length_) || std::memchr(text_, '\n', length_);
  }
  if (boxWidth_ > 0) {
    layout_->SetLineWidth(boxWidth_);
    layout_->SetFlush(alignX == kLAlignCenterX ? 0.5 : alignX == kLAlignRight ? 1.0 : 0.0);
  }
  softBreaks_.clear();
  if (IsMultiLine()) softBreaks_ = layout_->BreakLines(boxWidth_ > 0 ? boxWidth_ : 10000);

  ascent_ = float(layout_->GetAscent());
  descent_ = float(layout_->GetDescent());
  lineHeight_ = ascent_ + descent_;

  widest_ = leftX_ = rightX_ = 0;
  uint32_t start = 0;
  uint32_t textEnd = uint32_t(layout_->GetText().size());
  for (size_t i = 0; i <= softBreaks_.size(); ++i) {
    uint32_t end = i < softBreaks_.size() ? softBreaks_[i] : textEnd;
    double left = 0, right = 0;
    layout_->GetLineBounds(start, end, left, right);
    if (i == 0 || right - left > widest_) {
      widest_ = float(right - left);
      leftX_ = float(left);
      rightX_ = float(right);
    }
    start = end;
  }
  totalHeight_ = float(softBreaks_.size() + 1) * lineHeight_;
  return true;
}

void LPaintSurfaceTextLayoutManager::DrawText(float x, float y, bool noBackground) {
  paint::Context* target = ctx_.target;
  if (!layout_ || !layout_->IsValid() || !target) return;
  float top = y;
  if (alignY_ == kLAlignCenterY)
    top = y + (boxHeight_ / 2 - totalHeight_ / 2);
  else if (alignY_ == kLAlignBottom)
    top = y + (boxHeight_ - totalHeight_);

  target->SaveGState();
  {
    LPaintAntialiasScope antialias(ctx_, true);
    if (boxWidth_ > 0) {
      target->ClipToRect({x, y, boxWidth_, boxHeight_});
      if (alignX_ == kLAlignLeft && leftX_ < 0) x -= leftX_;
      if (alignX_ == kLAlignRight && rightX_ > boxWidth_) x -= rightX_ - boxWidth_;
    }
    if (!noBackground) {
      // One pixel beyond the text on every side: the edges of the pixels that hold the text's
      // start, less one (integer coordinates name pixel centres).
      double left = std::floor(x + leftX_ + 0.5) - 1 - 0.5;
      double upper = std::floor(top + 0.5) - 1 - 0.5;
      target->SetFillColor(LGuiColorToNative(ctx_.font.backgroundColor));
      target->FillRect({left, upper, std::ceil(widest_) + 2, std::ceil(totalHeight_) + 2});
    }
    target->TranslateCTM(0, top + ascent_);
    target->ScaleCTM(1, -1);
    if (ctx_.font.outlined) {
      target->SetStrokeColor(LGuiColorToNative(ctx_.font.outlineColor));
      target->SetTextDrawingMode(paint::TextDrawingMode::kFillStroke);
      target->SetLineWidth(ctx_.font.outlineWidth);
    }
    uint32_t textEnd = uint32_t(layout_->GetText().size());
    uint32_t lineStart = 0;
    float offsetY = 0;
    float runningHeight = 0;
    if (IsMultiLine()) {
      for (uint32_t lineBreak : softBreaks_) {
        runningHeight += lineHeight_;
        // Trimmed, the last line that fits the box whole takes the rest of the text, cut
        // with an ellipsis. (Trimming only at the line that reached the box's bottom would
        // put the ellipsis on a line mostly below the box whenever the box is not a whole
        // number of lines high.)
        if (LIsTrimmingWithEllipsis(trimming_) &&
            runningHeight + lineHeight_ > boxHeight_ + kHeightTolerance)
          break;
        layout_->DrawLine(*target, lineStart, lineBreak, x, -offsetY);
        lineStart = lineBreak;
        offsetY += lineHeight_;
      }
    }
    layout_->DrawLine(*target, lineStart, textEnd, x, -offsetY);
  }
  target->RestoreGState();
}
