/*
 * Maps three angles to handles on ellipses and pointer directions back to angles. EvPaint stores
 * the picture rectangle and reloads the angles from the effect, and hit testing places the handles
 * from the effect as well. A press marks at most one handle as dragged; each move computes its
 * angle and notifies the listener, which must store it in the effect, or the next paint replaces
 * it with the old value. The release clears the marks and reports the end if the pointer moved.
 */
#include "ui/effect_item_widget_rotate.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "llib/gen/rotate_vector.h"
#include "llib/gui/paint_surface.h"
#include "project/preview_widget_geometry.h"

namespace {

const LGuiColor kActive = LGuiColor::FromChannels(0xFF00, 0xD200, 0x0000);
const LGuiColor kIdle = LGuiColor::FromChannels(0x4000, 0x4000, 0x4000);

struct Shape {
  double sx, sy;
};
// Indexed by Handle, so the order must match the enum.
constexpr Shape kShapes[] = {{QMEffectItemWidgetRotate::kSqueeze, 1},
                             {1, QMEffectItemWidgetRotate::kSqueeze},
                             {1, 1}};

int Whole(double v) { return int(std::lround(v)); }

}  // namespace

QMEffectItemWidgetRotate::QMEffectItemWidgetRotate(QMWidgetNotifyee& listener, const LEffectRotate& item)
    : QMEffectWidgetBase(listener), item_(item) {}

void QMEffectItemWidgetRotate::TakeValues() {
  const double at = GetPosition();
  // The axes cross over here: the effect's x angle belongs to kVertical and its y angle to
  // kHorizontal. GetHandleRect and UpdateTips use the same pairing.
  angles_[kVertical] = item_.x.GetValue(at);
  angles_[kHorizontal] = item_.y.GetValue(at);
  angles_[kRotation] = item_.z.GetValue(at);
}

void QMEffectItemWidgetRotate::GetEllipseRect(LRectangleF& rect, double sx, double sy) const {
  const int left = picture_.left + (picture_.right - picture_.left) / 2 - kBox / 2;
  const int top = picture_.top + (picture_.bottom - picture_.top) / 2 - kBox / 2;
  rect = LRectangleF(left, top, left + kBox, top + kBox);
  QMScaleRect(rect, sx, sy);
}

void QMEffectItemWidgetRotate::GetHandleRect(LRectangleF& rect, double sx, double sy, double angle) const {
  float x = kBox / 2, y = 0;
  LMathRotateVector(x, y, float(angle * 0.01745329251));
  LRectangleF scaled;
  GetEllipseRect(scaled, sx, sy);
  // The point is found on the unsqueezed circle of radius 75 and carried over as a fraction of the
  // box. At 90 degrees on the flat ellipse y is 75, the fraction is 1, and the handle's centre
  // lies on the ellipse's bottom edge, 24.75 pixels below the centre.
  const double px = scaled.left + (kBox / 2 + x) / kBox * (scaled.right - scaled.left);
  const double py = scaled.top + (kBox / 2 + y) / kBox * (scaled.bottom - scaled.top);
  rect = LRectangleF(px - 6.5, py - 6.5, px + 6.5, py + 6.5);
}

void QMEffectItemWidgetRotate::GetHandleRect(LRectangleF& rect, Handle handle) const {
  const double at = GetPosition();
  double angle = 0;
  switch (handle) {
    // These conversions are the inverse of those in EvMouseMove, and the two must change together.
    // With all values 0 the handles sit at the right of the narrow ellipse, the bottom of the flat
    // one and the right of the circle.
    case kVertical: angle = 360 - item_.x.GetValue(at); break;
    case kHorizontal: angle = item_.y.GetValue(at) + 90; break;
    default: angle = item_.z.GetValue(at); break;
  }
  GetHandleRect(rect, kShapes[handle].sx, kShapes[handle].sy, angle);
}

QMEffectItemWidgetRotate::Handle QMEffectItemWidgetRotate::HitTest(int x, int y) const {
  // Where handles overlap the first in enum order wins; kHandles stands for no hit.
  for (int h = kVertical; h < kHandles; ++h) {
    LRectangleF rect;
    GetHandleRect(rect, Handle(h));
    if (QMIsPointInRect(rect, x, y)) return Handle(h);
  }
  return kHandles;
}

QMEffectItemWidgetRotate::Handle QMEffectItemWidgetRotate::Dragged() const {
  for (int h = kVertical; h < kHandles; ++h)
    if (drag_[h]) return Handle(h);
  return kHandles;
}

void QMEffectItemWidgetRotate::ClearFlags() {
  for (int h = kVertical; h < kHandles; ++h) hover_[h] = drag_[h] = false;
}

void QMEffectItemWidgetRotate::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  TakeValues();
  for (int h = kVertical; h < kHandles; ++h) {
    const bool lit = hover_[h] || drag_[h];
    const LGuiColor& colour = lit ? kActive : kIdle;
    LRectangleF ellipse, handle;
    GetEllipseRect(ellipse, kShapes[h].sx, kShapes[h].sy);
    DrawDotEllipse(ctx, colour, Whole(ellipse.left), Whole(ellipse.top), Whole(ellipse.right), Whole(ellipse.bottom));
    GetHandleRect(handle, Handle(h));
    const int left = Whole(handle.left), top = Whole(handle.top);
    if (lit) LPaintSurface::FillRect(ctx, colour, left, top, 13, 13);
    DrawDotFrame(ctx, colour, left, top, left + 13, top + 13);
  }
}

bool QMEffectItemWidgetRotate::EvLButtonDown(int x, int y) {
  pressX_ = x, pressY_ = y;
  // Clearing first keeps at most one drag mark set, which Dragged relies on.
  ClearFlags();
  moved_ = false;
  // Before the first paint, or over a collapsed picture, the handles have no place.
  if (picture_.right <= picture_.left || picture_.bottom <= picture_.top) return false;
  const Handle hit = HitTest(x, y);
  if (hit != kHandles) drag_[hit] = true;
  Update();
  return hit != kHandles;
}

bool QMEffectItemWidgetRotate::EvMouseMove(int x, int y) {
  if (x == lastX_ && y == lastY_) return false;
  lastX_ = x, lastY_ = y;
  const Handle dragged = Dragged();
  if (dragged != kHandles) {
    moved_ = true;
    // The y difference is reversed so that up is positive and atan2 counts anticlockwise. The
    // centre is the control's, while the handles are placed about the picture's, so the angles fit
    // only while the picture is centred in the control.
    double dx = x - GetWidthPixels() / 2, dy = GetHeightPixels() / 2 - y;
    // Undo the ellipse's squeeze, so the handle follows the pointer's direction.
    if (dragged == kVertical) dx *= 3.0303030303030303;
    // The factor is 1 / kSqueeze and has to change with it.
    if (dragged == kHorizontal) dy *= 3.0303030303030303;
    // At the very centre there is no direction: the angle stays.
    if (dx != 0 || dy != 0) {
      double g = std::atan2(dy, dx) * 57.2957795131;
      if (g < 0) g += 360;
      double angle = g;
      if (dragged == kHorizontal) {
        // A pointer straight below the centre has g = 270 and gives 0, where the handle rests at
        // value 0. Straight left, g = 180 gives -90, wrapped to 270.
        angle = 360 - g - 90;
        if (angle < 0) angle += 360;
      } else if (dragged == kRotation) {
        // Straight right yields 360 rather than 0; both put the handle at the same place.
        angle = 360 - g;
      }
      if (IsSnapping()) QMSnapAngle(angle, 45, 10);
      // The other two angles keep the values of the last paint, so a listener may read all three.
      angles_[dragged] = angle;
    }
    NotifyChanged();
  } else {
    const Handle over = HitTest(x, y);
    for (int h = kVertical; h < kHandles; ++h) hover_[h] = h == over;
  }
  // Comes after the notification because the tip text is read from the effect.
  UpdateTips(x, y);
  Update();
  return Dragged() != kHandles || HitTest(x, y) != kHandles;
}

void QMEffectItemWidgetRotate::UpdateTips(int x, int y) {
  const double at = GetPosition();
  char text[260] = "";
  if (hover_[kVertical] || drag_[kVertical])
    std::snprintf(text, sizeof text, "Vertical Rotation: %d%s", int(item_.x.GetValue(at)), "°");
  else if (hover_[kHorizontal] || drag_[kHorizontal])
    std::snprintf(text, sizeof text, "Horizontal Rotation: %d%s", int(item_.y.GetValue(at)), "°");
  else if (hover_[kRotation] || drag_[kRotation])
    std::snprintf(text, sizeof text, "Rotation: %d%s", int(item_.z.GetValue(at)), "°");
  if (text[0] != '\0') {
    TipShow(text, x + 20, y, nullptr);
  } else {
    HideTip();
  }
}

bool QMEffectItemWidgetRotate::EvLButtonUp(int x, int y) {
  // With the marks gone UpdateTips finds no text and hides the tip, and a listener told of the end
  // already sees IsDragging as false.
  ClearFlags();
  UpdateTips(x, y);
  if (moved_) NotifyFinished();
  Update();
  return std::exchange(moved_, false);
}

bool QMEffectItemWidgetRotate::EvDoubleClick(int, int) {
  ClearFlags();
  Update();
  return false;
}

void QMEffectItemWidgetRotate::EvMouseOut() {
  lastX_ = lastY_ = -1;
  HideTip();
}
