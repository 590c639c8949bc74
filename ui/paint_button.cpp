/*
 * Turns mouse events into the state of a toggle button and paints that state: the handlers set the
 * flags and ask for a repaint, and Prepaint reads them.
 */
#include "ui/paint_button.h"

void QMPaintButton::EvLButtonDown(int x, int y) {
  (void)x, (void)y;
  // With the mouse captured, a release outside the button still arrives here and ends the press.
  SetCapture();
  pressed = true;
  Update();
}

void QMPaintButton::EvLButtonUp(int x, int y) {
  ReleaseCapture();
  // The press must have begun here too, so a stray release toggles nothing. The state changes
  // before the notifyee hears of it.
  if (pressed && Inside(x, y)) {
    on = !on;
    if (notifyee != nullptr) notifyee->EvPaintButtonPressed(controlId_, on);
  }
  pressed = false;
  Update();
}

void QMPaintButton::EvMouseMove(int x, int y) {
  hover = Inside(x, y);
  Update();
}

void QMPaintButton::EvMouseOut() {
  hover = false;
  Update();
}

void QMPaintButton::Prepaint(LPaintContext& ctx) {
  int w = surfaceWidth;
  int h = surfaceHeight;
  // The pressed look needs the pointer inside as well: dragging out shows the normal background,
  // which matches what a release there would do.
  Clear(ctx, pressed && hover ? pressedBackground : hover ? hoverBackground : normalBackground);
  (on ? onPicture : offPicture).DrawTransparent(ctx.target, 0, 0, 1.0f);
  if (pressed && hover)
    FillRect(ctx, LGuiSolidBrush(LGuiColorAlpha(0, 0, 0, 100)), 0, 0, w, h);
  else if (hover)
    FillRect(ctx, LGuiSolidBrush(LGuiColorAlpha(LGuiColor::GetSysHighlightColor(), 100)), 0, 0, w, h);
  FillRect(ctx, border, 0, 0, w, 1);
  FillRect(ctx, border, 0, h - 1, w, 1);
  FillRect(ctx, border, 0, 0, 1, h);
  FillRect(ctx, border, w - 1, 0, 1, h);
}
