// Path: a vector path of subpaths made of straight lines and cubic Bézier curves, as the
// drawing stand-in takes it (arcs and ellipses become curves on the way in). A plain
// value; it knows its current point, tests points against its area and makes the outline
// of itself stroked with a given style.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/paint/paint_geometry.h"

namespace platform::paint {

class Path {
public:
  enum class ElementType { kMoveTo, kLineTo, kCurveTo, kClose };
  struct Element {
    ElementType type = ElementType::kMoveTo;
    PointF points[3];  // one for moves and lines, three for curves (control, control, end)
  };

  void MoveTo(PointF p);
  // Without a current point these start a subpath at their end point.
  void LineTo(PointF p);
  void CurveTo(PointF c1, PointF c2, PointF end);
  // Back to the subpath's start; the current point becomes that start.
  void Close();

  void AddRect(const RectF& rect);
  // Four curves from the middle of the right edge, angles rising, closed.
  void AddEllipseInRect(const RectF& rect);
  // The circle's arc from start to end angle (radians, point = centre + r (cos, sin)),
  // angles rising unless clockwise; joined to the current point by a line.
  void AddArc(PointF centre, double radius, double startAngle, double endAngle, bool clockwise);
  // The arc of the radius that touches the line from the current point to p1 and the line
  // from p1 to p2, joined to the current point by a line; it ends on the second line.
  void AddArcToPoint(PointF p1, PointF p2, double radius);
  void AddPath(const Path& other);

  void Clear() { elements_.clear(); hasCurrent_ = false; }
  bool IsEmpty() const { return elements_.empty(); }
  bool HasCurrentPoint() const { return hasCurrent_; }
  PointF GetCurrentPoint() const { return current_; }
  size_t GetElementCount() const { return elements_.size(); }
  const Element& GetElement(size_t i) const { return elements_[i]; }

  Path Transformed(const AffineTransform& t) const;
  // The smallest rectangle around every point, control points included.
  RectF GetBoundingBox() const;
  bool ContainsPoint(PointF p, FillRule rule) const;
  // The area that stroking the path with the style covers, to be filled by winding.
  Path CreateStrokedCopy(const StrokeStyle& style) const;

private:
  void EnsureStart(PointF p);

  std::vector<Element> elements_;
  PointF current_;
  PointF subpathStart_;
  bool hasCurrent_ = false;
};

}  // namespace platform::paint
