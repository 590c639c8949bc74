/*
 * Keeps a list's default text and paints it grey, wrapped and horizontally centred near the top.
 * Drawing lays the text out up to three times: unwrapped for its width, wrapped for its height,
 * then at that size to paint.
 */
#include "llib/gui/list_view_default_text.h"

#include <algorithm>

#include "llib/gui/list_view.h"
#include "llib/gui/paint_context.h"
#include "llib/gui/text_layout_manager.h"

void LListViewDefaultText::Set(const char* text) { text_ = LVDisplayText(text); }

void LListViewDefaultText::Draw(LPaintContext& context, int width) {
  if (text_.empty() || context.target == nullptr)
    return;
  context.target->SaveGState();
  LGuiFont previous = context.font;
  LGuiColorAlpha previousColour = context.textColor;
  context.SetTextColor(LGuiColorRef(0x80, 0x80, 0x80));
  context.SetFont(LGuiFont(17));
  float lineWidth = 0;
  {
    LPaintSurfaceTextLayoutManager line(context, text_.c_str());
    if (line.Create(0, 0, kLAlignLeft, kLAlignTop, kLTextNoWrap, kLTextNoTrimming))
      lineWidth = line.GetWidestWidth();
  }
  // At width 300, a 500-wide line wraps at 280 and starts at x = 10; at width 20 or less nothing
  // is drawn.
  float boxWidth = std::min(lineWidth, float(width - 20));
  float boxHeight = 0;
  if (boxWidth > 0) {
    LPaintSurfaceTextLayoutManager measure(context, text_.c_str());
    if (measure.Create(boxWidth, 0, kLAlignLeft, kLAlignTop, kLTextWrap, kLTextNoTrimming))
      boxHeight = measure.GetTotalHeight();
  }
  if (boxHeight > 0) {
    LPaintSurfaceTextLayoutManager box(context, text_.c_str());
    if (box.Create(boxWidth, boxHeight, kLAlignLeft, kLAlignTop, kLTextWrap, kLTextNoTrimming))
      box.DrawText((float(width) - boxWidth) / 2, 30, true);
  }
  // A failed layout only leaves a size at 0, so control still reaches these restores.
  context.SetFont(previous);
  context.SetTextColor(previousColour);
  context.target->RestoreGState();
}
