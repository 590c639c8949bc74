#include "ui/effect_item_widget_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "llib/gui/gui_cursor.h"
#include "llib/gui/paint_antialias_scope.h"
#include "llib/gui/paint_surface.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/window.h"
#include "platform/ui/cursor.h"

namespace {

using Coordinate = LEffectMask::Coordinate;
using Key = LAnimationKey<double>;

constexpr double kBoxHalf = 4.5;
constexpr double kEdgeReach = 4.5;
constexpr int kSnap = 5;
constexpr int kBoundsGrowth = 9;
const LGuiColor kRed = LGuiColor::FromChannels(0xFF00, 0, 0);
const LGuiColor kOrange = LGuiColor::FromChannels(0xFF00, 0x7F00, 0);
const LGuiColor kGrey = LGuiColor::FromChannels(0x7F00, 0x7F00, 0x7F00);

Coordinate* At(LListCached<Coordinate>& list, int index) {
  int i = 0;
  for (Coordinate& c : list) {
    if (i++ == index) return &c;
  }
  return nullptr;
}

// The lists are appended to only, so an insertion or a removal rebuilds them from copies.
using Coordinates = std::vector<std::unique_ptr<Coordinate>>;

template <class Edit>
void Rebuild(LListCached<Coordinate>& list, Edit edit) {
  Coordinates items;
  for (const Coordinate& c : list) items.push_back(std::make_unique<Coordinate>(c));
  edit(items);
  list.Clear();
  for (std::unique_ptr<Coordinate>& c : items) list.AddBottom(c.release());
}

// A selection already wider than the picture (points of a damaged record) does not move.
int Bound(int v, int lo, int hi) { return lo > hi ? 0 : std::clamp(v, lo, hi); }

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
  const double t = length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0.0;
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

}  // namespace

QMEffectItemWidgetMask::QMEffectItemWidgetMask(QMWidgetNotifyee& notifyee, LWindow& panel, LEffectMask& mask)
    : QMEffectWidgetBase(notifyee), panel_(panel), mask_(mask) {}

void QMEffectItemWidgetMask::UpdatePointArray() {
  // Points pair the n-th x with the n-th y: an unpaired coordinate of a damaged record is
  // left out rather than read past the shorter list.
  const int n = int(mask_.GetPointCount());
  points_.assign(size_t(n), {});
  const double w = picture_.right - picture_.left, h = picture_.bottom - picture_.top;
  const double p = GetPosition();
  auto x = mask_.pointsX.begin();
  auto y = mask_.pointsY.begin();
  for (int i = 0; i < n; ++i, ++x, ++y) {
    points_[size_t(i)].x = float(picture_.left + w * Finite(x->GetValue(p)));
    points_[size_t(i)].y = float(picture_.top + h * Finite(y->GetValue(p)));
  }
  selected_.resize(size_t(n), false);
  selectedCount_ = int(std::count(selected_.begin(), selected_.end(), true));
  if (dragged_ >= n) dragged_ = -1;
  if (hovered_ >= n) hovered_ = -1;
}

int QMEffectItemWidgetMask::GetPointUnderMouse(int x, int y) const {
  for (size_t i = 0; i < points_.size(); ++i) {
    const LPointTemplate<float>& p = points_[i];
    const double left = std::floor(p.x - kBoxHalf), top = std::floor(p.y - kBoxHalf);
    const double right = std::ceil(p.x + kBoxHalf), bottom = std::ceil(p.y + kBoxHalf);
    if (x >= left && x < right && y >= top && y < bottom) return int(i);
  }
  return -1;
}

bool QMEffectItemWidgetMask::GetPointsFromLine(int x, int y, int& i, int& j) const {
  i = j = -1;
  const int n = int(points_.size());
  if (n < 2) return false;
  for (int a = 0; a < n; ++a) {
    const int b = (a + 1) % n;
    const LPointTemplate<float>&p = points_[size_t(a)], &q = points_[size_t(b)];
    if (SegmentDistance(x, y, p.x, p.y, q.x, q.y) <= kEdgeReach) {
      i = a, j = b;
      return true;
    }
  }
  return false;
}

void QMEffectItemWidgetMask::GetPointValuesFromMouse(double x, double y, double& fx, double& fy) const {
  const double w = picture_.right - picture_.left, h = picture_.bottom - picture_.top;
  fx = w > 0 ? std::clamp(x - picture_.left, 0.0, w) / w : 0;
  fy = h > 0 ? std::clamp(y - picture_.top, 0.0, h) / h : 0;
}

void QMEffectItemWidgetMask::SnapPointMouseValues(int index, int& x, int& y) const {
  if (std::abs(x - picture_.left) <= kSnap)
    x = picture_.left;
  else if (std::abs(x - picture_.right) <= kSnap)
    x = picture_.right;
  if (std::abs(y - picture_.top) <= kSnap)
    y = picture_.top;
  else if (std::abs(y - picture_.bottom) <= kSnap)
    y = picture_.bottom;
  double dx = 0, dy = 0;
  bool anyX = false, anyY = false;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (int(i) == index) continue;
    const double ex = points_[i].x - x, ey = points_[i].y - y;
    if (!anyX || std::fabs(ex) < std::fabs(dx)) dx = ex, anyX = true;
    if (!anyY || std::fabs(ey) < std::fabs(dy)) dy = ey, anyY = true;
  }
  if (anyX && std::fabs(dx) <= kSnap) x = int(std::lround(x + dx));
  if (anyY && std::fabs(dy) <= kSnap) y = int(std::lround(y + dy));
}

LRectangle QMEffectItemWidgetMask::GetSelectedPointsBounds(const std::vector<LPointTemplate<float>>& points,
                                                           bool inflate) const {
  bool any = false;
  float left = 0, top = 0, right = 0, bottom = 0;
  for (size_t i = 0; i < points.size() && i < selected_.size(); ++i) {
    if (!selected_[i]) continue;
    const LPointTemplate<float>& p = points[i];
    if (!any) {
      left = right = p.x, top = bottom = p.y;
      any = true;
    }
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  if (!any) return {};
  const int grow = inflate ? kBoundsGrowth : 0;
  return LRectangle(int(std::floor(left)) - grow, int(std::floor(top)) - grow, int(std::ceil(right)) + grow,
                    int(std::ceil(bottom)) + grow);
}

LRectangle QMEffectItemWidgetMask::PointsToRect(const LPoint& a, const LPoint& b) {
  return LRectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void QMEffectItemWidgetMask::AddKeys() {
  const double at = KeyPosition();
  for (LListCached<Coordinate>* list : {&mask_.pointsX, &mask_.pointsY}) {
    for (Coordinate& c : *list) {
      if (c.GetKeyAtPosition(at) == nullptr) c.AddKey(at, c.GetValue(at));
    }
  }
}

void QMEffectItemWidgetMask::GetKeysForPointIndex(int i, Key*& x, Key*& y) {
  x = y = nullptr;
  Coordinate* cx = At(mask_.pointsX, i);
  Coordinate* cy = At(mask_.pointsY, i);
  if (cx == nullptr || cy == nullptr) return;
  const double at = KeyPosition();
  x = cx->GetKeyAtPosition(at);
  if (x == nullptr) x = cx->AddKey(at, cx->GetValue(at));
  y = cy->GetKeyAtPosition(at);
  if (y == nullptr) y = cy->AddKey(at, cy->GetValue(at));
}

void QMEffectItemWidgetMask::WritePoint(int index, double fx, double fy) {
  if (IsAnimated()) {
    Key *x = nullptr, *y = nullptr;
    GetKeysForPointIndex(index, x, y);
    if (x != nullptr) x->value = fx, y->value = fy;
    return;
  }
  Coordinate* cx = At(mask_.pointsX, index);
  Coordinate* cy = At(mask_.pointsY, index);
  if (cx == nullptr || cy == nullptr) return;
  cx->SetConstant(fx);
  cy->SetConstant(fy);
}

void QMEffectItemWidgetMask::ClearSelection() {
  std::fill(selected_.begin(), selected_.end(), false);
  selectedCount_ = 0;
}

void QMEffectItemWidgetMask::RemoveMarker() { marker_ = LPoint(-1, -1); }

bool QMEffectItemWidgetMask::EvLButtonDown(int x, int y) {
  if (!painted_) return false;
  handled_ = false;
  UpdatePointArray();
  double fx = 0, fy = 0;
  GetPointValuesFromMouse(x, y, fx, fy);
  if (const int point = GetPointUnderMouse(x, y); point >= 0) {
    handled_ = true;
    ClearSelection();
    dragged_ = point;
    WritePoint(point, fx, fy);
    NotifyChanged();
    Update();
    return true;
  }
  int i = -1, j = -1;
  if (GetPointsFromLine(x, y, i, j)) {
    ClearSelection();
    RemoveMarker();
    const bool animated = IsAnimated();
    if (animated) AddKeys();
    Coordinate* xi = At(mask_.pointsX, i);
    Coordinate* yi = At(mask_.pointsY, i);
    const Coordinate* xj = At(mask_.pointsX, j);
    const Coordinate* yj = At(mask_.pointsY, j);
    Coordinate nx(*xi), ny(*yi);
    if (animated) {
      // The new point lies halfway along its edge at every keyframe; at the key position it
      // lies under the pointer.
      for (Key& k : nx.GetKeys()) k.value = (xi->GetValue(k.position) + xj->GetValue(k.position)) / 2;
      for (Key& k : ny.GetKeys()) k.value = (yi->GetValue(k.position) + yj->GetValue(k.position)) / 2;
      nx.AddKeyUnique(KeyPosition(), fx);
      ny.AddKeyUnique(KeyPosition(), fy);
    } else {
      nx.SetConstant(fx);
      ny.SetConstant(fy);
    }
    const auto insert = [i](const Coordinate& made) {
      return [i, &made](Coordinates& items) {
        items.insert(items.begin() + i + 1, std::make_unique<Coordinate>(made));
      };
    };
    Rebuild(mask_.pointsX, insert(nx));
    Rebuild(mask_.pointsY, insert(ny));
    UpdatePointArray();
    selected_.insert(selected_.begin() + i + 1, false);
    selected_.resize(points_.size(), false);
    dragged_ = i + 1;
    handled_ = true;
    NotifyChanged();
    Update();
    return true;
  }
  const LRectangle bounds = GetSelectedPointsBounds(points_, true);
  if (selectedCount_ > 0 && x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom) {
    groupMove_ = true;
    groupStart_ = LPoint(x, y);
    groupCopy_ = points_;
    return true;
  }
  if (!IsLocking()) ClearSelection();
  selecting_ = true;
  bandStart_ = bandEnd_ = LPoint(x, y);
  return false;
}

bool QMEffectItemWidgetMask::EvMouseMove(int x, int y) {
  if (!painted_) return false;
  if (x == lastX_ && y == lastY_) return false;
  lastX_ = x, lastY_ = y;
  if (selecting_) {
    handled_ = true;
    bandEnd_ = LPoint(x, y);
    Update();
    return true;
  }
  if (groupMove_) {
    handled_ = true;
    const LRectangle bounds = GetSelectedPointsBounds(groupCopy_, false);
    const int dx = Bound(x - groupStart_.x, picture_.left - bounds.left, picture_.right - bounds.right);
    const int dy = Bound(y - groupStart_.y, picture_.top - bounds.top, picture_.bottom - bounds.bottom);
    if (IsAnimated()) AddKeys();
    for (size_t i = 0; i < groupCopy_.size() && i < selected_.size(); ++i) {
      if (!selected_[i]) continue;
      double fx = 0, fy = 0;
      GetPointValuesFromMouse(groupCopy_[i].x + dx, groupCopy_[i].y + dy, fx, fy);
      WritePoint(int(i), fx, fy);
    }
    UpdatePointArray();
    NotifyChanged();
    Update();
    LGuiCursor::SetCursor(platform::ui::kThemePointingHandCursor);
    return true;
  }
  UpdatePointArray();
  if (dragged_ < 0) {
    const int under = GetPointUnderMouse(x, y);
    if (under < 0 && hovered_ < 0) {
      int i = -1, j = -1;
      if (GetPointsFromLine(x, y, i, j)) {
        marker_ = LPoint(x, y);
        Update();
        return true;
      }
      if (marker_.x >= 0) {
        RemoveMarker();
        Update();
      }
      const LRectangle bounds = GetSelectedPointsBounds(points_, true);
      if (selectedCount_ > 0 && x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom) {
        LGuiCursor::SetCursor(platform::ui::kThemePointingHandCursor);
        return true;
      }
      LGuiCursor::SetCursor(platform::ui::kThemeArrowCursor);
      return false;
    }
    hovered_ = under;
    RemoveMarker();
    Update();
    LGuiCursor::SetCursor(platform::ui::kThemeArrowCursor);
    return true;
  }
  handled_ = true;
  if (IsSnapping()) SnapPointMouseValues(dragged_, x, y);
  double fx = 0, fy = 0;
  GetPointValuesFromMouse(x, y, fx, fy);
  if (IsAnimated()) AddKeys();
  WritePoint(dragged_, fx, fy);
  UpdatePointArray();
  NotifyChanged();
  Update();
  return true;
}

bool QMEffectItemWidgetMask::EvLButtonUp(int x, int y) {
  if (!painted_) return false;
  if (selecting_) {
    const LRectangle band = PointsToRect(bandStart_, LPoint(x, y));
    for (size_t i = 0; i < points_.size(); ++i) {
      const LPointTemplate<float>& p = points_[i];
      const double left = std::floor(p.x - kBoxHalf), top = std::floor(p.y - kBoxHalf);
      const double right = std::ceil(p.x + kBoxHalf), bottom = std::ceil(p.y + kBoxHalf);
      // Edges touching count, so that a band of no width still takes the points it crosses.
      if (left <= band.right && band.left <= right && top <= band.bottom && band.top <= bottom) selected_[i] = true;
    }
    // Counted from the flags: a point the band takes again stays one point.
    selectedCount_ = int(std::count(selected_.begin(), selected_.end(), true));
    handled_ = true;
    selecting_ = false;
    bandStart_ = bandEnd_ = LPoint(-1, -1);
  }
  if (groupMove_ || dragged_ >= 0) NotifyFinished();
  groupMove_ = false;
  groupStart_ = LPoint(-1, -1);
  dragged_ = -1;
  Update();
  return handled_;
}

bool QMEffectItemWidgetMask::EvRButtonUp(int x, int y) {
  if (!painted_) return false;
  UpdatePointArray();
  const int point = GetPointUnderMouse(x, y);
  if (mask_.GetPointCount() > 3 && point >= 0) {
    const auto erase = [point](Coordinates& items) {
      if (size_t(point) < items.size()) items.erase(items.begin() + point);
    };
    Rebuild(mask_.pointsX, erase);
    Rebuild(mask_.pointsY, erase);
    selected_.erase(selected_.begin() + point);
    hovered_ = -1;
    UpdatePointArray();
    NotifyFinished();
    Update();
    return true;
  }
  ShowResetMenu();
  return true;
}

void QMEffectItemWidgetMask::ShowResetMenu() {
  LPopupMenu menu;
  menu.AppendMenuItem(kCmResetMask, "Reset Mask");
  panel_.DisplayPopupMenu(menu);
}

void QMEffectItemWidgetMask::EvMouseOut() {
  hovered_ = -1;
  Update();
  HideTip();
}

void QMEffectItemWidgetMask::EvPaint(LPaintContext& ctx, LRectangle& picture) {
  picture_ = picture;
  UpdatePointArray();
  painted_ = true;
  const size_t n = points_.size();
  path_.Reset();
  if (n > 0) {
    path_.AddLines(points_.data(), n);
    path_.CloseFigure();
  }
  LPaintAntialiasScope aliased(ctx, false);
  if (n > 0) DrawDotPath(ctx, kRed, path_);
  // The frames of one colour go in one path: a polygon of many points costs two strokes
  // per colour, not two per point.
  LGraphicsPath frames[3];
  const LGuiColor* colours[3] = {&kGrey, &kOrange, &kRed};
  for (size_t i = 0; i < n; ++i) {
    const int left = int(points_[i].x - 5), top = int(points_[i].y - 5);
    const int right = int(points_[i].x + 5), bottom = int(points_[i].y + 5);
    const bool chosen = selected_[i] || int(i) == dragged_;
    const bool hovered = !chosen && int(i) == hovered_;
    if (chosen || hovered)
      LPaintSurface::FillRect(ctx, chosen ? kRed : kOrange, left, top, right - left, bottom - top);
    LGraphicsPath& frame = frames[chosen ? 2 : hovered ? 1 : 0];
    frame.BeginFigure(float(left), float(top));
    frame.LineTo(float(right), float(top));
    frame.LineTo(float(right), float(bottom));
    frame.LineTo(float(left), float(bottom));
    frame.CloseFigure();
  }
  for (int c = 0; c < 3; ++c) {
    if (!frames[c].GetSegments().IsEmpty()) DrawDotPath(ctx, *colours[c], frames[c]);
  }
  if (marker_.x >= 0) {
    LPaintSurface::FillRect(ctx, kRed, marker_.x - 3, marker_.y - 3, 6, 6);
    DrawDotFrame(ctx, kRed, marker_.x - 3, marker_.y - 3, marker_.x + 3, marker_.y + 3);
  }
  if (groupMove_) return;
  if (selecting_) {
    const LRectangle band = PointsToRect(bandStart_, bandEnd_);
    DrawDotFrame(ctx, kGrey, band.left, band.top, band.right, band.bottom);
  } else if (selectedCount_ >= 2) {
    const LRectangle bounds = GetSelectedPointsBounds(points_, true);
    DrawDotFrame(ctx, kGrey, bounds.left, bounds.top, bounds.right, bounds.bottom);
  }
}
