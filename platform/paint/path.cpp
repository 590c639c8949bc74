#include "platform/paint/path.h"

#include <algorithm>
#include <cmath>

#include "platform/paint/path_qt.h"

namespace platform::paint {

namespace {

constexpr double kPi = 3.14159265358979323846;

PointF OnCircle(PointF centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

}  // namespace

void Path::EnsureStart(PointF p) {
  if (!hasCurrent_) MoveTo(p);
}

void Path::MoveTo(PointF p) {
  Element e;
  e.type = ElementType::kMoveTo;
  e.points[0] = p;
  elements_.push_back(e);
  current_ = subpathStart_ = p;
  hasCurrent_ = true;
}

void Path::LineTo(PointF p) {
  if (!hasCurrent_) {
    MoveTo(p);
    return;
  }
  Element e;
  e.type = ElementType::kLineTo;
  e.points[0] = p;
  elements_.push_back(e);
  current_ = p;
}

void Path::CurveTo(PointF c1, PointF c2, PointF end) {
  EnsureStart(c1);
  Element e;
  e.type = ElementType::kCurveTo;
  e.points[0] = c1;
  e.points[1] = c2;
  e.points[2] = end;
  elements_.push_back(e);
  current_ = end;
}

void Path::Close() {
  if (!hasCurrent_ || elements_.empty() || elements_.back().type == ElementType::kClose) return;
  Element e;
  e.type = ElementType::kClose;
  elements_.push_back(e);
  current_ = subpathStart_;
}

void Path::AddRect(const RectF& r) {
  MoveTo({r.x, r.y});
  LineTo({r.x + r.width, r.y});
  LineTo({r.x + r.width, r.y + r.height});
  LineTo({r.x, r.y + r.height});
  Close();
}

void Path::AddEllipseInRect(const RectF& r) {
  double rx = r.width / 2, ry = r.height / 2;
  double cx = r.x + rx, cy = r.y + ry;
  constexpr double k = 0.5522847498307936;
  MoveTo({cx + rx, cy});
  CurveTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
  CurveTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
  CurveTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
  CurveTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
  Close();
}

void Path::AddArc(PointF centre, double radius, double start, double end, bool clockwise) {
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(radius)) return;
  double sweep = end - start;
  // A sweep of a full turn or more is one whole circle; otherwise the way round the flag says.
  if (std::fabs(sweep) >= 2 * kPi) {
    sweep = clockwise ? -2 * kPi : 2 * kPi;
  } else if (!clockwise && sweep < 0) {
    sweep += 2 * kPi;
  } else if (clockwise && sweep > 0) {
    sweep -= 2 * kPi;
  }
  PointF first = OnCircle(centre, radius, start);
  if (hasCurrent_) LineTo(first);
  else MoveTo(first);
  int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  double step = sweep / pieces;
  double k = 4.0 / 3.0 * std::tan(step / 4);
  double angle = start;
  for (int i = 0; i < pieces; ++i) {
    double next = angle + step;
    PointF p0 = OnCircle(centre, radius, angle);
    PointF p3 = OnCircle(centre, radius, next);
    PointF c1{p0.x - k * radius * std::sin(angle), p0.y + k * radius * std::cos(angle)};
    PointF c2{p3.x + k * radius * std::sin(next), p3.y - k * radius * std::cos(next)};
    CurveTo(c1, c2, p3);
    angle = next;
  }
}

void Path::AddArcToPoint(PointF p1, PointF p2, double radius) {
  if (!hasCurrent_) MoveTo(p1);
  PointF p0 = current_;
  double ux = p0.x - p1.x, uy = p0.y - p1.y;
  double vx = p2.x - p1.x, vy = p2.y - p1.y;
  double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  if (lu == 0 || lv == 0 || radius <= 0) {
    LineTo(p1);
    return;
  }
  ux /= lu;
  uy /= lu;
  vx /= lv;
  vy /= lv;
  double cosTheta = std::clamp(ux * vx + uy * vy, -1.0, 1.0);
  double theta = std::acos(cosTheta);
  if (theta < 1e-9 || kPi - theta < 1e-9) {
    // The three points lie on one line: no corner to round.
    LineTo(p1);
    return;
  }
  double distance = radius / std::tan(theta / 2);
  PointF t1{p1.x + ux * distance, p1.y + uy * distance};
  PointF t2{p1.x + vx * distance, p1.y + vy * distance};
  double bx = ux + vx, by = uy + vy;
  double lb = std::hypot(bx, by);
  double toCentre = radius / std::sin(theta / 2);
  PointF centre{p1.x + bx / lb * toCentre, p1.y + by / lb * toCentre};
  double a1 = std::atan2(t1.y - centre.y, t1.x - centre.x);
  double a2 = std::atan2(t2.y - centre.y, t2.x - centre.x);
  // The short way round from the first tangent point to the second.
  double turn = std::remainder(a2 - a1, 2 * kPi);
  AddArc(centre, radius, a1, a1 + turn, turn < 0);
}

void Path::AddPath(const Path& other) {
  for (const Element& e : other.elements_) {
    switch (e.type) {
      case ElementType::kMoveTo: MoveTo(e.points[0]); break;
      case ElementType::kLineTo: LineTo(e.points[0]); break;
      case ElementType::kCurveTo: CurveTo(e.points[0], e.points[1], e.points[2]); break;
      case ElementType::kClose: Close(); break;
    }
  }
}

Path Path::Transformed(const AffineTransform& t) const {
  Path out = *this;
  for (Element& e : out.elements_) {
    int n = e.type == ElementType::kCurveTo ? 3 : e.type == ElementType::kClose ? 0 : 1;
    for (int i = 0; i < n; ++i) e.points[i] = t.Apply(e.points[i]);
  }
  out.current_ = t.Apply(current_);
  out.subpathStart_ = t.Apply(subpathStart_);
  return out;
}

RectF Path::GetBoundingBox() const {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const Element& e : elements_) {
    int n = e.type == ElementType::kCurveTo ? 3 : e.type == ElementType::kClose ? 0 : 1;
    for (int i = 0; i < n; ++i) {
      const PointF& p = e.points[i];
      if (!any) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        any = true;
      }
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Path::ContainsPoint(PointF p, FillRule rule) const {
  return ToQPainterPath(*this, rule).contains(QPointF(p.x, p.y));
}

Path Path::CreateStrokedCopy(const StrokeStyle& style) const {
  return FromQPainterPath(StrokeOutline(ToQPainterPath(*this), style));
}

QPainterPath ToQPainterPath(const Path& path, FillRule rule) {
  QPainterPath out;
  out.setFillRule(rule == FillRule::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
  for (size_t i = 0; i < path.GetElementCount(); ++i) {
    const Path::Element& e = path.GetElement(i);
    switch (e.type) {
      case Path::ElementType::kMoveTo: out.moveTo(e.points[0].x, e.points[0].y); break;
      case Path::ElementType::kLineTo: out.lineTo(e.points[0].x, e.points[0].y); break;
      case Path::ElementType::kCurveTo:
        out.cubicTo(e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
        break;
      case Path::ElementType::kClose: out.closeSubpath(); break;
    }
  }
  return out;
}

Path FromQPainterPath(const QPainterPath& path) {
  Path out;
  if (path.isEmpty()) return out;
  for (int i = 0; i < path.elementCount(); ++i) {
    QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement: out.MoveTo({e.x, e.y}); break;
      case QPainterPath::LineToElement: out.LineTo({e.x, e.y}); break;
      case QPainterPath::CurveToElement:
        if (i + 2 < path.elementCount()) {
          QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
          out.CurveTo({e.x, e.y}, {c2.x, c2.y}, {end.x, end.y});
          i += 2;
        }
        break;
      case QPainterPath::CurveToDataElement: break;
    }
  }
  return out;
}

}  // namespace platform::paint
