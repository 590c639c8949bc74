// QMEffectItemWidgetPosition: the picture's frame moved by "Position"'s offsets, drawn dotted
// over the effects dialog's preview. Dragging anywhere moves it; offsets within 1 % of the
// centre snap to 0 unless Shift is held. The panel writes the effect from each step.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_widget_base.h"

class QMEffectItemWidgetPosition : public QMEffectWidgetBase {
public:
  QMEffectItemWidgetPosition(QMWidgetNotifyee& listener, const LEffectPosition& item);

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvDoubleClick(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  // The picture moved by the effect's offsets at the widget's position.
  void GetPositionRect(LRectangle& rect) const;
  // The offsets of the drag under way, in percent.
  double GetHorizontal() const { return horizontal_; }
  double GetVertical() const { return vertical_; }
  bool IsDragging() const { return dragging_; }

private:
  const LEffectPosition& item_;
  LRectangle picture_;
  double horizontal_ = 0, vertical_ = 0;
  bool dragging_ = false, moved_ = false;
  int pressX_ = 0, pressY_ = 0;
  LRectangle pressFrame_;
  int lastX_ = -1, lastY_ = -1;
};
