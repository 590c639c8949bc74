/*
 * Draws lines, frames, fills, ellipses and images on the target of a paint context; where a
 * function uses the target itself, a missing one makes it return without drawing. Several
 * whole-pixel functions shift or shorten their coordinates by parts of a pixel, and several set
 * antialiasing through a scope object that lasts to the end of its block. Pen colour, width and
 * dashes are state of the target: SetPen leaves them set, and DrawLine, DrawRectangle and
 * DrawRoundedRectangle stroke with whatever is current.
 */
#include "llib/gui/paint_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "llib/gui/gui_image.h"
#include "llib/gui/paint_antialias_scope.h"

using platform::paint::PointF;
using platform::paint::RectF;

namespace {

constexpr double kPi = 3.14159265358979323846;

// int(v + 0.5), kept within what an int holds (a coordinate that is not a number is 0).
int RoundToPixel(float v) {
  if (!std::isfinite(v)) return 0;
  // The clamp comes before the cast, as converting a double beyond the int range is undefined. The
  // cast cuts towards zero: 2.5 gives 3, -1.6 gives -1 and -1.2 gives 0.
  return int(std::clamp(double(v) + 0.5, -2147483648.0, 2147483647.0));
}

}  // namespace

void LPaintSurface::SetPen(LPaintContext& ctx, const LGuiPen& pen) {
  if (!ctx.target) return;
  ctx.target->SetStrokeColor(LGuiColorToNative(pen.color));
  ctx.target->SetLineWidth(pen.width);
  if (pen.dashed) {
    const double pattern[2] = {3, 2};
    ctx.target->SetLineDash(0, pattern, 2);
  } else {
    // An empty pattern takes away the dashes that an earlier pen may have left.
    ctx.target->SetLineDash(0, nullptr, 0);
  }
}

// Sets a fixed state, a solid black line of width 1, and not what was there before SetPen.
void LPaintSurface::UnsetPen(LPaintContext& ctx, const LGuiPen&) {
  if (!ctx.target) return;
  ctx.target->SetStrokeColor({0, 0, 0, 1});
  ctx.target->SetLineWidth(1);
  ctx.target->SetLineDash(0, nullptr, 0);
}

void LPaintSurface::SetWhitePen(LPaintContext& ctx) { SetPen(ctx, LGuiSolidPen(LGuiColorRef(255, 255, 255))); }
void LPaintSurface::SetBlackPen(LPaintContext& ctx) { SetPen(ctx, LGuiSolidPen(LGuiColorRef(0, 0, 0))); }

void LPaintSurface::SetPenColor(LPaintContext& ctx, const LGuiColorRef& c) {
  if (ctx.target) ctx.target->SetStrokeColor(LGuiColorToNative(c));
}

// Strokes with the current pen and replaces the target's path. From 0,0 to 10,0 the end is drawn
// at 9.25,0; LPaintLineEnd has the rule.
void LPaintSurface::DrawLine(LPaintContext& ctx, int x1, int y1, int x2, int y2) {
  if (!ctx.target) return;
  PointF end = LPaintLineEnd(x1, y1, x2, y2);
  ctx.target->BeginPath();
  ctx.target->MoveToPoint(x1, y1);
  ctx.target->AddLineToPoint(end.x, end.y);
  ctx.target->StrokePath();
}

bool LPaintSurface::MoveToPoint(LPaintContext& ctx, int x, int y) {
  if (!ctx.target) return true;
  ctx.target->BeginPath();
  ctx.target->MoveToPoint(x, y);
  return true;
}

// Extends the path begun by MoveToPoint; stroking it is left to the caller.
void LPaintSurface::LineToPoint(LPaintContext& ctx, int x, int y) {
  if (!ctx.target) return;
  PointF from = ctx.target->GetPathCurrentPoint();
  PointF end = LPaintLineEnd(int(from.x), int(from.y), x, y);
  ctx.target->AddLineToPoint(end.x, end.y);
  // The path goes on from the exact point, not the shortened end: from 9.25 the int above would
  // cut the next start to 9.
  ctx.target->MoveToPoint(x, y);
}

void LPaintSurface::DrawLines(LPaintContext& ctx, const LPoint* points, size_t count) {
  if (!ctx.target || !points || count == 0) return;
  ctx.target->BeginPath();
  ctx.target->MoveToPoint(points[0].x, points[0].y);
  for (size_t i = 1; i + 1 < count; ++i) ctx.target->AddLineToPoint(points[i].x, points[i].y);
  // Only the last segment is shortened; the corners in between stay on their points. A single
  // point 5,5 becomes a short stroke to 4.25,4.25.
  LineToPoint(ctx, points[count - 1].x, points[count - 1].y);
  ctx.target->StrokePath();
}

void LPaintSurface::DrawRectangle(LPaintContext& ctx, int x1, int y1, int x2, int y2) {
  if (!ctx.target) return;
  LPaintAntialiasScope aliased(ctx, false);
  int left = std::min(x1, x2), top = std::min(y1, y2);
  ctx.target->StrokeRect({double(left), double(top), double(std::max(x1, x2) - left), double(std::max(y1, y2) - top)});
}

void LPaintSurface::DrawFrame(LPaintContext& ctx, const LGuiBrush& brush, int x, int y, int w, int h) {
  if (!ctx.target) return;
  LPaintAntialiasScope aliased(ctx, false);
  ctx.target->SetStrokeColor(LGuiColorToNative(brush.colour));
  // For 10,10,20,20 the stroke runs from 9.5,10.5 to 28.5,29.5. The line width is the current one,
  // and the colour set above remains afterwards.
  ctx.target->StrokeRect({x - 0.5, y + 0.5, w - 1.0, h - 1.0});
}

void LPaintSurface::DrawFrameAA(LPaintContext& ctx, const LGuiColorRef& c, float x, float y, float w, float h,
                                float lineWidth) {
  if (!ctx.target) return;
  // Unlike DrawFrame this leaves the caller's colour and width as they were. The inner block ends
  // the antialias scope before the state is restored, so the two nest. Antialiasing is off here.
  ctx.target->SaveGState();
  {
    LPaintAntialiasScope aliased(ctx, false);
    ctx.target->SetStrokeColor(LGuiColorToNative(c));
    ctx.target->SetLineWidth(lineWidth);
    ctx.target->StrokeRect({x - 0.5, y + 0.5, w - 1.0, h - 1.0});
  }
  ctx.target->RestoreGState();
}

void LPaintSurface::DrawFocusRect(LPaintContext& ctx, int x, int y, int w, int h) {
  DrawFrame(ctx, LGuiSolidBrush(LGuiColor::GetSysHighlightColor()), x, y, w, h);
}

void LPaintSurface::DrawFocusRect(LPaintContext& ctx) {
  DrawFocusRect(ctx, int(ctx.updateX), int(ctx.updateY), int(ctx.updateWidth), int(ctx.updateHeight));
}

void LPaintSurface::DrawRoundedRectangle(LPaintContext& ctx, int x1, int y1, int x2, int y2, int radius) {
  if (!ctx.target) return;
  double left = x1 - 0.5, top = y1 - 0.5, right = x2 - 1.0, bottom = y2 - 1.0;
  double midX = (left + right) / 2, midY = (top + bottom) / 2;
  LPaintTarget& t = *ctx.target;
  t.BeginPath();
  // Starting halfway down the left side keeps the start clear of the corners; each arc rounds the
  // corner given first and heads for the middle of the next side.
  t.MoveToPoint(left, midY);
  t.AddArcToPoint(left, top, midX, top, radius);
  t.AddArcToPoint(right, top, right, midY, radius);
  t.AddArcToPoint(right, bottom, midX, bottom, radius);
  t.AddArcToPoint(left, bottom, left, midY, radius);
  t.ClosePath();
  t.StrokePath();
}

void LPaintSurface::FillTriangle(LPaintContext& ctx, const LGuiBrush& brush, int x1, int y1, int x2, int y2, int x3,
                                 int y3) {
  const LPoint points[3] = {LPoint(x1, y1), LPoint(x2, y2), LPoint(x3, y3)};
  FillPolygon(ctx, brush, points, 3);
}

void LPaintSurface::FillPolygon(LPaintContext& ctx, const LGuiBrush& brush, const LPoint* points, size_t count) {
  if (!ctx.target || !points || count == 0) return;
  brush.Apply(ctx.target);
  ctx.target->BeginPath();
  ctx.target->MoveToPoint(points[0].x, points[0].y);
  for (size_t i = 1; i < count; ++i) ctx.target->AddLineToPoint(points[i].x, points[i].y);
  ctx.target->AddLineToPoint(points[0].x, points[0].y);
  ctx.target->ClosePath();
  ctx.target->FillPath();
  brush.Restore(ctx.target);
}

void LPaintSurface::FillRect(LPaintContext& ctx, const LGuiColorRef& c, int x, int y, int w, int h) {
  FillRect(ctx, LGuiSolidBrush(c), x, y, w, h);
}

void LPaintSurface::FillRect(LPaintContext& ctx, const LGuiBrush& brush, int x, int y, int w, int h) {
  // Moves the corner half a pixel back; FillRects makes the same move, and the two have to agree.
  FillRect(ctx, brush, float(x) - 0.5f, float(y) - 0.5f, float(w), float(h));
}

void LPaintSurface::FillRects(LPaintContext& ctx, const LGuiColorRef& c, const int* rects, size_t count) {
  if (!ctx.target || rects == nullptr || count == 0) return;
  LPaintAntialiasScope aliased(ctx, false);
  ApplyFill(ctx, LGuiSolidBrush(c));
  std::vector<platform::paint::RectF> native(count);
  // Four ints make one rectangle, x, y, width, height, and count is the number of rectangles: two
  // of them take 8 ints.
  for (size_t i = 0; i < count; ++i, rects += 4)
    native[i] = {rects[0] - 0.5, rects[1] - 0.5, double(rects[2]), double(rects[3])};
  ctx.target->FillRects(native.data(), int(count));
}

void LPaintSurface::FillRect(LPaintContext& ctx, const LGuiBrush& brush) {
  FillRect(ctx, brush, int(ctx.updateX), int(ctx.updateY), int(ctx.updateWidth), int(ctx.updateHeight));
}

void LPaintSurface::FillBlack(LPaintContext& ctx) { FillRect(ctx, LGuiSolidBrush(LGuiColorRef(0, 0, 0))); }

void LPaintSurface::Clear(LPaintContext& ctx, const LGuiColorRef& c) { FillRect(ctx, LGuiSolidBrush(c)); }

void LPaintSurface::Clear(LPaintContext& ctx) {
  // Over a view, filling with transparent black leaves the pixels as they are, and the
  // view is already being drawn: marking it again would repaint it without end.
  if (!ctx.target || ctx.view) return;
  ctx.target->ClearRect({int(ctx.updateX) - 0.5, int(ctx.updateY) - 0.5, double(int(ctx.updateWidth)),
                         double(int(ctx.updateHeight))});
}

void LPaintSurface::FillRectCheckerPattern(LPaintContext& ctx, int x, int y, int w, int h, int cell,
                                           const LGuiColorRef& c1, const LGuiColorRef& c2, int offsetX, int offsetY) {
  FillRect(ctx, c1, x, y, w, h);
  // The first colour covers the area even when there is no pattern; past this line cell is at
  // least 1 and may divide.
  if (cell < 1 || w < 1 || h < 1) return;
  int period = 2 * cell;
  // Brings a negative offset above zero by whole periods, which keeps the pattern: with cell 8, -3
  // becomes 13 and -20 becomes 12.
  if (offsetX < 0) offsetX = offsetX + period - (offsetX / period) * period;
  if (offsetY < 0) offsetY = offsetY + period - (offsetY / period) * period;
  int mx = std::abs(offsetX % cell), my = std::abs(offsetY % cell);
  // The loops run up to and including these numbers, to take in the cut cell at the end. With w
  // 20, cell 8 and mx 5 there are columns 0 to 3 of widths 3, 8, 8 and 1, which make 20.
  int columns = (w + mx) / cell, rows = (h + my) / cell;
  // False puts the second colour on even columns of the first row, so with no offset the top left
  // cell has c2. An offset of an odd number of cells in one direction flips this; in both, it
  // cancels.
  bool flag = ((offsetY / cell) % 2 == 1) != ((offsetX / cell) % 2 == 1);
  LGuiSolidBrush second(c2);
  for (int i = 0; i <= rows; ++i) {
    int top = y + cell * i - my, height = cell;
    if (i == 0 && my != 0) {
      top = y;
      height = cell - my;
    }
    height = std::min(y + h - top, height);
    for (int j = 0; j <= columns; ++j) {
      if ((j & 1) != int(flag)) continue;
      int left = x + cell * j - mx, width = cell;
      if (j == 0 && mx != 0) {
        left = x;
        width = cell - mx;
      }
      width = std::min(x + w - left, width);
      if (width > 0 && height > 0) FillRect(ctx, second, left, top, width, height);
    }
    flag = !flag;
  }
}

void LPaintSurface::DrawLineAA(LPaintContext& ctx, const LGuiColorRef& c, float x1, float y1, float x2, float y2,
                               float width) {
  if (!ctx.target) return;
  LPaintAntialiasScope smooth(ctx, true);
  ctx.target->SetStrokeColor(LGuiColorToNative(c));
  ctx.target->SetLineWidth(width);
  ctx.target->BeginPath();
  ctx.target->MoveToPoint(x1, y1);
  ctx.target->AddLineToPoint(x2, y2);
  ctx.target->StrokePath();
}

void LPaintSurface::DrawLinesAA(LPaintContext& ctx, const LGuiColorRef& c, const LPointTemplate<float>* points,
                                size_t count, float width) {
  if (!ctx.target || !points || count < 2) return;
  LPaintAntialiasScope smooth(ctx, true);
  ctx.target->SetStrokeColor(LGuiColorToNative(c));
  ctx.target->SetLineWidth(width);
  std::vector<PointF> segments;
  // Each inner point is in two segments: 4 points make 3 segments, 6 entries. The test for fewer
  // than 2 above also keeps count - 1 from wrapping round.
  segments.reserve(2 * (count - 1));
  for (size_t i = 0; i + 1 < count; ++i) {
    segments.push_back({points[i].x, points[i].y});
    segments.push_back({points[i + 1].x, points[i + 1].y});
  }
  ctx.target->StrokeLineSegments(segments.data(), int(segments.size()));
}

void LPaintSurface::FillRectAA(LPaintContext& ctx, const LGuiColorRef& c, float x, float y, float w, float h) {
  if (!ctx.target) return;
  // Antialiasing is off here, and there is no half pixel shift as in the whole-pixel FillRect.
  LPaintAntialiasScope aliased(ctx, false);
  ctx.target->SetFillColor(LGuiColorToNative(c));
  ctx.target->FillRect({x, y, w, h});
}

void LPaintSurface::DrawEllipse(LPaintContext& ctx, float x, float y, float w, float h, const LGuiBrush& brush,
                                float width, const LLineStyle*) {
  if (!ctx.target) return;
  LPaintAntialiasScope smooth(ctx, true);
  ctx.target->SetStrokeColor(LGuiColorToNative(brush.colour));
  ctx.target->SetLineWidth(width);
  ctx.target->StrokeEllipseInRect({x, y, w, h});
}

void LPaintSurface::DrawEllipseAA(LPaintContext& ctx, const LGuiColorRef& c, float x1, float y1, float x2, float y2,
                                  float width) {
  if (!ctx.target) return;
  LPaintAntialiasScope smooth(ctx, true);
  ctx.target->SetStrokeColor(LGuiColorToNative(c));
  ctx.target->SetLineWidth(width);
  ctx.target->StrokeEllipseInRect({x1, y1, double(x2) - x1, double(y2) - y1});
}

void LPaintSurface::FillEllipseAA(LPaintContext& ctx, const LGuiColorRef& c, float x1, float y1, float x2, float y2) {
  if (!ctx.target) return;
  LPaintAntialiasScope smooth(ctx, true);
  ApplyFill(ctx, LGuiSolidBrush(c));
  ctx.target->FillEllipseInRect({x1, y1, double(x2) - x1, double(y2) - y1});
}

void LPaintSurface::FillPolygonAA(LPaintContext& ctx, const LGuiColorRef& c, const LPointTemplate<float>* points,
                                  size_t count) {
  if (!ctx.target || !points || count == 0) return;
  LPaintAntialiasScope smooth(ctx, true);
  std::vector<LPoint> whole(count);
  // Corners go to whole pixels because FillPolygon takes ints; smoothing then shows only on
  // slanting edges.
  for (size_t i = 0; i < count; ++i) whole[i] = LPoint(RoundToPixel(points[i].x), RoundToPixel(points[i].y));
  FillPolygon(ctx, LGuiSolidBrush(c), whole.data(), count);
}

void LPaintSurface::FillRoundedRect(LPaintContext& ctx, const LGuiBrush& brush, float x1, float y1, float x2, float y2,
                                    float r) {
  if (!ctx.target) return;
  LPaintTarget& t = *ctx.target;
  brush.Apply(&t);
  t.BeginPath();
  t.MoveToPoint(x1 + r, y1);
  t.AddLineToPoint(x2 - r, y1);
  // Angles are in radians with y downwards, so -kPi / 2 is the top. For 0,0 to 100,50 with r 10
  // this arc turns about 90,10 from 90,0 to 100,10. The edges need r to be at most half the
  // shorter side, or they run backwards.
  t.AddArc(x2 - r, y1 + r, r, -kPi / 2, 0, false);
  t.AddLineToPoint(x2, y2 - r);
  t.AddArc(x2 - r, y2 - r, r, 0, kPi / 2, false);
  t.AddLineToPoint(x1 + r, y2);
  t.AddArc(x1 + r, y2 - r, r, kPi / 2, kPi, false);
  t.AddLineToPoint(x1, y1 + r);
  t.AddArc(x1 + r, y1 + r, r, kPi, -kPi / 2, false);
  t.ClosePath();
  t.FillPath();
  brush.Restore(&t);
}

void LPaintSurface::FillRoundedBox(LPaintContext& ctx, const LGuiColorRef& c, float x, float y, float w, float h,
                                   float r, bool, bool, bool, bool) {
  FillRoundedRect(ctx, LGuiSolidBrush(c), x, y, x + w, y + h, r);
}

void LPaintSurface::DrawAlphaBlendingImage(LPaintContext& ctx, const LGuiImage& image, int x, int y, int w, int h,
                                           bool blend, unsigned char alpha) {
  if (!ctx.target) return;
  // Alpha counts only with blend: 128 gives about 0.5, and without blend the opacity is 1 whatever
  // alpha is.
  image.DrawTransparent(ctx.target, x, y, w, h, blend ? alpha / 255.0f : 1.0f);
}

PointF LPaintLineEnd(int x1, int y1, int x2, int y2) {
  // Widened to 64 bits, as the distance between two ints can be beyond an int.
  int64_t dx = std::abs(int64_t(x2) - x1), dy = std::abs(int64_t(y2) - y1);
  PointF end{double(x2), double(y2)};
  // An end is pulled back only along an axis at least half as long as the other. From 0,0 to 10,4
  // gives 9.25,4; to 10,5 gives 9.25,4.25. Equal ends move back by 0.75 both ways.
  if (2 * dx >= dy) end.x += x2 < x1 ? 0.75 : -0.75;
  if (2 * dy >= dx) end.y += y2 < y1 ? 0.75 : -0.75;
  return end;
}

RECT LRectFromBoundingBox(const LBoundingBox2T<int>& box) {
  RECT r;
  if (box.IsValid()) {
    r.left = box.x1;
    r.top = box.y1;
    r.right = box.x2;
    r.bottom = box.y2;
  }
  return r;
}
