/*
 * Draws the fade bar by computing its alpha ramp once in the top row of an off-screen picture,
 * copying that row downwards and blending the result onto the target; the vertical gradient just
 * drops empty sizes and delegates.
 */
#include "ui/clip_fade_bar.h"

#include <algorithm>

#include "llib/graphics/image_buffer.h"
#include "llib/gui/image_draw.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/screen.h"

void LDrawClipFadeBar(LPaintContext& ctx, int x, int y, int w, int h, int leftAlpha, int rightAlpha,
                      const LGuiColorRef& colour) {
  if (w < 1 || h < 1 || ctx.target == nullptr) return;
  int W = 0, H = 0;
  if (!LScreen::GetPrimaryMonitorProperties(W, H) || W < 1 || H < 1) {
    W = 1 << 14;
    H = 1 << 14;
  }
  int cx = x <= 0 ? 0 : std::min(x, W - 1);
  int cy = y <= 0 ? 0 : std::min(y, H - 1);
  // Subtracting the origin's shift trims what lies left of zero: x = -10, w = 50 gives cx = 0, cw
  // = 40.
  int cw = std::clamp(w + x - cx, 1, W);
  int ch = std::clamp(h + y - cy, 1, H);
  LImageBuffer bar(LImageFormat(LPF_B8G8R8A8, cw, ch));
  if (bar.GetData() == nullptr) return;
  int divisor = cw > 1 ? cw - 1 : 1;
  LPixelColour* first = bar.GetPictureRowAs<LPixelColour>(0);
  for (int i = 0; i < cw; ++i) {
    // With cw = 5 and alpha 0 to 255, column 1 gets int(63.75 + 0.5) = 64 and column 4 exactly
    // 255.
    int a = leftAlpha == rightAlpha ? leftAlpha : leftAlpha + int(double(i) * (rightAlpha - leftAlpha) / divisor + 0.5);
    first[i] = LPixelColour(colour.GetBlue(), colour.GetGreen(), colour.GetRed(), uint8_t(std::clamp(a, 0, 255)));
  }
  for (int row = 1; row < ch; ++row) std::copy(first, first + cw, bar.GetPictureRowAs<LPixelColour>(row));
  LImageAlphaDraw(ctx.target, bar, cx, cy, 1.0);
}

void QMFillRectGradientVertical(LPaintContext& ctx, const LGuiColorRef& top, const LGuiColorRef& bottom, int x, int y,
                                int w, int h) {
  if (w < 1 || h < 1) return;
  LPaintSurface::FillRectGradientVertical(ctx, top, bottom, x, y, w, h);
}
