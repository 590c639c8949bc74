// QMEffectItemWidgetRotate: "Rotate"'s three angles over the effects dialog's preview as
// three dotted ellipses about the picture's centre, each with a square handle dragged along
// it: a narrow one for the turn about the vertical axis, a flat one for the horizontal axis
// and a circle for the turn in the picture's plane. Angles snap to 45° within 10° unless
// Shift is held. The panel writes the effect from each step.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "llib/gen/rectangle.h"
#include "ui/effect_widget_base.h"

class QMEffectItemWidgetRotate : public QMEffectWidgetBase {
public:
  enum Handle { kVertical, kHorizontal, kRotation, kHandles };
  static constexpr int kBox = 150;
  static constexpr double kSqueeze = 0.33;

  QMEffectItemWidgetRotate(QMWidgetNotifyee& listener, const LEffectRotate& item);

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvDoubleClick(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  // The 150-pixel box centred on the picture, scaled about its centre.
  void GetEllipseRect(LRectangleF& rect, double sx, double sy) const;
  // The 13-pixel square at the angle (degrees, clockwise from 3 o'clock) on that ellipse.
  void GetHandleRect(LRectangleF& rect, double sx, double sy, double angle) const;
  // The handle of one angle where the effect's values put it.
  void GetHandleRect(LRectangleF& rect, Handle handle) const;
  void UpdateTips(int x, int y);

  // The angles of the last paint or of the drag under way.
  double GetVertical() const { return angles_[kVertical]; }
  double GetHorizontal() const { return angles_[kHorizontal]; }
  double GetRotation() const { return angles_[kRotation]; }
  bool IsDragging() const { return Dragged() != kHandles; }

private:
  Handle Dragged() const;
  Handle HitTest(int x, int y) const;
  void ClearFlags();
  void TakeValues();

  const LEffectRotate& item_;
  LRectangle picture_;
  int pressX_ = 0, pressY_ = 0;
  int lastX_ = -1, lastY_ = -1;
  bool hover_[kHandles] = {};
  bool drag_[kHandles] = {};
  bool moved_ = false;
  double angles_[kHandles] = {};
};
