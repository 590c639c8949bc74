/*
 * Turns brushes and line styles into state of the paint target and draws rectangles, lines and
 * paths with them. A solid brush becomes the fill or stroke colour; a gradient brush is poured
 * over the current clip, so the shape has to be made the clip first and the clip undone afterwards
 * by RestoreGState. The Apply functions leave their colour and line settings on the target, and
 * callers that must not leak them bracket the calls with SaveGState and RestoreGState. Without a
 * target nothing is drawn.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "llib/gui/graphics_path.h"
#include "llib/gui/paint_antialias_scope.h"
#include "llib/gui/paint_surface.h"

using platform::paint::Color;
using platform::paint::GradientStop;
using platform::paint::LineCap;
using platform::paint::LineJoin;

namespace {

// The brush's shading function: between the two stops around t, linearly, extrapolated
// before the first stop and held after the last.
Color EvaluateStops(const LGuiBrushGradientLinear& brush, double t) {
  // Needs at least one stop, since the fallback reads stop n - 1; ApplyLinearGradient checks this.
  // A single stop skips the loop and gives its colour for every t.
  int n = brush.GetStopCount();
  for (int i = 1; i < n; ++i) {
    const auto& a = brush.GetStop(i - 1);
    const auto& b = brush.GetStop(i);
    // The first pair whose end reaches t wins. Where two stops share a position p, t = p therefore
    // still gives the earlier stop's colour (f = 1), and only a t beyond p gets to the later one.
    if (b.position >= t) {
      double span = double(b.position) - a.position;
      // A pair at one position would divide by zero, so it takes the first colour. Before the
      // first stop f is negative: with stops at 0.25 and 0.75, t = 0 gives f = -0.5.
      double f = std::fabs(span) < 1.1920929e-7 ? 0 : (t - a.position) / span;
      Color ca = LGuiColorToNative(a.colour), cb = LGuiColorToNative(b.colour);
      return {ca.red + (cb.red - ca.red) * f, ca.green + (cb.green - ca.green) * f,
              ca.blue + (cb.blue - ca.blue) * f, ca.alpha + (cb.alpha - ca.alpha) * f};
    }
  }
  return LGuiColorToNative(brush.GetStop(n - 1).colour);
}

void DrawTwoColourGradient(LPaintContext& ctx, const LGuiColorRef& first, const LGuiColorRef& second, int x, int y,
                           int w, int h, bool vertical) {
  if (!ctx.target) return;
  const GradientStop stops[2] = {{0, LGuiColorToNative(first)}, {1, LGuiColorToNative(second)}};
  platform::paint::PointF start{double(x), double(y)};
  platform::paint::PointF end = vertical ? platform::paint::PointF{double(x), double(y) + h}
                                         : platform::paint::PointF{double(x) + w, double(y)};
  // The clip is undone here too, as it would otherwise limit later drawing.
  ctx.target->SaveGState();
  {
    // The inner block ends this scope before RestoreGState runs.
    LPaintAntialiasScope aliased(ctx, false);
    // Moves the rectangle from pixel centres back to pixel edges: x = 10, w = 4 clips 9.5 to 13.5,
    // which the context's half-pixel shift turns into 10 to 14.
    ctx.target->ClipToRect({x - 0.5, y - 0.5, double(w), double(h)});
    ctx.target->DrawAxialGradient(start, end, stops, 2, false, false);
  }
  ctx.target->RestoreGState();
}

// Null for a brush of another kind; the callers then draw nothing.
const LGuiBrushGradientLinear* AsGradient(const LGuiBrush& brush) {
  return brush.kind == kLGuiBrushLinearGradient ? dynamic_cast<const LGuiBrushGradientLinear*>(&brush) : nullptr;
}

}  // namespace

void LPaintSurface::ApplyFill(LPaintContext& ctx, const LGuiBrush& brush) {
  if (ctx.target) ctx.target->SetFillColor(LGuiColorToNative(brush.colour));
}

void LPaintSurface::ApplyStroke(LPaintContext& ctx, const LGuiBrush& brush) {
  if (ctx.target) ctx.target->SetStrokeColor(LGuiColorToNative(brush.colour));
}

// Leaves its settings on the target, so DrawLine and DrawPath save the state around it. Without a
// style only the width changes, and cap, dash and join stay as they were.
void LPaintSurface::ApplyLineStyle(LPaintContext& ctx, float width, const LLineStyle* style) {
  if (!ctx.target) return;
  LPaintTarget& t = *ctx.target;
  t.SetLineWidth(width);
  if (!style) return;
  LineCap cap = style->lineCap == 1 ? LineCap::kSquare : style->lineCap == 2 ? LineCap::kRound : LineCap::kButt;
  // For dashed lines a dashCap of 1 overrides the line cap, at the line's ends as well.
  if (style->dashStyle != kLLineDashSolid && style->dashCap == 1) cap = LineCap::kRound;
  t.SetLineCap(cap);
  bool capped = cap != LineCap::kButt;
  double w = width;
  std::vector<double> pattern;
  double phase = 0;
  // Caps add w / 2 at both ends of a dash, so capped patterns have dashes shorter by w and gaps
  // longer by w. With w = 2 an uncapped dash of 6 and gap of 2 become 4 and 4, which look the same
  // once capped. The phase of -w / 2 starts the first dash w / 2 into the line, so that its cap
  // begins at the line's start.
  switch (style->dashStyle) {
    case kLLineDashDash:
      pattern = capped ? std::vector<double>{2 * w, 2 * w} : std::vector<double>{3 * w, w};
      phase = capped ? -w / 2 : 0;
      break;
    case kLLineDashDot:
      // A capped dot is a dash of length 0 made of its two caps alone. Without caps the phase of w
      // makes the line begin with a gap.
      pattern = capped ? std::vector<double>{0, 2 * w} : std::vector<double>{w, w};
      phase = capped ? 0 : w;
      break;
    case kLLineDashDashDot:
      pattern = capped ? std::vector<double>{2 * w, 2 * w, 0, 2 * w} : std::vector<double>{3 * w, w, w, w};
      phase = capped ? -w / 2 : 0;
      break;
    case kLLineDashDashDotDot:
      pattern = capped ? std::vector<double>{2 * w, 2 * w, 0, 2 * w, 0, 2 * w}
                       : std::vector<double>{3 * w, w, w, w, w, w};
      phase = capped ? -w / 2 : 0;
      break;
    case kLLineDashCustom: {
      // Entries past the twentieth are ignored.
      size_t count = std::min<size_t>(style->customDash.GetSize(), 20);
      for (size_t i = 0; i < count; ++i) {
        double length = w * style->customDash[i];
        // Custom lengths are multiples of the width, dashes at even and gaps at odd indexes. A
        // dash shorter than the width is held at 0, as a negative length is no valid dash.
        if (capped) pattern.push_back(i % 2 == 0 ? std::max(0.0, length - w) : length + w);
        else pattern.push_back(length);
      }
      break;
    }
    default: break;
  }
  // A solid style arrives here with an empty pattern, so the count passed is 0.
  t.SetLineDash(phase, pattern.data(), int(pattern.size()));
  if (style->lineJoin == 1) {
    t.SetLineJoin(LineJoin::kBevel);
  } else if (style->lineJoin == 2) {
    t.SetLineJoin(LineJoin::kRound);
  } else {
    t.SetLineJoin(LineJoin::kMiter);
    // Join 0 gets a limit so high that sharp corners keep their full point; any other value left
    // here uses the style's own limit.
    t.SetMiterLimit(style->lineJoin == 0 ? 3.4028235e38 : style->miterLimit);
  }
}

void LPaintSurface::ApplyLinearGradient(LPaintContext& ctx, const LGuiBrushGradientLinear& brush) {
  if (!ctx.target || brush.GetStopCount() < 1) return;
  // The function is linear between the stop positions, so it is handed on as its values
  // there (and just after each, where two stops share a position) and at both ends.
  std::vector<double> at = {0, 1};
  for (int i = 0; i < brush.GetStopCount(); ++i) {
    double p = brush.GetStop(i).position;
    // The ends 0 and 1 are in the list already; positions outside them, or NaN, add no sample but
    // still shape the colours EvaluateStops returns.
    if (!(p > 0 && p < 1)) continue;
    at.push_back(p);
    // Keeps hard edges: stops at 0, 0.5, 0.5 and 1 give samples at 0, 0.5, 0.500001 and 1, with
    // the first colour of the edge at 0.5 and practically the second just after.
    at.push_back(std::min(1.0, p + 1e-6));
  }
  // unique drops only neighbouring duplicates, so the sort has to come first.
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  std::vector<GradientStop> stops;
  stops.reserve(at.size());
  for (double t : at) stops.push_back({t, EvaluateStops(brush, t)});
  ctx.target->DrawAxialGradient({brush.start.x, brush.start.y}, {brush.end.x, brush.end.y}, stops.data(),
                                int(stops.size()), true, true);
}

// The gradient runs between the brush's own start and end points, not the rectangle's edges. The
// solid case leaves its fill colour set on the target.
void LPaintSurface::FillRect(LPaintContext& ctx, const LGuiBrush& brush, float x, float y, float w, float h) {
  if (!ctx.target) return;
  if (brush.kind == kLGuiBrushSolid) {
    ApplyFill(ctx, brush);
    ctx.target->FillRect({x, y, w, h});
  } else if (const LGuiBrushGradientLinear* gradient = AsGradient(brush)) {
    ctx.target->SaveGState();
    ctx.target->ClipToRect({x, y, w, h});
    ApplyLinearGradient(ctx, *gradient);
    ctx.target->RestoreGState();
  }
}

void LPaintSurface::FillRectangle(LPaintContext& ctx, const LBoundingBox2T<float>& box, const LGuiBrush& brush) {
  FillRectangle(ctx, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1, brush);
}

void LPaintSurface::FillRectangle(LPaintContext& ctx, float x, float y, float w, float h, const LGuiBrush& brush) {
  if (!ctx.target) return;
  ApplyFill(ctx, brush);
  ctx.target->FillRect({x, y, w, h});
}

void LPaintSurface::FillRectGradientVertical(LPaintContext& ctx, const LGuiColorRef& top, const LGuiColorRef& bottom,
                                             int x, int y, int w, int h) {
  DrawTwoColourGradient(ctx, top, bottom, x, y, w, h, true);
}

// Covers the update rectangle, its coordinates and size cut to whole numbers.
void LPaintSurface::FillRectGradientVertical(LPaintContext& ctx, const LGuiColorRef& top, const LGuiColorRef& bottom) {
  FillRectGradientVertical(ctx, top, bottom, int(ctx.updateX), int(ctx.updateY), int(ctx.updateWidth),
                           int(ctx.updateHeight));
}

void LPaintSurface::FillRectGradientHorizontal(LPaintContext& ctx, const LGuiColorRef& left,
                                               const LGuiColorRef& right, int x, int y, int w, int h) {
  DrawTwoColourGradient(ctx, left, right, x, y, w, h, false);
}

void LPaintSurface::FillRectGradientHorizontal(LPaintContext& ctx, const LGuiColorRef& left,
                                               const LGuiColorRef& right) {
  FillRectGradientHorizontal(ctx, left, right, int(ctx.updateX), int(ctx.updateY), int(ctx.updateWidth),
                             int(ctx.updateHeight));
}

void LPaintSurface::DrawLine(LPaintContext& ctx, float x1, float y1, float x2, float y2, const LGuiBrush& brush,
                             float width, const LLineStyle* style) {
  if (!ctx.target) return;
  LPaintTarget& t = *ctx.target;
  t.SaveGState();
  ApplyLineStyle(ctx, width, style);
  ApplyStroke(ctx, brush);
  t.BeginPath();
  t.MoveToPoint(x1, y1);
  t.AddLineToPoint(x2, y2);
  t.StrokePath();
  t.RestoreGState();
}

void LPaintSurface::DrawLine(LPaintContext& ctx, const LPointTemplate<float>& p1, const LPointTemplate<float>& p2,
                             const LGuiBrush& brush, float width, const LLineStyle* style) {
  DrawLine(ctx, p1.x, p1.y, p2.x, p2.y, brush, width, style);
}

// Sets only width and colour; cap, join and dash are whatever the target has at the time.
void LPaintSurface::DrawPath(LPaintContext& ctx, const LGuiColor& c, const LGraphicsPath& path, float width) {
  if (!ctx.target) return;
  LPaintTarget& t = *ctx.target;
  t.SaveGState();
  t.SetLineWidth(width);
  t.SetStrokeColor(LGuiColorToNative(c));
  t.AddPath(path.CreateCGPath());
  t.StrokePath();
  t.RestoreGState();
}

void LPaintSurface::DrawPath(LPaintContext& ctx, const LGuiColor& c, const LGraphicsPath& path, float width,
                             const LLineStyle* style) {
  if (!ctx.target) return;
  LPaintTarget& t = *ctx.target;
  t.SaveGState();
  ApplyLineStyle(ctx, width, style);
  ApplyStroke(ctx, LGuiSolidBrush(c));
  t.AddPath(path.CreateCGPath());
  t.StrokePath();
  t.RestoreGState();
}

void LPaintSurface::DrawPath(LPaintContext& ctx, const LGuiBrush& brush, const LGraphicsPath& path, float width) {
  if (!ctx.target) return;
  LPaintTarget& t = *ctx.target;
  if (brush.kind == kLGuiBrushSolid) {
    t.SaveGState();
    t.SetLineWidth(width);
    ApplyStroke(ctx, brush);
    t.AddPath(path.CreateCGPath());
    t.StrokePath();
    t.RestoreGState();
  } else if (const LGuiBrushGradientLinear* gradient = AsGradient(brush)) {
    t.SaveGState();
    t.SetLineWidth(width);
    t.AddPath(path.CreateCGPath());
    // The outline of the stroke becomes the path, so clipping to it lets the gradient show only
    // where the line would be. It is built from the line width, which must be set before.
    t.ReplacePathWithStrokedPath();
    t.Clip();
    ApplyLinearGradient(ctx, *gradient);
    t.RestoreGState();
  }
}

void LPaintSurface::FillPath(LPaintContext& ctx, const LGuiBrush& brush, const LGraphicsPath& path) {
  if (!ctx.target) return;
  LPaintTarget& t = *ctx.target;
  if (brush.kind == kLGuiBrushSolid) {
    t.AddPath(path.CreateCGPath());
    ApplyFill(ctx, brush);
    t.FillPath();
  } else if (const LGuiBrushGradientLinear* gradient = AsGradient(brush)) {
    t.SaveGState();
    t.AddPath(path.CreateCGPath());
    t.Clip();
    ApplyLinearGradient(ctx, *gradient);
    t.RestoreGState();
  }
}

// Antialiases for this call, while the brush overload keeps the target's current setting. The fill
// colour stays set afterwards.
void LPaintSurface::FillPath(LPaintContext& ctx, const LGuiColorRef& c, const LGraphicsPath& path) {
  if (!ctx.target) return;
  LPaintAntialiasScope smooth(ctx, true);
  ApplyFill(ctx, LGuiSolidBrush(c));
  ctx.target->AddPath(path.CreateCGPath());
  ctx.target->FillPath();
}
