// The text operations of the drawing surface and the paint context.
#include <cmath>

#include "llib/gui/paint_surface.h"
#include "llib/gui/text_layout_manager.h"

void LPaintSurface::_MeasureText(LPaintContext& ctx, const char* text, int wrapWidth, int& w,
                                 int& h) {
  // Cleared first, so that null or empty text and a layout that fails both report 0 by 0.
  w = h = 0;
  if (!text || !*text) return;
  LPaintSurfaceTextLayoutManager layout(ctx, text);
  if (!layout.Create(float(wrapWidth), 0, kLAlignLeft, kLAlignTop,
                     wrapWidth != 0 ? kLTextWrap : kLTextNoWrap, kLTextNoTrimming))
    return;
  w = int(std::ceil(layout.GetWidestWidth()));
  h = int(std::ceil(layout.GetTotalHeight()));
}

// Gives the unrounded size. Only the width and height of the box matter, not its position.
void LPaintSurface::MeasureText(LPaintContext& ctx, float& w, float& h, const char* text,
                                const LBoundingBox2T<float>& box, const LDrawTextFormat& format) {
  w = h = 0;
  if (!text || !*text) return;
  LPaintSurfaceTextLayoutManager layout(ctx, text);
  if (!layout.Create(box.x2 - box.x1, box.y2 - box.y1, format.alignX, format.alignY,
                     format.wrapping, format.trimming))
    return;
  w = layout.GetWidestWidth();
  h = layout.GetTotalHeight();
}

// As MeasureText, but on this context and for the first length bytes of the text; a length of 0
// measures as empty.
void LPaintContext::MeasureTextGenericTypographic(float& w, float& h, const char* text,
                                                  unsigned long length,
                                                  const LBoundingBox2T<float>& box,
                                                  const LDrawTextFormat& format) {
  w = h = 0;
  if (!text || !*text || length == 0) return;
  LPaintSurfaceTextLayoutManager layout(*this, text, length);
  if (!layout.Create(box.x2 - box.x1, box.y2 - box.y1, format.alignX, format.alignY,
                     format.wrapping, format.trimming))
    return;
  w = layout.GetWidestWidth();
  h = layout.GetTotalHeight();
}

// The other drawing calls end here. The layout is built for this one call, and nothing is drawn if
// it cannot be created.
void LPaintSurface::_DrawText(LPaintContext& ctx, const char* text, float x, float y, float w,
                              float h, int32_t alignX, int32_t alignY, int32_t wrapping,
                              int32_t trimming, bool noBackground) {
  if (!text || !*text) return;
  LPaintSurfaceTextLayoutManager layout(ctx, text);
  if (layout.Create(w, h, alignX, alignY, wrapping, trimming)) layout.DrawText(x, y, noBackground);
}

void LPaintSurface::_DrawText(LPaintContext& ctx, const char* text, int x, int y, int w, int h,
                              int32_t alignX, int32_t alignY, int32_t wrapping, int32_t trimming,
                              bool noBackground) {
  // Whole coordinates name pixel centres, so half a pixel is taken off to start at the pixel's
  // edge: x = 20 becomes 19.5. The casts to float also select the overload above; with int
  // arguments this would call itself without end.
  _DrawText(ctx, text, float(x) - 0.5f, float(y) - 0.5f, float(w), float(h), alignX, alignY,
            wrapping, trimming, noBackground);
}

void LPaintSurface::DrawText(LPaintContext& ctx, const char* text, int x, int y, int w, int h,
                             int32_t alignX, int32_t alignY, int32_t wrapping, int32_t trimming) {
  // The font decides about the background, and the flag is inverted because _DrawText asks whether
  // to leave it out.
  _DrawText(ctx, text, x, y, w, h, alignX, alignY, wrapping, trimming, !ctx.font.opaqueBackground);
}

void LPaintSurface::DrawText(LPaintContext& ctx, const char* text, const LBoundingBox2T<float>& box,
                             const LDrawTextFormat& format, const LGuiBrush& brush) {
  // The brush's colour stays in the context as its text colour after the call. The box is used
  // without the half-pixel shift, and no background is drawn whatever the font says.
  ctx.SetTextColor(brush.colour);
  _DrawText(ctx, text, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1, format.alignX,
            format.alignY, format.wrapping, format.trimming, true);
}

void LPaintSurface::DrawTextGenericTypographicOutline(LPaintContext& ctx, const char* text,
                                                      const LBoundingBox2T<float>& box,
                                                      const LDrawTextFormat& format,
                                                      const LGuiBrush& outline,
                                                      const LGuiBrush& fill, float width) {
  LPaintTarget* target = ctx.target;
  if (!target) return;
  // The stroke colour, drawing mode and line width set below must not reach later drawing, so the
  // text is drawn between this save and the restore. The fill colour that DrawText sets in the
  // context is outside this pair.
  target->SaveGState();
  target->SetStrokeColor(LGuiColorToNative(static_cast<const LGuiColorRef&>(outline.colour)));
  target->SetTextDrawingMode(platform::paint::TextDrawingMode::kFillStroke);
  target->SetLineWidth(width);
  DrawText(ctx, text, box, format, fill);
  target->RestoreGState();
}

void LPaintSurface::DrawTextVertHorzCenter(LPaintContext& ctx, const char* text) {
  // The update area is cut to whole numbers, 17.9 to 17. Text too long for it stays on one line
  // and ends in an ellipsis.
  DrawText(ctx, text, int(ctx.updateX), int(ctx.updateY), int(ctx.updateWidth),
           int(ctx.updateHeight), kLAlignCenterX, kLAlignCenterY, kLTextNoWrap, kLTextTrimEllipsis);
}
