#include "ui/effect_item_widget_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "llib/effects/effect_value_mapping.h"
#include "llib/gen/rotate_vector.h"
#include "llib/gui/paint_surface.h"
#include "project/preview_widget_geometry.h"

namespace {

const LGuiColor kActive = LGuiColor::FromChannels(0xFF00, 0xD200, 0x0000);
const LGuiColor kIdle = LGuiColor::FromChannels(0x4000, 0x4000, 0x4000);

bool Inside(const LRectangle& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

QMEffectItemWidgetMotion::QMEffectItemWidgetMotion(QMWidgetNotifyee& listener, const LEffectMotion& item)
    : QMEffectWidgetBase(listener), item_(item) {}

void QMEffectItemWidgetMotion::TakeValues() {
  const double at = GetPosition();
  rotation_ = item_.rotation.GetValue(at);
  horizontal_ = item_.positionX.GetValue(at);
  vertical_ = item_.positionY.GetValue(at);
  scale_ = item_.scale.GetValue(at);
}

void QMEffectItemWidgetMotion::GetPositionRect(LRectangle& rect) const {
  const int w = picture_.right - picture_.left, h = picture_.bottom - picture_.top;
  const int dx = int(std::trunc(w * item_.positionX.GetValue(GetPosition()) / 100));
  const int dy = int(std::trunc(h * item_.positionY.GetValue(GetPosition()) / 100));
  rect = LRectangle(picture_.left + dx, picture_.top + dy, picture_.right + dx, picture_.bottom + dy);
}

void QMEffectItemWidgetMotion::GetRotateHandleRect(LRectangle& rect) const {
  const int cx = picture_.left + (picture_.right - picture_.left) / 2;
  const int cy = picture_.top + (picture_.bottom - picture_.top) / 2;
  float x = kRadius, y = 0;
  LMathRotateVector(x, y, float(item_.rotation.GetValue(GetPosition()) * 0.01745329251));
  const int left = int(std::trunc(cx + x - 6.5f)), top = int(std::trunc(cy + y - 6.5f));
  rect = LRectangle(left, top, left + kHandle, top + kHandle);
}

void QMEffectItemWidgetMotion::GetScaleHandleRectRange(LRectangle& rect) const {
  const int cx = picture_.left + (picture_.right - picture_.left) / 2;
  const int cy = picture_.top + (picture_.bottom - picture_.top) / 2;
  rect = LRectangle(cx + kHandle, cy + kHandle, picture_.right - kHandle, picture_.bottom - kHandle);
}

void QMEffectItemWidgetMotion::GetScaleHandleRect(LRectangle& rect) const {
  LRectangle range;
  GetScaleHandleRectRange(range);
  const LEffectItemT<double>& scale = item_.scale;
  const double t =
      QMEffectValueToTB(scale.GetValue(GetPosition()), scale.GetMinimum(), scale.GetMaximum(), 10000) / 10000.0;
  const int left = range.left + int(std::trunc((range.right - range.left) * t));
  const int top = range.top + int(std::trunc(t * (range.bottom - range.top)));
  rect = LRectangle(left, top, left + kHandle, top + kHandle);
}

void QMEffectItemWidgetMotion::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  TakeValues();
  const int cx = picture_.left + (picture_.right - picture_.left) / 2;
  const int cy = picture_.top + (picture_.bottom - picture_.top) / 2;

  const bool rotateLit = overRotate_ || rotating_;
  LRectangle handle;
  GetRotateHandleRect(handle);
  DrawDotEllipse(ctx, rotateLit ? kActive : kIdle, cx - kRadius, cy - kRadius, cx + kRadius, cy + kRadius);
  if (rotateLit) LPaintSurface::FillRect(ctx, kActive, handle.left, handle.top, kHandle, kHandle);
  DrawDotFrame(ctx, rotateLit ? kActive : kIdle, handle.left, handle.top, handle.right, handle.bottom);

  LRectangle frame;
  GetPositionRect(frame);
  DrawDotFrame(ctx, moving_ ? kActive : kIdle, frame.left, frame.top, frame.right, frame.bottom);

  const bool scaleLit = overScale_ || scaling_;
  GetScaleHandleRect(handle);
  LPaintSurface::FillRect(ctx, scaleLit ? kActive : kIdle, handle.left, handle.top, kHandle, kHandle);
  DrawDotFrame(ctx, scaleLit ? kActive : kIdle, handle.left, handle.top, handle.right, handle.bottom);
  DrawDotLine(ctx, scaleLit ? kActive : kIdle, cx, cy, handle.left, handle.top);
}

bool QMEffectItemWidgetMotion::EvLButtonDown(int x, int y) {
  // Before the first paint, or over a picture too small for the handles, nothing to drag.
  if (picture_.right - picture_.left < kSmallestPicture || picture_.bottom - picture_.top < kSmallestPicture)
    return false;
  pressX_ = x, pressY_ = y;
  changed_ = false;
  TakeValues();
  LRectangle rotate, scale, range;
  GetRotateHandleRect(rotate);
  GetScaleHandleRect(scale);
  GetScaleHandleRectRange(range);
  if (Inside(rotate, x, y)) {
    rotating_ = true;
  } else if (Inside(scale, x, y) && range.right > range.left && range.bottom > range.top) {
    scaling_ = true;
  } else {
    moving_ = true;
    GetPositionRect(pressFrame_);
  }
  Update();
  return true;
}

bool QMEffectItemWidgetMotion::EvMouseMove(int x, int y) {
  if (x == lastX_ && y == lastY_) return false;
  lastX_ = x, lastY_ = y;
  const int halfW = GetWidthPixels() / 2, halfH = GetHeightPixels() / 2;
  const int pw = picture_.right - picture_.left, ph = picture_.bottom - picture_.top;
  bool stepped = false;
  if (rotating_) {
    double a = std::atan2(double(halfH - y), double(x - halfW)) * 57.2957795131;
    if (a < 0) a += 360;
    rotation_ = 360 - a;
    if (IsSnapping()) QMSnapAngle(rotation_, 45, 10);
    stepped = true;
  } else if (scaling_) {
    if (x == pressX_ && y == pressY_) return false;
    LRectangle handle, range;
    GetScaleHandleRect(handle);
    GetScaleHandleRectRange(range);
    const double across = double(x - (handle.right - handle.left) / 2 - range.left) / (range.right - range.left);
    const double down = double(y - (handle.bottom - handle.top) / 2 - range.top) / (range.bottom - range.top);
    const int p = int(std::trunc((across + down) * 0.5 * 10000));
    const LEffectItemT<double>& scale = item_.scale;
    scale_ = QMTBToEffectValue(10000, p, scale.GetMinimum(), scale.GetMaximum());
    if (IsSnapping() && std::fabs(scale_ - 1.0) <= 0.05) scale_ = 1.0;
    scale_ = std::clamp(scale_, scale.GetMinimum(), scale.GetMaximum());
    stepped = true;
  } else if (moving_ && pw > 0 && ph > 0) {
    horizontal_ = double((x - pressX_) + pressFrame_.left - picture_.left) / pw * 100;
    vertical_ = double((y - pressY_) + pressFrame_.top - picture_.top) / ph * 100;
    if (IsSnapping()) {
      if (std::fabs(horizontal_) <= 1) horizontal_ = 0;
      if (std::fabs(vertical_) <= 1) vertical_ = 0;
    }
    horizontal_ = std::clamp(horizontal_, item_.positionX.GetMinimum(), item_.positionX.GetMaximum());
    vertical_ = std::clamp(vertical_, item_.positionY.GetMinimum(), item_.positionY.GetMaximum());
    stepped = true;
  }
  if (stepped) {
    changed_ = true;
    NotifyChanged();
  } else if (!IsDragging()) {
    LRectangle handle;
    GetRotateHandleRect(handle);
    overRotate_ = Inside(handle, x, y);
    overScale_ = false;
    if (!overRotate_) {
      GetScaleHandleRect(handle);
      overScale_ = Inside(handle, x, y);
    }
  }
  UpdateTips(x, y);
  Update();
  return IsDragging() || overRotate_ || overScale_;
}

void QMEffectItemWidgetMotion::UpdateTips(int x, int y) {
  const double at = GetPosition();
  char text[260] = "";
  if (overRotate_ || rotating_) {
    std::snprintf(text, sizeof(text), "Rotation: %d%s", int(item_.rotation.GetValue(at)), "°");
  } else if (overScale_ || scaling_) {
    std::snprintf(text, sizeof(text), "Scale: %.2f%%", item_.scale.GetValue(at) * 100);
  } else if (moving_ || (x >= picture_.left && x < picture_.right && y >= picture_.top && y < picture_.bottom)) {
    std::snprintf(text, sizeof(text), "Horizontal Offset: %.2f%%\nVertical Offset: %.2f%%",
                  item_.positionX.GetValue(at), item_.positionY.GetValue(at));
  }
  if (text[0] != '\0') {
    TipShow(text, x + 20, y, nullptr);
  } else {
    lastX_ = lastY_ = -1;
    HideTip();
  }
}

bool QMEffectItemWidgetMotion::EvLButtonUp(int x, int y) {
  ClearFlags();
  UpdateTips(x, y);
  if (changed_) NotifyFinished();
  Update();
  return std::exchange(changed_, false);
}

bool QMEffectItemWidgetMotion::EvDoubleClick(int x, int y) {
  ClearFlags();
  UpdateTips(x, y);
  Update();
  return false;
}

void QMEffectItemWidgetMotion::EvMouseOut() {
  lastX_ = lastY_ = -1;
  HideTip();
}
