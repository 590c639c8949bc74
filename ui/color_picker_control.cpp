/*
 * Paints a swatch in one of four ways and reports clicks to its notifyee. The setters choose
 * between solid and gradient and ask for a repaint, and Prepaint turns the stored state into a
 * fill. A disabled swatch shows the system background whatever it holds. The control does not open
 * the picker itself: the notifyee decides what a click means.
 */
#include "ui/color_picker_control.h"

#include <algorithm>
#include <cmath>

#include "llib/gui/color_picker.h"
#include "llib/gui/gui_cursor.h"

namespace {

// Within this of an end, a stop stands for it.
constexpr float kAtEnd = 1.0f / 8388608;  // 2^-23

}  // namespace

QMColorPickerControl::QMColorPickerControl(QMColorPickerControlNotifyee& notifyee) : notifyee_(notifyee) {
  // Prepaint draws the disabled look itself.
  dimWhenDisabled = false;
}

void QMColorPickerControl::SetSolid(const LGuiColorRef& colour) {
  colour_ = colour;
  gradient_ = false;
  Update();
}

void QMColorPickerControl::SetGradientColors(const LList<QMClipBlankGradientStopColor>& stops) {
  stops_.Clear();
  // The list gets its own copies, so the caller's stops may change or go away afterwards.
  for (const QMClipBlankGradientStopColor& stop : stops) stops_.AddBottom(new QMClipBlankGradientStopColor(stop));
  gradient_ = true;
  Update();
}

void QMColorPickerControl::SetGradient(const QMClipBlank& blank) {
  gradientStart = blank.gradientFrom;
  gradientEnd = blank.gradientTo;
  SetGradientColors(blank.GetGradientColors());
}

void QMColorPickerControl::Prepaint(LPaintContext& ctx) {
  const int w = surfaceWidth, h = surfaceHeight;
  if (!IsViewEnabled()) {
    FillRect(ctx, LGuiColor::GetSysControlBackgroundColor(), 0, 0, w, h);
    return;
  }
  if (!gradient_) {
    FillRect(ctx, colour_, 0, 0, w, h);
    return;
  }
  if (stops_.IsEmpty()) {
    FillRect(ctx, LGuiColor(0, 0, 0), 0, 0, w, h);
    return;
  }
  // Two slots more than the stops shown: slot 0 for a colour carried out to the start, and one
  // behind the last stop for the end.
  LGuiColorAlpha colours[kMaxStopsShown + 2];
  float offsets[kMaxStopsShown + 2];
  int n = 1;
  bool atStart = false, atEnd = false;
  const QMClipBlankGradientStopColor* last = nullptr;
  for (const QMClipBlankGradientStopColor& stop : stops_) {
    // Writing starts at slot 1, so n is 19 once 18 stops are stored.
    if (n == kMaxStopsShown + 1) break;
    const float at = std::clamp(stop.position, 0.0f, 1.0f);
    atStart = atStart || std::fabs(at) < kAtEnd;
    atEnd = atEnd || std::fabs(at - 1) < kAtEnd;
    colours[n] = LGuiColorAlpha(stop.colour, 255);
    offsets[n++] = at;
    last = &stop;
  }
  // Stops at 0.2, 0.5 and 0.8 fill slots 1 to 3. Neither end is covered, so slot 0 gets offset 0
  // and slot 4 offset 1, and the brush receives five entries from slot 0. With a stop at 0
  // already, slot 0 stays unset and the entries begin at slot 1.
  int first = 1;
  if (!atStart) {
    first = 0;
    colours[0] = colours[1];
    offsets[0] = 0;
  }
  if (!atEnd) {
    colours[n] = LGuiColorAlpha(last->colour, 255);
    offsets[n++] = 1;
  }
  // Integer points are pixel centres: the fractions are of the area from edge to edge.
  LGuiBrushGradientLinear brush({w * gradientStart.x - 0.5f, h * gradientStart.y - 0.5f},
                                {w * gradientEnd.x - 0.5f, h * gradientEnd.y - 0.5f}, colours[first], colours[n - 1]);
  brush.extendMode = 1;
  brush.ChangeColor(colours + first, offsets + first, n - first);
  FillRect(ctx, brush, 0, 0, w, h);
}

void QMColorPickerControl::EvMouseMove(int, int) { LGuiCursor::SetCursor(kPointingHand); }

void QMColorPickerControl::EvLButtonUp(int, int) { notifyee_.EvColorPickerClicked(*this); }

bool QMOpenColorPicker(WindowRef window, LGuiColor& colour) {
  // The picker works on a copy, so a cancelled choice leaves the caller's colour alone.
  LGuiColorRef picked = colour;
  if (!LGuiColorRefOpenColorPickerDialog(picked, window)) return false;
  colour = picked;
  return true;
}
