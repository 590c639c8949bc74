// QMEffectItemWidgetBorder: the inner edge of "Border" over the effects dialog's preview, as
// four dotted lines; dragging an edge sets the width. The pointer is mirrored about the
// control's centre, so either half of the picture drags the same way.
#pragma once

#include "llib/effects/stylise_effect_records.h"
#include "ui/effect_widget_base.h"

class QMEffectItemWidgetBorder : public QMEffectWidgetBase {
public:
  // How near an edge a press must be, in pixels.
  static constexpr int kGrip = 5;

  QMEffectItemWidgetBorder(QMWidgetNotifyee& listener, const LEffectBorder& item);

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  void GetBorderRect(LRectangle& rect) const;
  // The width of the drag under way.
  double GetWidth() const { return width_; }
  bool IsDragging() const { return dragging_; }
  const LRectangle& GetPicture() const { return picture_; }
  void SetPicture(const LRectangle& picture) { picture_ = picture; }

private:
  const LEffectBorder& item_;
  LRectangle picture_;
  double width_ = 0;
  bool dragging_ = false;
  // A left or right edge; else a top or bottom one.
  bool vertical_ = false;
  int lastX_ = -1, lastY_ = -1;
  bool changed_ = false;
};
