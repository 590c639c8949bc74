/*
 * Maps clip positions linearly onto the bar's pixels and back, asking the ruler for length, view
 * region and cursor whenever they are needed. Painting goes from positions to pixels; the mouse
 * handlers go the other way through Report, which drops a repeat of the last pixel. A press takes
 * the capture that moves depend on, and a release gives it up.
 */
#include "ui/view_region_control.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ui/video_time_line_control.h"

namespace {

// 64-bit products: long clips on wide bars never overflow.
int64_t DivideNearest(int64_t n, int64_t d) {
  int64_t q = n / d, r = n % d;
  // A remainder of half the divisor or more moves the truncated quotient away from zero: 500 /
  // 1000 becomes 1, 400 / 1000 stays 0.
  if (2 * std::llabs(r) >= std::llabs(d)) q += ((n < 0) != (d < 0)) ? -1 : 1;
  return q;
}

}  // namespace

int QMViewRegionControl::GetPixelFromPosition(int position) const {
  int length = ruler_.GetEnd();
  if (length < 1) return 0;
  return static_cast<int>(DivideNearest(int64_t(position) * (surfaceWidth - 1), length));
}

int QMViewRegionControl::GetPositionFromPixel(int x) const {
  if (surfaceWidth == 1 || surfaceWidth - 1 < 0) return 0;
  return static_cast<int>(DivideNearest(int64_t(x) * ruler_.GetEnd(), surfaceWidth - 1));
}

void QMViewRegionControl::Paint(LPaintContext& ctx) {
  int w = surfaceWidth, h = surfaceHeight;
  int start = 0, end = 0;
  ruler_.GetViewRegion(start, end);
  int a = GetPixelFromPosition(start), b = GetPixelFromPosition(end);
  if (ruler_.GetEnd() < 1) a = b = 0;  // nothing is in view of an empty clip
  const LGuiColorRef dark(0x4B, 0x4B, 0x4B), light(0xA9, 0xA9, 0xA9);
  FillRect(ctx, dark, 0, 0, a, h);
  FillRect(ctx, dark, b, 0, w - b, h);
  FillRect(ctx, light, a, 0, b - a, h);
  SetPenColor(ctx, LGuiColorRef(0x62, 0x62, 0x62));
  DrawLine(ctx, 0, h - 1, w - 1, h - 1);
  int cursor = GetPixelFromPosition(ruler_.GetPosition());
  SetPenColor(ctx, ruler_.crCursor);
  DrawLine(ctx, cursor, 0, cursor, h);
}

void QMViewRegionControl::Report(int x) {
  if (x == lastPixel_) return;
  lastPixel_ = x;
  if (notifyee_ != nullptr) notifyee_->vrcnNewPosition(GetPositionFromPixel(x));
}

void QMViewRegionControl::EvLButtonDown(int x, int) {
  SetCapture();
  Report(x);
}

void QMViewRegionControl::EvMouseMove(int x, int) {
  if (!IsCaptured()) return;
  Report(std::clamp(x, 0, std::max(0, surfaceWidth - 1)));
}

void QMViewRegionControl::EvLButtonUp(int, int) {
  ReleaseCapture();
  // No clamped move yields -1, so the next press reports even on the same pixel.
  lastPixel_ = -1;
}
