/*
 * Turns drags over the preview into offsets in percent of the picture's size. EvPaint stores the
 * picture rectangle that the other methods measure by, so a drag can start only after a paint. A
 * press records frame and pointer, each move derives offsets from that record and notifies the
 * listener, and the release reports the end if there was a move. The effect is held by reference
 * and only read here, so frame and tip follow a drag only once the listener has stored the
 * offsets.
 */
#include "ui/effect_item_widget_position.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const LGuiColor kFrame = LGuiColor::FromChannels(0xFF00, 0xD200, 0x0000);

}  // namespace

QMEffectItemWidgetPosition::QMEffectItemWidgetPosition(QMWidgetNotifyee& listener, const LEffectPosition& item)
    : QMEffectWidgetBase(listener), item_(item) {}

void QMEffectItemWidgetPosition::GetPositionRect(LRectangle& rect) const {
  const int w = picture_.right - picture_.left, h = picture_.bottom - picture_.top;
  // Truncation towards zero treats both directions alike: 12.345 % of 480 pixels is 59.256 and
  // shifts by 59, -12.345 % by -59.
  const int left = picture_.left + int(std::trunc(w * item_.x.GetValue(GetPosition()) / 100));
  const int top = picture_.top + int(std::trunc(h * item_.y.GetValue(GetPosition()) / 100));
  rect = LRectangle(left, top, left + w, top + h);
}

void QMEffectItemWidgetPosition::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  LRectangle frame;
  GetPositionRect(frame);
  DrawDotFrame(ctx, kFrame, frame.left, frame.top, frame.right, frame.bottom);
}

bool QMEffectItemWidgetPosition::EvLButtonDown(int x, int y) {
  // Before the first paint, or over a collapsed picture, there is nothing to measure by.
  if (picture_.right <= picture_.left || picture_.bottom <= picture_.top) return false;
  dragging_ = true;
  moved_ = false;
  GetPositionRect(pressFrame_);
  pressX_ = x, pressY_ = y;
  horizontal_ = item_.x.GetValue(GetPosition());
  vertical_ = item_.y.GetValue(GetPosition());
  return true;
}

bool QMEffectItemWidgetPosition::EvMouseMove(int x, int y) {
  if (x == lastX_ && y == lastY_) return false;
  lastX_ = x, lastY_ = y;
  const int w = picture_.right - picture_.left, h = picture_.bottom - picture_.top;
  if (dragging_ && w > 0 && h > 0) {
    moved_ = true;
    // Measured from the press rather than the previous move, so rounding cannot add up: 96 pixels
    // right of a press at offset 0, on a picture 480 wide, gives 20.
    horizontal_ = double(pressFrame_.left + (x - pressX_) - picture_.left) / w * 100;
    vertical_ = double(pressFrame_.top + (y - pressY_) - picture_.top) / h * 100;
    if (IsSnapping()) {
      if (std::fabs(horizontal_) <= 1) horizontal_ = 0;
      if (std::fabs(vertical_) <= 1) vertical_ = 0;
    }
    horizontal_ = std::clamp(horizontal_, item_.x.GetMinimum(), item_.x.GetMaximum());
    vertical_ = std::clamp(vertical_, item_.y.GetMinimum(), item_.y.GetMaximum());
    NotifyChanged();
    Update();
  }
  const bool inside = x >= picture_.left && x < picture_.right && y >= picture_.top && y < picture_.bottom;
  if (dragging_ || inside) {
    char text[260];
    std::snprintf(text, sizeof text, "Horizontal Offset: %.2f%%\nVertical Offset: %.2f%%",
                  item_.x.GetValue(GetPosition()), item_.y.GetValue(GetPosition()));
    TipShow(text, x + 20, y, nullptr);
  }
  return dragging_;
}

bool QMEffectItemWidgetPosition::EvLButtonUp(int, int) {
  dragging_ = false;
  if (moved_) NotifyFinished();
  return moved_;
}

bool QMEffectItemWidgetPosition::EvDoubleClick(int, int) {
  dragging_ = false;
  return false;
}

void QMEffectItemWidgetPosition::EvMouseOut() {
  // Forgetting the last point makes a pointer that re-enters at the same pixel count as a move.
  lastX_ = lastY_ = -1;
  HideTip();
}
