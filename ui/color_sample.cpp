/*
 * Fills its area with one colour and lets a click replace it through the picker; without an owner
 * window, or on Cancel, the colour stays.
 */
#include "ui/color_sample.h"

#include "llib/gui/color_picker.h"
#include "llib/gui/window.h"

void LQMColorSample::Paint(LPaintContext& ctx) {
  FillRect(ctx, colour, 0, 0, surfaceWidth, surfaceHeight);
}

void LQMColorSample::EvLButtonUp(int x, int y) {
  (void)x, (void)y;
  LWindow* window = GetOwnerWindow();
  if (window == nullptr) return;
  LGuiColorRef picked = colour;
  if (!LGuiColorRefOpenColorPickerDialog(picked, *window)) return;
  colour = picked;
  Update();
}
