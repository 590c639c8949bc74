/*
 * Lets the width and height factors be dragged as two handles, one to the right of the picture's
 * centre and one below it. Each factor maps through 10000 steps onto a pixel range: Along goes
 * from the effect to a handle position, Follow from a dragged handle back to a factor. EvPaint
 * stores the picture rectangle both need. Moves notify the listener after both factors are set,
 * and handles and tips are read from the effect, so they follow only what the listener has stored
 * there.
 */
#include "ui/effect_item_widget_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "llib/effects/effect_value_mapping.h"
#include "llib/gui/paint_surface.h"

namespace {

const LGuiColor kActive = LGuiColor::FromChannels(0xFF00, 0xD200, 0x0000);
const LGuiColor kIdle = LGuiColor::FromChannels(0x4000, 0x4000, 0x4000);
constexpr int kSteps = 10000;

bool Inside(const LRectangle& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int Along(const LEffectItemT<double>& item, double at, int start, int end) {
  const int p = QMEffectValueToTB(item.GetValue(at), item.GetMinimum(), item.GetMaximum(), kSteps);
  // With a range from 333 to 547, step 5000 gives 333 + 107 = 440.
  return start + int(std::trunc(double(p) / kSteps * (end - start)));
}

}  // namespace

// The factors start from the effect at position 0. Painting does not refresh them, so they change
// only during a drag.
QMEffectItemWidgetScale::QMEffectItemWidgetScale(QMWidgetNotifyee& listener, const LEffectScale& item)
    : QMEffectWidgetBase(listener), item_(item), width_(item.x.GetValue(0)), height_(item.y.GetValue(0)) {}

void QMEffectItemWidgetScale::GetXHandleRange(int& start, int& end) const {
  const int cx = picture_.left + (picture_.right - picture_.left) / 2;
  start = cx + kHandle;
  // The range holds the handle's left edge, so at the maximum the handle ends flush with the
  // picture. A picture 52 pixels wide has no range left, as both ends fall 39 pixels from its left
  // edge; a narrower one puts the end before the start.
  end = picture_.right - kHandle;
}

void QMEffectItemWidgetScale::GetYHandleRange(int& start, int& end) const {
  const int cy = picture_.top + (picture_.bottom - picture_.top) / 2;
  start = cy + kHandle;
  end = picture_.bottom - kHandle;
}

void QMEffectItemWidgetScale::GetXHandleRect(LRectangle& rect) const {
  int start = 0, end = 0;
  GetXHandleRange(start, end);
  const int cy = picture_.top + (picture_.bottom - picture_.top) / 2;
  const int left = Along(item_.x, GetPosition(), start, end);
  // The 13 pixels from cy - 6 to cy + 7 have cy as their middle row, which keeps the dotted line
  // to the centre level.
  rect = LRectangle(left, cy - 6, left + kHandle, cy + 7);
}

void QMEffectItemWidgetScale::GetYHandleRect(LRectangle& rect) const {
  int start = 0, end = 0;
  GetYHandleRange(start, end);
  const int cx = picture_.left + (picture_.right - picture_.left) / 2;
  const int top = Along(item_.y, GetPosition(), start, end);
  rect = LRectangle(cx - 6, top, cx + 7, top + kHandle);
}

void QMEffectItemWidgetScale::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  const int cx = picture_.left + (picture_.right - picture_.left) / 2;
  const int cy = picture_.top + (picture_.bottom - picture_.top) / 2;
  LRectangle handle;
  GetXHandleRect(handle);
  const bool xLit = overX_ || dragX_;
  if (xLit) LPaintSurface::FillRect(ctx, kActive, handle.left, handle.top, kHandle, kHandle);
  DrawDotFrame(ctx, xLit ? kActive : kIdle, handle.left, handle.top, handle.right, handle.bottom);
  DrawDotLine(ctx, xLit ? kActive : kIdle, cx, cy, handle.left, handle.top + (handle.bottom - handle.top) / 2);
  GetYHandleRect(handle);
  const bool yLit = overY_ || dragY_;
  if (yLit) LPaintSurface::FillRect(ctx, kActive, handle.left, handle.top, kHandle, kHandle);
  DrawDotFrame(ctx, yLit ? kActive : kIdle, handle.left, handle.top, handle.right, handle.bottom);
  DrawDotLine(ctx, yLit ? kActive : kIdle, cx, cy, handle.left + (handle.right - handle.left) / 2, handle.top);
}

bool QMEffectItemWidgetScale::EvLButtonDown(int x, int y) {
  moved_ = false;
  dragX_ = dragY_ = false;
  // Before the first paint, or over a collapsed picture, the handles have no place.
  if (picture_.right <= picture_.left || picture_.bottom <= picture_.top) return false;
  LRectangle xHandle, yHandle;
  GetXHandleRect(xHandle);
  GetYHandleRect(yHandle);
  // The height handle is tested first, in keeping with EvPaint, which draws it last and so on top.
  if (Inside(yHandle, x, y)) {
    dragY_ = true;
    pressHandle_ = yHandle;
  } else if (Inside(xHandle, x, y)) {
    dragX_ = true;
    pressHandle_ = xHandle;
  }
  pressX_ = x, pressY_ = y;
  Update();
  return IsDragging();
}

double QMEffectItemWidgetScale::Follow(int pressEdge, int moved, int start, int end,
                                       const LEffectItemT<double>& item) const {
  // A picture too small for the range leaves the factor at its start.
  const int span = end - start;
  // Starting from the handle's edge at the press keeps the grabbed spot under the pointer. For the
  // range 333 to 547, an edge at 404 moved by 36 gives offset 107 of 214, so step 5000, the middle
  // of the item's range.
  const double offset = pressEdge + moved - start;
  const int p = span > 0 ? int(std::trunc(offset / span * kSteps)) : 0;
  double factor = QMTBToEffectValue(kSteps, p, item.GetMinimum(), item.GetMaximum());
  if (IsSnapping() && std::fabs(factor - 1) <= 0.05) factor = 1;
  return factor;
}

bool QMEffectItemWidgetScale::EvMouseMove(int x, int y) {
  if (x == lastX_ && y == lastY_) return false;
  lastX_ = x, lastY_ = y;
  const double at = GetPosition();
  if (IsDragging()) {
    moved_ = true;
    // The handle's edge was truncated to a whole pixel, so computing a factor from an unmoved
    // handle could alter the value slightly.
    if (x == pressX_ && y == pressY_) return false;
    int start = 0, end = 0;
    if (dragX_) {
      GetXHandleRange(start, end);
      width_ = Follow(pressHandle_.left, x - pressX_, start, end, item_.x);
      // Without the lock the other factor is read from the effect, since the member may still hold
      // the value of an earlier drag.
      height_ = IsLocking() ? width_ : item_.y.GetValue(at);
    } else {
      GetYHandleRange(start, end);
      height_ = Follow(pressHandle_.top, y - pressY_, start, end, item_.y);
      width_ = IsLocking() ? height_ : item_.x.GetValue(at);
    }
    // The pointer can run past either end of the range, and a locked factor is copied from an axis
    // with limits of its own, so both are clamped before the listener reads them.
    width_ = std::clamp(width_, item_.x.GetMinimum(), item_.x.GetMaximum());
    height_ = std::clamp(height_, item_.y.GetMinimum(), item_.y.GetMaximum());
    NotifyChanged();
  } else {
    LRectangle handle;
    GetXHandleRect(handle);
    overX_ = Inside(handle, x, y);
    GetYHandleRect(handle);
    overY_ = Inside(handle, x, y);
  }
  // Follows the notification so that the tip shows the factor the effect now holds.
  UpdateTips(x, y);
  Update();
  return IsDragging() || overX_ || overY_;
}

void QMEffectItemWidgetScale::UpdateTips(int x, int y) {
  const double at = GetPosition();
  char text[260] = "";
  if (overX_ || dragX_)
    std::snprintf(text, sizeof text, "Scale Width: %.2f%%\nHold Ctrl to scale both", float(item_.x.GetValue(at)) * 100.0f);
  else if (overY_ || dragY_)
    std::snprintf(text, sizeof text, "Scale Height: %.2f%%\nHold Ctrl to scale both", float(item_.y.GetValue(at)) * 100.0f);
  if (text[0] != '\0')
    TipShow(text, x + 20, y, nullptr);
  else
    HideTip();
}

bool QMEffectItemWidgetScale::EvLButtonUp(int x, int y) {
  // Cleared before UpdateTips, which then hides the tip, and before the end is reported.
  ClearFlags();
  UpdateTips(x, y);
  if (moved_) NotifyFinished();
  Update();
  // Resetting the mark keeps a second release without a new drag from reporting another end.
  return std::exchange(moved_, false);
}

bool QMEffectItemWidgetScale::EvDoubleClick(int x, int y) {
  ClearFlags();
  UpdateTips(x, y);
  Update();
  return false;
}

void QMEffectItemWidgetScale::EvMouseOut() {
  lastX_ = lastY_ = -1;
  HideTip();
}
