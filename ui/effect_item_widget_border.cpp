/*
 * Shows a border effect's inner edge over the preview and turns a drag of one of its lines into a
 * new width. A paint stores the picture rectangle that hit testing and measuring rely on, so a
 * press before it is refused. The effect record is const here: a move leaves the new width in
 * width_ and notifies, and the listener has to read GetWidth() and store it for the next paint to
 * show it.
 */
#include "ui/effect_item_widget_border.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "llib/gui/gui_cursor.h"

namespace {

const LGuiColor kEdge = LGuiColor::FromChannels(0xFF00, 0xD200, 0x0000);
constexpr int kArrowCursor = 0, kLeftRightCursor = 17, kUpDownCursor = 21;

// The grip includes both ends: with an edge at 116, x from 111 to 121 takes it, while 110 and 122
// miss.
bool Near(int at, int edge) { return std::abs(at - edge) <= QMEffectItemWidgetBorder::kGrip; }

}  // namespace

QMEffectItemWidgetBorder::QMEffectItemWidgetBorder(QMWidgetNotifyee& listener, const LEffectBorder& item)
    : QMEffectWidgetBase(listener), item_(item) {}

void QMEffectItemWidgetBorder::GetBorderRect(LRectangle& rect) const {
  // The thickness is a fraction of the shorter side: a 480 x 360 picture at width 0.1 gives d =
  // 36.
  const int side = std::min(picture_.right - picture_.left, picture_.bottom - picture_.top);
  const int d = int(std::trunc(side * item_.width.GetValue(GetPosition())));
  rect = LRectangle(picture_.left + d, picture_.top + d, picture_.right - d, picture_.bottom - d);
}

void QMEffectItemWidgetBorder::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  LRectangle inner;
  GetBorderRect(inner);
  DrawDotLine(ctx, kEdge, inner.left, picture_.top, inner.left, picture_.bottom);
  DrawDotLine(ctx, kEdge, inner.right, picture_.top, inner.right, picture_.bottom);
  DrawDotLine(ctx, kEdge, picture_.left, inner.top, picture_.right, inner.top);
  DrawDotLine(ctx, kEdge, picture_.left, inner.bottom, picture_.right, inner.bottom);
}

bool QMEffectItemWidgetBorder::EvLButtonDown(int x, int y) {
  dragging_ = vertical_ = changed_ = false;
  // Before the first paint there is no edge to take.
  if (picture_.right <= picture_.left || picture_.bottom <= picture_.top) return false;
  width_ = item_.width.GetValue(GetPosition());
  LRectangle inner;
  GetBorderRect(inner);
  // Left and right are tested first, so a press near a corner drags horizontally.
  if (Near(x, inner.left) || Near(x, inner.right))
    dragging_ = vertical_ = true;
  else if (Near(y, inner.top) || Near(y, inner.bottom))
    dragging_ = true;
  return dragging_;
}

bool QMEffectItemWidgetBorder::EvMouseMove(int x, int y) {
  // A repeated event at the same point is dropped; EvMouseOut() resets the point so that coming
  // back to it counts again.
  if (x == lastX_ && y == lastY_) return false;
  lastX_ = x, lastY_ = y;
  LRectangle inner;
  GetBorderRect(inner);
  if ((dragging_ && vertical_) || Near(x, inner.left) || Near(x, inner.right))
    LGuiCursor::SetCursor(kLeftRightCursor);
  else if ((dragging_ && !vertical_) || Near(y, inner.top) || Near(y, inner.bottom))
    LGuiCursor::SetCursor(kUpDownCursor);
  else
    LGuiCursor::SetCursor(kArrowCursor);
  if (!dragging_) return false;

  const int controlW = GetWidthPixels(), controlH = GetHeightPixels();
  const int pw = picture_.right - picture_.left, ph = picture_.bottom - picture_.top;
  const bool wide = pw > ph;
  // A picture reaching the control's middle, or without height, leaves the width as it is.
  bool measured = false;
  if (vertical_) {
    const int span = controlW / 2 - picture_.left;
    if (span > 0 && ph > 0) {
      const int mirrored = x > controlW / 2 ? controlW - x : x;
      width_ = double(mirrored - picture_.left) / span;
      if (!wide) width_ *= double(pw) / ph;
      measured = true;
    }
  } else {
    const int span = controlH / 2 - picture_.top;
    if (span > 0 && ph > 0) {
      const int mirrored = y > controlH / 2 ? controlH - y : y;
      width_ = double(mirrored - picture_.top) / span;
      // The ratio makes a pixel worth the same on both axes: in a centred 480 x 360 picture 24
      // pixels down give 24 / 180 / (4 / 3) = 0.1, as 24 / 240 does across.
      if (wide) width_ /= double(pw) / ph;
      measured = true;
    }
  }
  if (measured) {
    width_ = std::clamp(width_, item_.width.GetMinimum(), item_.width.GetMaximum());
    changed_ = true;
    NotifyChanged();
    Update();
  }
  char text[64];
  // Reads the record, not width_, so this must follow NotifyChanged() to show what the listener
  // stored.
  std::snprintf(text, sizeof(text), "Width: %d%%", int(item_.width.GetValue(GetPosition()) * 100));
  TipShow(text, x + 20, y, nullptr);
  return true;
}

bool QMEffectItemWidgetBorder::EvLButtonUp(int, int) {
  dragging_ = vertical_ = false;
  if (changed_) NotifyFinished();
  return std::exchange(changed_, false);
}

void QMEffectItemWidgetBorder::EvMouseOut() {
  lastX_ = lastY_ = -1;
  HideTip();
}
