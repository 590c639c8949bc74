// Geometry of the shapes that the previews draw over the picture to move, scale and turn
// it: scaling a rectangle about its centre, hit tests with the edges inside, and snapping
// a rotation to whole steps; and a rectangle held by two unordered corners.
#pragma once

#include "llib/gen/point.h"
#include "llib/gen/rectangle.h"

// Scales the width by sx and the height by sy about the centre.
void QMScaleRect(LRectangleF& rect, double sx, double sy);
// left <= x <= right and top <= y <= bottom.
bool QMIsPointInRect(const LRectangleF& rect, int x, int y);
// When the whole degrees of the angle lie at most tolerance past a multiple of step, the
// angle becomes that multiple (a negative angle always snaps, toward 0) and true.
bool QMSnapAngle(double& angle, int step, int tolerance);

// A rectangle as two corners, (x1, y1) and (x2, y2), in no particular order: what needs an
// extent takes the lesser and greater of each pair, and moving it keeps which corner is
// which (a crop dragged past itself stays flipped).
struct QMPointRect {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  QMPointRect() = default;
  QMPointRect(double x1, double y1, double x2, double y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
  bool operator==(const QMPointRect&) const = default;

  QMPointRect& Offset(double dx, double dy);
  // Grows by d in each axis, half on each side; d of 0 or less leaves it as it is.
  QMPointRect& Inflate(double d);
  // dx and dy of either sign: a negative one shrinks (or flips) that axis.
  QMPointRect& Inflate(double dx, double dy);
  QMPointRect& Multiply(double sx, double sy);
  // Edges count as inside.
  bool Collision(const LPoint& p) const;
  // Moved into outer axis by axis, as large as outer at most; an axis already inside is
  // left alone.
  QMPointRect& ForceIntoRect(const QMPointRect& outer);
};
