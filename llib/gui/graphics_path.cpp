#include "llib/gui/graphics_path.h"

#include <algorithm>
#include <cmath>

using platform::paint::Path;
using platform::paint::PointF;
using Point = LPointTemplate<float>;

namespace {

constexpr double kDegree = 0.01745329251;

PointF ToNative(const Point& p) { return {p.x, p.y}; }

}  // namespace

bool LGraphicsPathSegment::SetPoints(const Point* from, size_t count) {
  if (!from || count == 0) return false;
  size_t kept = 0;
  bool fitted = false;
  switch (type) {
    case kLPathSegmentStart:
    case kLPathSegmentLine:
      kept = 1;
      fitted = count == 1;
      break;
    case kLPathSegmentBezier:
    case kLPathSegmentBezierChain:
      kept = count / 3 * 3;
      fitted = count % 3 == 0;
      break;
    case kLPathSegmentPolyline:
      kept = count;
      fitted = true;
      break;
    default: return false;
  }
  points.SetArrayCapacity(kept);
  points.SetSize(kept);
  for (size_t i = 0; i < kept; ++i) points[i] = from[i];
  return fitted;
}

void LGraphicsPath::Append(LPathSegmentType type, const Point* points, size_t count) {
  auto* segment = new LGraphicsPathSegment(type);
  segment->SetPoints(points, count);
  segments_.AddAfter(segment, LListIterator<LGraphicsPathSegment>(last_));
  last_ = segment;
}

void LGraphicsPath::BeginFigure(const Point& p) {
  if (figureOpen_) EndFigure(false);
  Append(kLPathSegmentStart, &p, 1);
  figureOpen_ = true;
}

void LGraphicsPath::EndFigure(bool close) {
  if (!figureOpen_) return;
  if (close) Append(kLPathSegmentClose, nullptr, 0);
  figureOpen_ = false;
}

void LGraphicsPath::CloseFigure() {
  if (!figureOpen_) return;
  Append(kLPathSegmentClose, nullptr, 0);
  figureOpen_ = false;
}

void LGraphicsPath::LineTo(const Point& p) {
  if (!figureOpen_) {
    BeginFigure(p);
    return;
  }
  Append(kLPathSegmentLine, &p, 1);
}

void LGraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
  const Point points[2] = {Point(x1, y1), Point(x2, y2)};
  if (figureOpen_) {
    Append(kLPathSegmentPolyline, points, 2);
    return;
  }
  BeginFigure(points[0]);
  Append(kLPathSegmentLine, &points[1], 1);
}

void LGraphicsPath::AddLines(const Point* points, size_t count) {
  if (!points || count < 2) return;
  if (!figureOpen_) {
    BeginFigure(points[0]);
    Append(kLPathSegmentPolyline, points + 1, count - 1);
    return;
  }
  Append(kLPathSegmentPolyline, points, count);
}

void LGraphicsPath::BezierTo(const Point& c1, const Point& c2, const Point& end) {
  const Point points[3] = {c1, c2, end};
  Append(kLPathSegmentBezier, points, 3);
}

void LGraphicsPath::AddBezier(const Point& start, const Point& c1, const Point& c2, const Point& end) {
  if (figureOpen_) Append(kLPathSegmentLine, &start, 1);
  else BeginFigure(start);
  BezierTo(c1, c2, end);
}

void LGraphicsPath::AddRectangle(float x, float y, float w, float h) {
  BeginFigure(x, y);
  const Point corners[3] = {Point(x + w, y), Point(x + w, y + h), Point(x, y + h)};
  AddLines(corners, 3);
  EndFigure(true);
}

void LGraphicsPath::AddEllipse(float cx, float cy, float rx, float ry) {
  constexpr float k = 0.5522848f;
  if (figureOpen_) EndFigure(false);
  AddBezier(Point(cx, cy - ry), Point(cx + k * rx, cy - ry), Point(cx + rx, cy - k * ry), Point(cx + rx, cy));
  BezierTo(Point(cx + rx, cy + k * ry), Point(cx + k * rx, cy + ry), Point(cx, cy + ry));
  BezierTo(Point(cx - k * rx, cy + ry), Point(cx - rx, cy + k * ry), Point(cx - rx, cy));
  BezierTo(Point(cx - rx, cy - k * ry), Point(cx - k * rx, cy - ry), Point(cx, cy - ry));
  EndFigure(true);
}

void LGraphicsPath::AddArc(float x, float y, float w, float h, float startAngle, float sweepAngle, float rotation) {
  double start = startAngle;
  if (start < 0) start += 360;
  start = std::clamp(start, 0.0, 360.0);
  double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
  double r = std::clamp(double(rotation), -360.0, 360.0) * kDegree;
  if (!std::isfinite(start) || !std::isfinite(sweep) || !std::isfinite(r) || sweep == 0) return;
  double cx = x + w / 2.0, cy = y + h / 2.0, a = w / 2.0, b = h / 2.0;
  double cr = std::cos(r), sr = std::sin(r);
  auto point = [&](double eta) {
    return Point(float(cx + a * std::cos(eta) * cr - b * std::sin(eta) * sr),
                 float(cy + a * std::cos(eta) * sr + b * std::sin(eta) * cr));
  };
  auto derivative = [&](double eta) {
    return PointF{-a * std::sin(eta) * cr - b * std::cos(eta) * sr, -a * std::sin(eta) * sr + b * std::cos(eta) * cr};
  };
  // A flat ellipse has no parameter to solve for; the circle's angle serves.
  auto parameter = [&](double degrees) {
    double theta = degrees * kDegree;
    if (a == 0 || b == 0) return theta;
    return std::atan2(std::sin(theta) / b, std::cos(theta) / a);
  };
  double step = sweep < 0 ? -45 : 45;
  int count = int(std::ceil(sweep / step - 1e-9));
  for (int i = 0; i < count; ++i) {
    double from = start + i * step;
    double to = i == count - 1 ? start + sweep : start + (i + 1) * step;
    double eta1 = parameter(from), eta2 = parameter(to);
    double delta = eta2 - eta1;
    double t = std::tan(delta / 2);
    double alpha = std::sin(delta) * (std::sqrt(4 + 3 * t * t) - 1) / 3;
    Point p1 = point(eta1), p2 = point(eta2);
    PointF d1 = derivative(eta1), d2 = derivative(eta2);
    Point q1(float(p1.x + alpha * d1.x), float(p1.y + alpha * d1.y));
    Point q2(float(p2.x - alpha * d2.x), float(p2.y - alpha * d2.y));
    if (i == 0) AddBezier(p1, q1, q2, p2);
    else BezierTo(q1, q2, p2);
  }
}

void LGraphicsPath::Reset() {
  segments_.Clear();
  last_ = nullptr;
  figureOpen_ = false;
}

template <class F>
void LGraphicsPath::ForEachPoint(F f) {
  for (LGraphicsPathSegment& segment : segments_) {
    for (size_t i = 0; i < segment.points.GetSize(); ++i) f(segment.points[i]);
  }
}

void LGraphicsPath::Translate(float dx, float dy) {
  ForEachPoint([&](Point& p) {
    p.x += dx;
    p.y += dy;
  });
}

void LGraphicsPath::Scale(float sx, float sy) {
  ForEachPoint([&](Point& p) {
    p.x *= sx;
    p.y *= sy;
  });
}

void LGraphicsPath::Rotate(float degrees) {
  double angle = degrees * kDegree;
  double c = std::cos(angle), s = std::sin(angle);
  ForEachPoint([&](Point& p) {
    double x = p.x, y = p.y;
    p.x = float(x * c - y * s);
    p.y = float(x * s + y * c);
  });
}

Path LGraphicsPath::CreateCGPath() const {
  Path out;
  for (const LGraphicsPathSegment& segment : segments_) {
    const Point* p = segment.points.GetData();
    size_t n = segment.points.GetSize();
    // Lines and curves need a point to start from, as the drawing library's paths do.
    switch (segment.type) {
      case kLPathSegmentStart:
        if (n >= 1) out.MoveTo(ToNative(p[0]));
        break;
      case kLPathSegmentLine:
        if (n >= 1 && out.HasCurrentPoint()) out.LineTo(ToNative(p[0]));
        break;
      case kLPathSegmentBezier:
      case kLPathSegmentBezierChain:
        for (size_t i = 0; i + 2 < n && out.HasCurrentPoint(); i += 3)
          out.CurveTo(ToNative(p[i]), ToNative(p[i + 1]), ToNative(p[i + 2]));
        break;
      case kLPathSegmentPolyline:
        for (size_t i = 0; i < n && out.HasCurrentPoint(); ++i) out.LineTo(ToNative(p[i]));
        break;
      case kLPathSegmentClose: out.Close(); break;
    }
  }
  return out;
}

Path LGraphicsPath::CreateCGPathStroke(float width, const LLineStyle* style) const {
  platform::paint::StrokeStyle stroke;
  stroke.width = width;
  stroke.miterLimit = 0;
  if (style) {
    stroke.cap = style->lineCap == 1   ? platform::paint::LineCap::kSquare
                 : style->lineCap == 2 ? platform::paint::LineCap::kRound
                                       : platform::paint::LineCap::kButt;
    if (style->dashStyle != kLLineDashSolid && style->dashCap == 1) stroke.cap = platform::paint::LineCap::kRound;
    stroke.join = style->lineJoin == 1   ? platform::paint::LineJoin::kBevel
                  : style->lineJoin == 2 ? platform::paint::LineJoin::kRound
                                         : platform::paint::LineJoin::kMiter;
    stroke.miterLimit = style->miterLimit;
  }
  return CreateCGPath().CreateStrokedCopy(stroke);
}

bool LGraphicsPath::IsPointInOutline(float x, float y, float width, const LLineStyle* style) const {
  return CreateCGPathStroke(width, style).ContainsPoint({x, y}, platform::paint::FillRule::kWinding);
}
