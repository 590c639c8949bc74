/*
 * Rectangle and angle arithmetic for the preview's shapes, done in place; the corner-pair methods
 * that change a rectangle return *this, so calls can be chained.
 */
#include "project/preview_widget_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void QMScaleRect(LRectangleF& rect, double sx, double sy) {
  // Each side takes half the change: 10 to 110 at sx 0.5 gives dx 25, so 35 to 85. Above 1, dx is
  // negative and the sides move out.
  double dx = (rect.right - rect.left) * (1 - sx) * 0.5;
  rect.left += dx;
  rect.right -= dx;
  double dy = (rect.bottom - rect.top) * (1 - sy) * 0.5;
  rect.top += dy;
  rect.bottom -= dy;
}

bool QMIsPointInRect(const LRectangleF& rect, int x, int y) {
  return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

bool QMSnapAngle(double& angle, int step, int tolerance) {
  // The bound keeps the cast within int64_t, and a step of 0 would divide by zero.
  if (step == 0 || !std::isfinite(angle) || std::fabs(angle) > 9e15) return false;
  int64_t whole = int64_t(std::trunc(angle));
  // The remainder takes the angle's sign: with step 45, 93.7 leaves 3 and -93.7 leaves -3.
  int64_t rest = whole % step;
  if (rest > tolerance) return false;
  angle = double(step * (whole / step));
  return true;
}

QMPointRect& QMPointRect::Offset(double dx, double dy) {
  x1 += dx, x2 += dx;
  y1 += dy, y2 += dy;
  return *this;
}

QMPointRect& QMPointRect::Inflate(double d) {
  if (d > 0) {
    x1 -= d / 2, y1 -= d / 2;
    x2 += d / 2, y2 += d / 2;
  }
  return *this;
}

QMPointRect& QMPointRect::Inflate(double dx, double dy) {
  x1 -= dx / 2, x2 += dx / 2;
  y1 -= dy / 2, y2 += dy / 2;
  return *this;
}

QMPointRect& QMPointRect::Multiply(double sx, double sy) {
  x1 *= sx, x2 *= sx;
  y1 *= sy, y2 *= sy;
  return *this;
}

bool QMPointRect::Collision(const LPoint& p) const {
  return std::min(x1, x2) <= p.x && p.x <= std::max(x1, x2) && std::min(y1, y2) <= p.y && p.y <= std::max(y1, y2);
}

namespace {

void ForceAxisInto(double& a, double& b, double outerA, double outerB) {
  const double w = std::min(std::fabs(b - a), std::fabs(outerB - outerA));
  const double lo = std::min(outerA, outerB), hi = std::max(outerA, outerB);
  // The references sort the values while a and b stay the same corners: 110 and 90 in 0 to 100
  // become 100 and 80.
  double& lesser = b > a ? a : b;
  double& greater = b > a ? b : a;
  if (lesser < lo) {
    lesser = lo;
    greater = lo + w;
  } else if (greater > hi) {
    greater = hi;
    lesser = hi - w;
  }
}

}  // namespace

QMPointRect& QMPointRect::ForceIntoRect(const QMPointRect& outer) {
  ForceAxisInto(x1, x2, outer.x1, outer.x2);
  ForceAxisInto(y1, y2, outer.y1, outer.y2);
  return *this;
}
