/*
 * Places the meter, the number strip and the warning box within the control and repaints just the
 * parts an update needs. The geometry getters feed both Paint and the hover tips, so drawing and
 * mouse zones stay aligned.
 */
#include "llib/gui/db_display_horizontal.h"

#include <cstdio>

// A control 312 pixels wide without margins gives 300; a very narrow one gives zero or less, which
// makes Paint stop after clearing.
int LDBDisplayHorizontal::GetMeterWidth() const { return surfaceWidth - leftMargin - rightMargin - 12; }

int LDBDisplayHorizontal::GetMeterTop() const { return showNumbers && !numbersBelow ? surfaceHeight / 2 : 0; }

int LDBDisplayHorizontal::GetMeterThickness() const {
  return surfaceHeight - (showNumbers ? surfaceHeight / 2 : 0) - meterBottomMargin;
}

void LDBDisplayHorizontal::Paint(LPaintContext& ctx) {
  PrepareForSize();
  LPaintSurface::Clear(ctx);
  if (GetMeterWidth() <= 0)
    return;
  // Level updates mark the meter's rows alone: laying out the scale's texts again for them
  // would cost more than the rest of the paint.
  int scaleTop = numbersBelow ? GetMeterTop() + GetMeterThickness() : 0;
  int scaleBottom = numbersBelow ? surfaceHeight : GetMeterTop();
  // An update area without a size counts as the whole control. With numbers above a 60-pixel
  // control the scale ends before row 30, so an update starting at row 30 skips it.
  bool scaleTouched = ctx.updateWidth <= 0 || ctx.updateHeight <= 0 ||
                      (ctx.updateY < scaleBottom && ctx.updateY + ctx.updateHeight > scaleTop);
  if (showNumbers && scaleTouched)
    DrawNumbersAndMarkings(ctx);
  DrawLevelBar(ctx);
  DrawPeakWarning(ctx);
}

void LDBDisplayHorizontal::EvMouseHover(int x, int y) {
  int top = GetMeterTop();
  if (y < top || y > top + GetMeterThickness()) {
    SetToolTip("");
    return;
  }
  if (x < surfaceWidth - kWarningWidth) {
    char level[260];
    char text[300];
    std::snprintf(text, sizeof text, "Peak level: %s", highestLevel_.GetText(level));
    SetToolTip(text);
  } else {
    SetToolTip(clipWarning_ ? clipWarningText : kLevelGood);
  }
}
