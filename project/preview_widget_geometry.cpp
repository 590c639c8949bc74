#include "project/preview_widget_geometry.h"

#include <cmath>
#include <cstdint>

void QMScaleRect(LRectangleF& rect, double sx, double sy) {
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
  if (step == 0 || !std::isfinite(angle) || std::fabs(angle) > 9e15) return false;
  int64_t whole = int64_t(std::trunc(angle));
  int64_t rest = whole % step;
  if (rest > tolerance) return false;
  angle = double(step * (whole / step));
  return true;
}
