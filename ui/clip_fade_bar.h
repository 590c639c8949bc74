// Translucent fills of the timeline views: a rectangle of one colour whose alpha runs
// linearly from its left to its right column (the fade and transition bars, shading and
// every other see-through area), and the vertical gradient of clip bodies.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/gui/paint_context.h"

// Nothing when w or h is below 1. The rectangle is held to the main display's size, which
// bounds the picture drawn for it.
void LDrawClipFadeBar(LPaintContext& ctx, int x, int y, int w, int h, int leftAlpha, int rightAlpha,
                      const LGuiColorRef& colour);

void QMFillRectGradientVertical(LPaintContext& ctx, const LGuiColorRef& top, const LGuiColorRef& bottom, int x, int y,
                                int w, int h);
