// LGraphicsPath: a device-independent vector path of figures made of straight lines and
// cubic Bézier curves in floating point, kept as a list of segments. Controls build paths,
// transform them, draw or fill them through the paint surface and hit-test their stroked
// outline; a path becomes a drawing path only when it is drawn or tested.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/gen/line_style.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/point.h"
#include "platform/paint/path.h"

enum LPathSegmentType : int32_t {
  kLPathSegmentStart = 0,          // one point
  kLPathSegmentLine = 1,           // one point
  kLPathSegmentBezier = 3,         // first control, second control, end
  kLPathSegmentPolyline = 17,      // any number of points
  kLPathSegmentBezierChain = 19,   // points in groups of three
  kLPathSegmentClose = 128,        // no points
};

class LGraphicsPathSegment : public LListable {
public:
  explicit LGraphicsPathSegment(LPathSegmentType segmentType) : type(segmentType) {}
  virtual ~LGraphicsPathSegment() = default;

  // Stores what the type takes of the points; false when the count did not fit it
  // (a start or line takes one point, curves whole groups of three).
  bool SetPoints(const LPointTemplate<float>* points, size_t count);

  LPathSegmentType type;
  LSizedArray<LPointTemplate<float>> points;
};

using LGraphicsPathSegmentList = LList<LGraphicsPathSegment>;

class LGraphicsPath {
public:
  LGraphicsPath() = default;
  virtual ~LGraphicsPath() = default;
  LGraphicsPath(const LGraphicsPath&) = delete;
  LGraphicsPath& operator=(const LGraphicsPath&) = delete;

  // An open figure is ended (not closed) first.
  void BeginFigure(const LPointTemplate<float>& p);
  void BeginFigure(float x, float y) { BeginFigure(LPointTemplate<float>(x, y)); }
  void EndFigure(bool close);
  void CloseFigure();
  // Without an open figure the point only starts one.
  void LineTo(const LPointTemplate<float>& p);
  void LineTo(float x, float y) { LineTo(LPointTemplate<float>(x, y)); }
  void AddLine(float x1, float y1, float x2, float y2);
  void AddLine(const LPointTemplate<float>& p1, const LPointTemplate<float>& p2) { AddLine(p1.x, p1.y, p2.x, p2.y); }
  // Nothing for fewer than two points; the figure stays open.
  void AddLines(const LPointTemplate<float>* points, size_t count);
  // Appended whether or not a figure is open.
  void BezierTo(const LPointTemplate<float>& c1, const LPointTemplate<float>& c2, const LPointTemplate<float>& end);
  void AddBezier(const LPointTemplate<float>& start, const LPointTemplate<float>& c1, const LPointTemplate<float>& c2,
                 const LPointTemplate<float>& end);
  void AddRectangle(float x, float y, float w, float h);
  // From the top, clockwise on the screen; leaves no figure open.
  void AddEllipse(float cx, float cy, float rx, float ry);
  void AddCircle(float cx, float cy, float r) { AddEllipse(cx, cy, r, r); }
  // Of the ellipse in (x, y, w, h), rotated about its centre; degrees; in pieces of 45
  // degrees at most. The figure stays open.
  void AddArc(float x, float y, float w, float h, float startAngle, float sweepAngle, float rotation = 0);
  void Reset();

  void Translate(float dx, float dy);
  void Scale(float sx, float sy);
  // About the origin.
  void Rotate(float degrees);

  bool IsFigureOpen() const { return figureOpen_; }
  const LGraphicsPathSegmentList& GetSegments() const { return segments_; }

  platform::paint::Path CreateCGPath() const;
  // The outline of the path stroked with the width and the style's caps, join and miter
  // limit (no dashes); without a style flat caps, miter joins and a miter limit of 0.
  platform::paint::Path CreateCGPathStroke(float width, const LLineStyle* style) const;
  bool IsPointInOutline(float x, float y, float width, const LLineStyle* style) const;

private:
  void Append(LPathSegmentType type, const LPointTemplate<float>* points, size_t count);
  template <class F>
  void ForEachPoint(F f);

  bool figureOpen_ = false;
  LGraphicsPathSegmentList segments_;
  LGraphicsPathSegment* last_ = nullptr;
};

// Reads the segments of a path in order.
class LGraphicsPathConstIterator {
public:
  explicit LGraphicsPathConstIterator(const LGraphicsPath& path) : current_(path.GetSegments().GetFirst()) {}
  bool IsValid() const { return current_ != nullptr; }
  void Next() { current_ = static_cast<const LGraphicsPathSegment*>(current_->next); }
  LPathSegmentType GetSegmentType() const { return current_->type; }
  size_t GetPointCount() const { return current_->points.GetSize(); }
  const LPointTemplate<float>* GetPoints() const { return current_->points.GetData(); }

private:
  const LGraphicsPathSegment* current_;
};
