// QMEffectItemWidgetMask: the polygon of "Mask" edited on the effects dialog's preview. A
// point is dragged (snapping to the picture's edges and to the other points' x and y unless
// Shift is held), a press on an edge inserts a point there and drags it, a right click
// removes a point (never below three) or offers "Reset Mask", and a rubber band (added to
// with Control) selects points that then move together, kept inside the picture. While the
// polygon has keyframes every change goes into keyframes at the key position: the lane key
// at the cursor when the panel set one, else the widget's position.
#pragma once

#include <vector>

#include "llib/effects/mask_effect_record.h"
#include "llib/gen/point.h"
#include "llib/gen/rectangle.h"
#include "llib/gui/graphics_path.h"
#include "ui/effect_widget_base.h"

class LWindow;

class QMEffectItemWidgetMask : public QMEffectWidgetBase {
public:
  static constexpr int kCmResetMask = 5000;

  // panel: the window its pop-up menu is shown on, which receives the menu's command.
  QMEffectItemWidgetMask(QMWidgetNotifyee& notifyee, LWindow& panel, LEffectMask& mask);

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  bool EvRButtonUp(int x, int y) override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  // The points in control pixels at the widget's position; a coordinate that is not a
  // number is placed at 0.
  void UpdatePointArray();
  // The first point whose 9-pixel box holds (x, y); -1 for none.
  int GetPointUnderMouse(int x, int y) const;
  // The first edge (i to i + 1, the last to 0) within 4.5 pixels of (x, y); false without.
  bool GetPointsFromLine(int x, int y, int& i, int& j) const;
  // Fractions of the picture, 0 to 1 (its right and bottom edges give 1).
  void GetPointValuesFromMouse(double x, double y, double& fx, double& fy) const;
  void SnapPointMouseValues(int index, int& x, int& y) const;
  // The selected points' bounds, grown by 9 pixels on each side with inflate; empty (all
  // zero) without a selected point.
  LRectangle GetSelectedPointsBounds(const std::vector<LPointTemplate<float>>& points, bool inflate) const;
  static LRectangle PointsToRect(const LPoint& a, const LPoint& b);
  // Every coordinate gets a keyframe at the key position (its value there) where it has none.
  void AddKeys();
  // Point i's keyframes at the key position, added with their values there when missing;
  // null for an index the lists do not both have.
  void GetKeysForPointIndex(int i, LAnimationKey<double>*& x, LAnimationKey<double>*& y);

  // -1: the widget's position.
  void SetKeyPosition(double position) { keyPosition_ = position; }
  double GetKeyPosition() const { return keyPosition_; }
  double KeyPosition() const { return keyPosition_ >= 0 ? keyPosition_ : GetPosition(); }

  int GetPointCount() const { return int(points_.size()); }
  const LPointTemplate<float>& GetPoint(int i) const { return points_[size_t(i)]; }
  int GetSelectedCount() const { return selectedCount_; }
  bool IsSelected(int i) const { return i >= 0 && size_t(i) < selected_.size() && selected_[size_t(i)]; }
  int GetDraggedPoint() const { return dragged_; }
  int GetHoveredPoint() const { return hovered_; }
  bool IsGroupMove() const { return groupMove_; }
  LPoint GetInsertionMarker() const { return marker_; }

protected:
  // The menu with "Reset Mask" on the panel window.
  virtual void ShowResetMenu();

private:
  bool IsAnimated() const { return mask_.IsAnimated(); }
  bool HasPicture() const { return picture_.right > picture_.left && picture_.bottom > picture_.top; }
  // The point's coordinates become (fx, fy): into keyframes at the key position when the
  // polygon is animated, else into the constants.
  void WritePoint(int index, double fx, double fy);
  void ClearSelection();
  void RemoveMarker();

  LWindow& panel_;
  LEffectMask& mask_;
  LRectangle picture_;
  int lastX_ = -1, lastY_ = -1;
  std::vector<LPointTemplate<float>> points_;
  LGraphicsPath path_;
  bool painted_ = false;
  int hovered_ = -1;
  bool selecting_ = false;
  LPoint bandStart_{-1, -1}, bandEnd_{-1, -1};
  int selectedCount_ = 0;
  std::vector<bool> selected_;
  int dragged_ = -1;
  bool groupMove_ = false;
  LPoint groupStart_{-1, -1};
  std::vector<LPointTemplate<float>> groupCopy_;
  LPoint marker_{-1, -1};
  double keyPosition_ = -1;
  bool handled_ = false;
};
