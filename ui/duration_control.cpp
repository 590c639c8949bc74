/*
 * Draws the clip's length centred and in parentheses, in a colour that follows the control's
 * state, with disabled taking precedence over highlighted.
 */
#include "ui/duration_control.h"

#include <cstdio>

LGuiColorRef QMDurationControl::TextColour() const {
  if (IsRealWindowOrControlDisabled()) return LGuiColor::FromChannels(0x8000, 0x8000, 0x8000);
  if (highlight) return LGuiColor::GetSysHighlightColor();
  return LGuiColor::GetSysButtonTextColor();
}

void QMDurationControl::GetDurationText(char* text) const {
  char time[260];
  GetText(time);
  // At most 200 characters plus two parentheses and the terminator: 203 of 260 bytes.
  time[200] = '\0';
  std::snprintf(text, 260, "(%s)", time);
}

void QMDurationControl::Prepaint(LPaintContext& ctx) {
  if (withBackground) ctx.Clear(background);
  ctx.SetTextColor(TextColour());
  char text[260];
  GetDurationText(text);
  DrawTextVertHorzCenter(ctx, text);
}
