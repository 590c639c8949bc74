/*
 * Draws the bar's command buttons and close cross as plain lines and text, and records in each one
 * the rectangle it was drawn in. The bar's hit test reads those rectangles back, so a button can
 * be hit only where the last paint put it. Hover and press looks are chosen by comparing command
 * ids, not positions.
 */
#include "llib/gui/info_bar_painter.h"

#include "llib/gui/paint_surface.h"
#include "llib/gui/text_format.h"

// The two frame colours start out equal, so hovering alone looks no different; the one-pixel press
// shift is what shows.
LInfoBarPainter::LInfoBarPainter()
    : frame(LGuiColor::FromChannels(0x9B00, 0x8A00, 0x3200)),
      hoverFrame(LGuiColor::FromChannels(0x9B00, 0x8A00, 0x3200)),
      disabled(LGuiColor::FromChannels(0xB900, 0xAD00, 0x6F00)),
      corner(LGuiColor::FromChannels(0xD100, 0xC400, 0x7B00)),
      text(LGuiColor::FromChannels(0, 0, 0)) {}

void LInfoBarPainter::DrawButton(int barWidth, int barHeight, LPaintContext& ctx, int x, int width,
                                 LInfoBarButton& button, int hoverId, int pressedId) {
  (void)barWidth;
  int mid = barHeight / 2;
  // Both ids must match, so dragging off a held button raises it again.
  if (hoverId == button.id && pressedId == button.id) {
    ++mid;
    ++x;
  }
  // A 32-pixel bar gives mid 16, so the button spans 6 to 26, or 7 to 27 when pressed.
  int top = mid - 10, bottom = mid + 10, right = x + width;
  // Disabled takes precedence over hover.
  const LGuiColor& outline = !button.enabled ? disabled : hoverId == button.id ? hoverFrame : frame;
  LPaintSurface::SetPenColor(ctx, outline);
  const int sides[][4] = {{x + 2, top, right - 1, top},         {right, top + 2, right, bottom - 1},
                          {right - 2, bottom, x + 1, bottom},   {x, bottom - 2, x, top + 1},
                          {x + 1, top + 1, x + 1, top},         {right - 1, top + 1, right - 1, top},
                          {right - 1, bottom - 1, right - 1, bottom}, {x + 1, bottom - 1, x + 1, bottom}};
  for (const auto& s : sides) LPaintSurface::DrawLine(ctx, s[0], s[1], s[2], s[3]);
  LPaintSurface::SetPenColor(ctx, corner);
  const int corners[][4] = {{x + 1, top, x - 1, top + 2},
                            {right - 1, top, right + 1, top + 2},
                            {right, bottom - 1, right - 2, bottom + 1},
                            {x + 1, bottom, x - 1, bottom - 2}};
  for (const auto& s : corners) LPaintSurface::DrawLine(ctx, s[0], s[1], s[2], s[3]);
  LPaintSurface::SetTextColor(ctx, button.enabled ? text : disabled);
  if (button.text != nullptr)
    LPaintSurface::DrawText(ctx, button.text, x, top, width, 20, kLAlignCenterX, kLAlignCenterY, kLTextNoWrap,
                            kLTextTrimEllipsis);
  // Later text must not inherit the disabled colour.
  LPaintSurface::SetTextColor(ctx, text);
  // The stored edges include the press shift, so the hit area moves with the drawing.
  button.left = x;
  button.top = top;
  button.right = right;
  button.bottom = bottom;
}

void LInfoBarPainter::DrawCloseButton(int barWidth, int barHeight, LPaintContext& ctx, LInfoBarCloseButton& button,
                                      int hoverId, int pressedId) {
  int right = barWidth - 16, mid = barHeight / 2;
  if (hoverId == button.id) {
    LPaintSurface::SetPenColor(ctx, hoverFrame);
    if (pressedId == button.id) {
      ++right;
      ++mid;
    }
  } else {
    LPaintSurface::SetPenColor(ctx, frame);
  }
  // Three adjacent lines per diagonal thicken the cross.
  const int strokes[][4] = {{right - 8, mid - 4, right, mid + 4},     {right - 7, mid - 4, right, mid + 3},
                            {right - 8, mid - 3, right - 1, mid + 4}, {right - 8, mid + 3, right, mid - 5},
                            {right - 8, mid + 2, right - 1, mid - 5}, {right - 7, mid + 3, right, mid - 4}};
  for (const auto& s : strokes) LPaintSurface::DrawLine(ctx, s[0], s[1], s[2], s[3]);
  // For a bar 400 by 32, unpressed, this stores 376, 11, 384, 20.
  button.left = right - 8;
  button.top = mid - 5;
  button.right = right;
  button.bottom = mid + 4;
}
