/*
 * Turns a mouse drag into text offsets, fractions of the picture's width and height. The press
 * stores the text's rectangle, moves place that rectangle relative to the press, and the release
 * makes the result the new old offsets. The picture comes from the last paint or SetPicture, so
 * one of them must precede a useful drag.
 */
#include "ui/clip_preview_text_position_widget.h"

#include <algorithm>
#include <cmath>

#include "llib/gui/gui_cursor.h"

namespace {

constexpr int kPointingHand = 10;

float Offset(int at, int origin, int size, float snapBelow) {
  // An empty picture has no share to measure; zero also avoids dividing by it.
  if (size <= 0) return 0;
  float offset = std::clamp(float(at - origin) / float(size), -1.0f, 1.0f);
  if (std::fabs(offset) <= snapBelow) offset = 0;
  return offset;
}

}  // namespace

void QMClipPreviewTextPositionWidget::SetOffsets(float x, float y) {
  x_ = oldX_ = x;
  y_ = oldY_ = y;
}

void QMClipPreviewTextPositionWidget::GetPositionRect(LRectangle& rect) const {
  const int w = picture_.right - picture_.left, h = picture_.bottom - picture_.top;
  const int left = picture_.left + int(w * x_), top = picture_.top + int(h * y_);
  rect = LRectangle(left, top, left + w, top + h);
}

bool QMClipPreviewTextPositionWidget::EvLButtonDown(int x, int y) {
  dragging_ = true;
  moved_ = false;
  GetPositionRect(pressRect_);
  // Moves are counted from the press, whatever came before it.
  pressX_ = lastX_ = x, pressY_ = lastY_ = y;
  return true;
}

bool QMClipPreviewTextPositionWidget::EvMouseMove(int x, int y) {
  LGuiCursor::SetCursor(kPointingHand);
  if (x == lastX_ && y == lastY_) return dragging_;
  if (lockX_) x = pressX_;
  if (lockY_) y = pressY_;
  lastX_ = x, lastY_ = y;
  if (!dragging_) return false;
  moved_ = true;
  // No absolute value is at or below -1, so this switches snapping off.
  const float snap = IsSnapping() ? kSnap : -1.0f;
  // Picture left 20, width 400, text at 20: a press at 100 moved to 140 gives (60 - 20) / 400 =
  // 0.1.
  x_ = Offset(x + pressRect_.left - pressX_, picture_.left, picture_.right - picture_.left, snap);
  y_ = Offset(y + pressRect_.top - pressY_, picture_.top, picture_.bottom - picture_.top, snap);
  NotifyChanged();
  Update();
  return true;
}

bool QMClipPreviewTextPositionWidget::EvLButtonUp(int, int) {
  dragging_ = false;
  // Sent before the old offsets are overwritten, so the listener can still read where the drag
  // began.
  if (moved_) NotifyFinished();
  oldX_ = x_, oldY_ = y_;
  const bool moved = moved_;
  moved_ = false;
  Update();
  return moved;
}

bool QMClipPreviewTextPositionWidget::EvDoubleClick(int, int) {
  dragging_ = false;
  return false;
}

void QMClipPreviewTextPositionWidget::EvMouseOut() { LGuiCursor::Restore(); }

void QMClipPreviewTextPositionWidget::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  if (!dragging_) return;
  const LGuiColor colour = LGuiColor::FromChannels(0xFF00, 0xD200, 0);
  LRectangle text;
  GetPositionRect(text);
  if (lockX_)
    DrawDotFrame(ctx, colour, picture_.left, text.top, picture_.right, text.bottom);
  else if (lockY_)
    DrawDotFrame(ctx, colour, text.left, picture_.top, text.right, picture_.bottom);
  else
    DrawDotFrame(ctx, colour, text.left, text.top, text.right, text.bottom);
}
