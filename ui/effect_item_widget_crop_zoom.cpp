/*
 * Lets the user drag the rectangle that a crop or zoom keeps. A paint stores the picture rectangle
 * and its ratio, on which the conversions between pixels and fractions depend. A press refreshes
 * the handles and fixes a move type, each move applies that type to the selection and notifies,
 * and the release puts the corners in order and reports the end. Handles are indexed by their
 * place on the screen, while move types name the selection's own coordinates, so a flipped
 * rectangle needs a translation between the two.
 */
#include "ui/effect_item_widget_crop_zoom.h"

#include <algorithm>
#include <cmath>

#include "llib/gui/gui_brush.h"
#include "llib/gui/gui_cursor.h"
#include "llib/gui/paint_antialias_scope.h"
#include "llib/gui/paint_surface.h"
#include "platform/ui/cursor.h"

namespace {

constexpr int kHalf = 6;  // handles are 13 x 13
const LGuiColor kOutline = LGuiColor::FromChannels(0x4000, 0x4000, 0x4000);
const LGuiColor kLockedOutline = LGuiColor::FromChannels(0x4B00, 0x4B00, 0x4B00);
const LGuiColor kAmber = LGuiColor::FromChannels(0xFF00, 0xD200, 0x0000);
const QMPointRect kWhole(0, 0, 1, 1);

// Cuts each coordinate on its own, so the size may change, but a flipped selection stays flipped.
void Clamp01(QMPointRect& r) {
  r.x1 = std::clamp(r.x1, 0.0, 1.0);
  r.y1 = std::clamp(r.y1, 0.0, 1.0);
  r.x2 = std::clamp(r.x2, 0.0, 1.0);
  r.y2 = std::clamp(r.y2, 0.0, 1.0);
}

// a and b keep their centre and order and get the extent.
void Resize(double& a, double& b, double extent) {
  const double centre = (a + b) / 2;
  // A negative half keeps a flipped pair flipped: a = 0.8, b = 0.2 and extent 0.4 give a = 0.7, b
  // = 0.3.
  const double half = (b >= a ? extent : -extent) / 2;
  a = centre - half;
  b = centre + half;
}

// The far sides are exclusive, hence the + 1: cx = 177 covers 171 up to but not including 184.
QMPointRect Square(int cx, int cy) { return QMPointRect(cx - kHalf, cy - kHalf, cx + kHalf + 1, cy + kHalf + 1); }

}  // namespace

void QMEffectItemWidgetCropZoom::SetSelection(const QMPointRect& selection) {
  // Infinite corners are replaced as well, since they would spoil the later conversions to int.
  const bool finite = std::isfinite(selection.x1) && std::isfinite(selection.y1) && std::isfinite(selection.x2) &&
                      std::isfinite(selection.y2);
  selection_ = finite ? selection : kWhole;
}

void QMEffectItemWidgetCropZoom::Lock(double ratio) {
  // Written as a negated test so that NaN also ends in Unlock(). The selection itself is not
  // touched here: UpdateSelection() or the next edge drag fits it to the new ratio.
  if (!(std::isfinite(ratio) && ratio > 0)) return Unlock();
  aspectLocked_ = true;
  forcedRatio_ = ratio;
}

void QMEffectItemWidgetCropZoom::Unlock() {
  aspectLocked_ = false;
  forcedRatio_ = pictureRatio_;
}

// Fractions of width and height are worth different numbers of pixels, so the picture's own ratio
// is divided out: 16:9 over a 4:3 picture gives 4 / 3. While unlocked the result is 1, because
// forcedRatio_ then follows the picture.
double QMEffectItemWidgetCropZoom::Ratio() const { return forcedRatio_ / pictureRatio_; }

QMPointRect QMEffectItemWidgetCropZoom::GetSelectedPixelRect() const {
  const double w = picture_.right - picture_.left, h = picture_.bottom - picture_.top;
  return QMPointRect(picture_.left + selection_.x1 * w, picture_.top + selection_.y1 * h,
                     picture_.left + selection_.x2 * w, picture_.top + selection_.y2 * h);
}

void QMEffectItemWidgetCropZoom::RefreshCornersRect() {
  const QMPointRect r = GetSelectedPixelRect();
  // Ordering the corners here ties each handle to a place on the screen, however the selection is
  // flipped.
  const int minX = int(std::min(r.x1, r.x2)), maxX = int(std::max(r.x1, r.x2));
  const int minY = int(std::min(r.y1, r.y2)), maxY = int(std::max(r.y1, r.y2));
  const int midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
  // Centres lie one pixel inside the selection: with 0.2 to 0.8 of a 480 x 360 picture at x 80,
  // the left edge is 176 and the top 72, so this centre is (177, 73).
  handles_[kHandleTopLeft] = Square(minX + 1, minY + 1);
  handles_[kHandleTopRight] = Square(maxX - 1, minY + 1);
  handles_[kHandleBottomRight] = Square(maxX - 1, maxY - 1);
  handles_[kHandleBottomLeft] = Square(minX + 1, maxY - 1);
  handles_[kHandleLeft] = Square(minX + 1, midY);
  handles_[kHandleRight] = Square(maxX - 1, midY);
  handles_[kHandleTop] = Square(midX, minY + 1);
  handles_[kHandleBottom] = Square(midX, maxY - 1);
  const QMPointRect outer(picture_.left, picture_.top, picture_.right, picture_.bottom);
  // With the whole picture selected, the top left square would otherwise start at 75, left of a
  // picture that begins at 80.
  for (QMPointRect& handle : handles_) handle.ForceIntoRect(outer);
}

int QMEffectItemWidgetCropZoom::UpdateMoveType(int x, int y) const {
  const LPoint p(x, y);
  const bool xflip = selection_.x1 > selection_.x2, yflip = selection_.y1 > selection_.y2;
  const int flips = (xflip ? 1 : 0) + (yflip ? 2 : 0);
  if (!aspectLocked_) {
    // Rows follow the corner handles' order; columns are unflipped, x flipped, y flipped and both.
    // The screen's top left handle of an x-flipped selection is row 0, column 1: kTopRight, which
    // moves x2 and y1.
    static constexpr int kCorners[4][4] = {{kTopLeft, kTopRight, kBottomLeft, kBottomRight},
                                           {kTopRight, kTopLeft, kBottomRight, kBottomLeft},
                                           {kBottomRight, kBottomLeft, kTopRight, kTopLeft},
                                           {kBottomLeft, kBottomRight, kTopLeft, kTopRight}};
    for (int h = 0; h < 4; ++h) {
      if (handles_[h].Collision(p)) return kCorners[h][flips];
    }
  }
  // Small selections have overlapping handles, so the order decides: corners win over edges, and
  // edges over the inside. While locked, a press on a corner falls through to these tests.
  if (handles_[kHandleLeft].Collision(p)) return xflip ? kRight : kLeft;
  if (handles_[kHandleTop].Collision(p)) return yflip ? kBottom : kTop;
  if (handles_[kHandleRight].Collision(p)) return xflip ? kLeft : kRight;
  if (handles_[kHandleBottom].Collision(p)) return yflip ? kTop : kBottom;
  return GetSelectedPixelRect().Collision(p) ? kInside : kNone;
}

bool QMEffectItemWidgetCropZoom::EvLButtonDown(int x, int y) {
  // Before the first paint there is no picture to measure a drag by.
  if (!HasPicture()) return false;
  moved_ = false;
  buttonDown_ = true;
  lastX_ = x, lastY_ = y;
  // The selection may have changed since the last paint, and the hit test reads the stored
  // handles.
  RefreshCornersRect();
  moveType_ = UpdateMoveType(x, y);
  return moveType_ != kNone;
}

bool QMEffectItemWidgetCropZoom::EvMouseMove(int x, int y) {
  // The pointer may leave the control during a drag; its position is held at the control's border.
  x = std::clamp(x, 0, std::max(0, GetWidthPixels()));
  y = std::clamp(y, 0, std::max(0, GetHeightPixels()));
  if (buttonDown_ && moveType_ != kNone && HasPicture()) {
    moved_ = true;
    MoveSelectRect(x, y);
    return true;
  }
  RefreshCornersRect();
  UpdateCursor(x, y);
  return false;
}

void QMEffectItemWidgetCropZoom::UpdateCursor(int x, int y) {
  const LPoint p(x, y);
  if (handles_[kHandleLeft].Collision(p) || handles_[kHandleRight].Collision(p))
    LGuiCursor::SetCursor(platform::ui::kThemeResizeLeftRightCursor);
  else if (handles_[kHandleTop].Collision(p) || handles_[kHandleBottom].Collision(p))
    LGuiCursor::SetCursor(platform::ui::kThemeResizeUpDownCursor);
  else if (GetSelectedPixelRect().Collision(p))
    LGuiCursor::SetCursor(platform::ui::kThemePointingHandCursor);
  if (aspectLocked_) return;
  // A later SetCursor() replaces an earlier one, so testing the corners last gives them the same
  // priority as in UpdateMoveType(). When nothing is hit, the cursor is left as it was.
  for (int h = 0; h < 4; ++h) {
    if (handles_[h].Collision(p)) LGuiCursor::SetCursor(platform::ui::kThemeCrossCursor);
  }
}

bool QMEffectItemWidgetCropZoom::EvLButtonUp(int, int) {
  buttonDown_ = false;
  moveType_ = kNone;
  if (!moved_) return false;
  moved_ = false;
  QMPointRect& s = selection_;
  // The corners are swapped here and not during the drag, where a swap would put the other side
  // under the pointer. It comes before NotifyFinished(), so that the listener reads ordered
  // corners.
  if (s.x1 > s.x2) std::swap(s.x1, s.x2);
  if (s.y1 > s.y2) std::swap(s.y1, s.y2);
  NotifyFinished();
  return true;
}

bool QMEffectItemWidgetCropZoom::EvDoubleClick(int, int) {
  const double r = aspectLocked_ ? Ratio() : 1.0;
  // Full height, centred, and not forced into the picture: at r = 4 / 3 the selection runs from
  // about -0.17 to 1.17.
  selection_ = QMPointRect(0.5 - r / 2, 0, 0.5 + r / 2, 1);
  NotifyChanged();
  Update();
  return true;
}

void QMEffectItemWidgetCropZoom::MoveSelectRect(int x, int y) {
  const double w = picture_.right - picture_.left, h = picture_.bottom - picture_.top;
  if (moveType_ == kInside) {
    LGuiCursor::SetCursor(platform::ui::kThemePointingHandCursor);
    // The inside moves by the step since the last event, whereas the edges and corners below jump
    // to the pointer itself. The divisions rely on the caller having checked HasPicture().
    selection_.Offset((x - lastX_) / w, (y - lastY_) / h).ForceIntoRect(kWhole);
  } else {
    const double fx = (x - picture_.left) / w, fy = (y - picture_.top) / h;
    QMPointRect& s = selection_;
    if (aspectLocked_) {
      switch (moveType_) {
        case kTop: MoveTopRestrained(fy); break;
        case kLeft: MoveLeftRestrained(fx); break;
        case kRight: MoveRightRestrained(fx); break;
        case kBottom: MoveBottomRestrained(fy); break;
        // A corner drag cannot start while locked, but the lock may arrive in the middle of one;
        // the selection then stays as it is.
        default: return;
      }
      // The restrained move reported the change.
      lastX_ = x, lastY_ = y;
      Update();
      return;
    }
    switch (moveType_) {
      case kTopLeft: s.x1 = fx, s.y1 = fy; break;
      case kTop: s.y1 = fy; break;
      case kTopRight: s.x2 = fx, s.y1 = fy; break;
      case kLeft: s.x1 = fx; break;
      case kRight: s.x2 = fx; break;
      case kBottomLeft: s.x1 = fx, s.y2 = fy; break;
      case kBottom: s.y2 = fy; break;
      case kBottomRight: s.x2 = fx, s.y2 = fy; break;
      default: break;
    }
    // The control can be larger than the picture: x = 600 over a 480 wide picture at 80 gives
    // 1.083, which is cut to 1.
    Clamp01(s);
  }
  NotifyChanged();
  lastX_ = x, lastY_ = y;
  Update();
}

void QMEffectItemWidgetCropZoom::FinishRestrained() {
  selection_.ForceIntoRect(kWhole);
  NotifyChanged();
}

void QMEffectItemWidgetCropZoom::MoveTopRestrained(double v) {
  selection_.y1 = v;
  // The new height sets the width: moving the top of a 0.25 to 0.75 square to 0.15 makes the
  // height 0.6, and at Ratio() 1 the width becomes 0.2 to 0.8.
  Resize(selection_.x1, selection_.x2, Ratio() * std::fabs(selection_.y2 - v));
  FinishRestrained();
}

void QMEffectItemWidgetCropZoom::MoveBottomRestrained(double v) {
  selection_.y2 = v;
  Resize(selection_.x1, selection_.x2, Ratio() * std::fabs(v - selection_.y1));
  FinishRestrained();
}

void QMEffectItemWidgetCropZoom::MoveLeftRestrained(double v) {
  QMPointRect& s = selection_;
  s.x1 = v;
  Resize(s.y1, s.y2, std::fabs(s.x2 - v) / Ratio());
  s.ForceIntoRect(kWhole);
  // A height cut by the picture's edge shortens the width to match.
  const double width = Ratio() * std::fabs(s.y2 - s.y1);
  // The right side stays in place. With x2 = 0.75, v = 0 and Ratio() 0.5 the height would be 1.5;
  // cut to 1 it allows a width of 0.5, so x1 ends at 0.25.
  if (std::fabs(s.x2 - s.x1) > width) s.x1 = s.x2 < s.x1 ? s.x2 + width : s.x2 - width;
  NotifyChanged();
}

void QMEffectItemWidgetCropZoom::MoveRightRestrained(double v) {
  QMPointRect& s = selection_;
  s.x2 = v;
  // With x1 = 0.25, v = 0.85 and Ratio() 4 / 3, the width of 0.6 asks for a height of 0.45 about
  // the old centre.
  Resize(s.y1, s.y2, std::fabs(v - s.x1) / Ratio());
  s.ForceIntoRect(kWhole);
  const double width = Ratio() * std::fabs(s.y2 - s.y1);
  if (std::fabs(s.x2 - s.x1) > width) s.x2 = s.x2 < s.x1 ? s.x1 - width : s.x1 + width;
  NotifyChanged();
}

void QMEffectItemWidgetCropZoom::UpdateSelection() {
  if (!aspectLocked_) return;
  QMPointRect& s = selection_;
  const double width = Ratio() * std::fabs(s.y2 - s.y1);
  // The side further left stays and the other one moves, so a flip survives: x1 = 0.2 with height
  // 0.6 at Ratio() 4 / 3 puts x2 at 1.0.
  if (s.x1 < s.x2)
    s.x2 = s.x1 + width;
  else
    s.x1 = s.x2 + width;
  Clamp01(s);
  s.ForceIntoRect(kWhole);
  NotifyChanged();
  Update();
}

void QMEffectItemWidgetCropZoom::DrawHandle(LPaintContext& ctx, const QMPointRect& handle, bool filled) const {
  const int left = int(handle.x1), top = int(handle.y1), right = int(handle.x2), bottom = int(handle.y2);
  if (filled) LPaintSurface::FillRect(ctx, kAmber, left, top, right - left, bottom - top);
  // The frame takes its last pixel, not an exclusive end, hence the - 1. An unfilled handle marks
  // a corner that cannot be dragged while locked.
  DrawDotFrame(ctx, filled ? kOutline : kLockedOutline, left, top, right - 1, bottom - 1);
}

void QMEffectItemWidgetCropZoom::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  // Also keeps the division below from meeting a zero height.
  if (!HasPicture()) return;
  pictureRatio_ = double(picture.right - picture.left) / (picture.bottom - picture.top);
  if (!aspectLocked_) forcedRatio_ = pictureRatio_;
  LPaintAntialiasScope aliased(ctx, false);
  // A selection wider than the picture (a double click at a wide forced ratio) is drawn
  // cut at the picture's edges.
  const QMPointRect r = GetSelectedPixelRect();
  auto cut = [](double v, int lo, int hi) { return std::clamp(int(v), lo, hi); };
  const int minX = cut(std::min(r.x1, r.x2), picture.left, picture.right);
  const int maxX = cut(std::max(r.x1, r.x2), picture.left, picture.right);
  const int minY = cut(std::min(r.y1, r.y2), picture.top, picture.bottom);
  const int maxY = cut(std::max(r.y1, r.y2), picture.top, picture.bottom);
  const int width = GetWidthPixels() > 0 ? GetWidthPixels() : picture.right;
  const int height = GetHeightPixels() > 0 ? GetHeightPixels() : picture.bottom;
  const LGuiSolidBrush shade(LGuiColorAlpha(LGuiColorRef(0, 0, 0), 127));
  // The four shaded parts must not overlap, or the translucent black would darken twice. The left
  // and right ones take the control's full height, the upper and lower ones just the columns
  // between. They are measured by the control, so the area around the picture darkens too.
  if (minX != 0) LPaintSurface::FillRect(ctx, shade, 0, 0, minX, height);
  if (minY != 0) LPaintSurface::FillRect(ctx, shade, minX, 0, maxX - minX, minY);
  if (maxX != width) LPaintSurface::FillRect(ctx, shade, maxX, 0, width - maxX, height);
  if (maxY != height) LPaintSurface::FillRect(ctx, shade, minX, maxY, maxX - minX, height - maxY);
  DrawDotFrame(ctx, kOutline, minX, minY, maxX - 1, maxY - 1);
  RefreshCornersRect();
  // Handles come after the shading, which would otherwise dim them, and corners after edges, so
  // that the one on top is the one a press takes.
  for (int h = kHandleLeft; h < kHandleCount; ++h) DrawHandle(ctx, handles_[h], true);
  for (int h = kHandleTopLeft; h <= kHandleBottomLeft; ++h) DrawHandle(ctx, handles_[h], !aspectLocked_);
}
