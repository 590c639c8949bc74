/*
 * Turns each dotted shape into a path and strokes it twice in DrawDotPath, the one place where the
 * dash is set up. The two key queries ask LKeyHandler on each call and keep no state, so an answer
 * can change during a drag.
 */
#include "ui/widget_base.h"

#include "llib/gen/arrays.h"
#include "llib/gen/line_style.h"
#include "llib/gui/graphics_path.h"
#include "llib/gui/key_handler.h"
#include "llib/gui/paint_surface.h"

void QMWidgetBase::DrawDotPath(LPaintContext& ctx, const LGuiColor& colour, const LGraphicsPath& path) const {
  // The solid white goes first; drawn second, it would cover the dash.
  LPaintSurface::DrawPath(ctx, LGuiColor::FromChannels(0xFF00, 0xFF00, 0xFF00), path, 1.0f);
  LLineStyle dash(kLLineDashCustom);
  LSizedArray<float> pattern(2);
  pattern[0] = 4.0f, pattern[1] = 4.0f;
  dash.SetCustomDash(pattern);
  LPaintSurface::DrawPath(ctx, colour, path, 1.0f, &dash);
}

void QMWidgetBase::DrawDotFrame(LPaintContext& ctx, const LGuiColor& colour, int left, int top, int right,
                                int bottom) const {
  LGraphicsPath path;
  path.AddLine(float(left), float(top), float(right), float(top));
  path.LineTo(float(right), float(bottom));
  path.LineTo(float(left), float(bottom));
  // Adds the left side, back to the start point.
  path.CloseFigure();
  DrawDotPath(ctx, colour, path);
}

void QMWidgetBase::DrawDotEllipse(LPaintContext& ctx, const LGuiColor& colour, int left, int top, int right,
                                  int bottom) const {
  LGraphicsPath path;
  // AddArc takes a width and height, not the far corner: left 10 and right 50 give 40.
  path.AddArc(float(left), float(top), float(right - left), float(bottom - top), 0, 360);
  path.CloseFigure();
  DrawDotPath(ctx, colour, path);
}

void QMWidgetBase::DrawDotLine(LPaintContext& ctx, const LGuiColor& colour, int x1, int y1, int x2, int y2) const {
  LGraphicsPath path;
  path.AddLine(float(x1), float(y1), float(x2), float(y2));
  DrawDotPath(ctx, colour, path);
}

bool QMWidgetBase::IsSnapping() const { return !LKeyHandler::IsKeyPressed(LKey(LKey::kShift)); }

bool QMWidgetBase::IsLocking() const { return LKeyHandler::IsKeyPressed(LKey(LKey::kCommand)); }
