// Drawing a whole image buffer into a paint context, its top-left corner at a pixel: the
// drawing operations of LImage, which live with the painting layer they draw through.
#pragma once

#include "llib/graphics/image_buffer.h"
#include "llib/gui/paint_context.h"

// A BGRA buffer is drawn opaque, its alpha ignored; BGR and B5G5R5X1 buffers as they are.
// Other pixel formats draw nothing.
void LImageDraw(LPaintTarget* target, const LImageBuffer& image, int x, int y);
// Blended by the buffer's alpha and the opacity (0 to 1) on top.
void LImageAlphaDraw(LPaintTarget* target, const LImageBuffer& image, int x, int y, double opacity);
