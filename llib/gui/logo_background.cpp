/*
 * Paints the grey first, so a missing or oversized logo still leaves the rectangle covered.
 */
#include "llib/gui/logo_background.h"

#include "llib/gui/paint_surface.h"

void LOrvaneLogoBackground::DrawOrvaneLogoImageBackgroundOffset(LPaintContext& ctx, int x, int y, int w, int h) const {
  LPaintSurface::FillRect(ctx, LGuiColor::FromChannels(0x8000, 0x8000, 0x8000), x, y, w, h);
  int logoWidth, logoHeight;
  if (!logo_.GetSize(logoWidth, logoHeight)) return;
  // For w = 300 and a logo 100 wide, left is 150 - 50 = 100.
  int left = w / 2 - logoWidth / 2, top = h / 2 - logoHeight / 2;
  if (left < 0 || top < 0) return;
  logo_.DrawTransparent(ctx.target, x + left, y + top, 1.0f);
}
