// QMEffectItemWidgetScale: "Scale"'s two factors over the effects dialog's preview as two
// square handles on dotted lines from the picture's centre: the width handle moves right,
// the height handle down, each over its factor's range. A factor within 5 % of 100 % snaps
// to it unless Shift is held; Control makes both factors the dragged one. The panel writes
// the effect from each step.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_widget_base.h"

class QMEffectItemWidgetScale : public QMEffectWidgetBase {
public:
  static constexpr int kHandle = 13;

  QMEffectItemWidgetScale(QMWidgetNotifyee& listener, const LEffectScale& item);

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvDoubleClick(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  // Where each handle's left (top) edge travels: start and end.
  void GetXHandleRange(int& start, int& end) const;
  void GetYHandleRange(int& start, int& end) const;
  void GetXHandleRect(LRectangle& rect) const;
  void GetYHandleRect(LRectangle& rect) const;
  void UpdateTips(int x, int y);

  // The factors of the drag under way.
  double GetWidth() const { return width_; }
  double GetHeight() const { return height_; }
  bool IsDragging() const { return dragX_ || dragY_; }

private:
  void ClearFlags() { overX_ = overY_ = dragX_ = dragY_ = false; }
  // The factor at the pointer along one handle's range, from the press.
  double Follow(int pressEdge, int moved, int start, int end, const LEffectItemT<double>& item) const;

  const LEffectScale& item_;
  LRectangle picture_;
  bool overX_ = false, overY_ = false, dragX_ = false, dragY_ = false, moved_ = false;
  double width_, height_;
  int pressX_ = 0, pressY_ = 0;
  LRectangle pressHandle_;
  int lastX_ = -1, lastY_ = -1;
};
