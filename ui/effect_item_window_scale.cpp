#include "ui/effect_item_window_scale.h"

QMEffectItemWindowScale::QMEffectItemWindowScale(LWindow& dialog, int id, LEffectScale& item,
                                                 const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 2, item),
      width_(*this, item.x, kWidth, "Scale Width (%):", 2, 0.1),
      height_(*this, item.y, kHeight, "Scale Height (%):", 2, 0.1),
      widget_(*this, item) {
  width_.boxFactor = height_.boxFactor = 100;
  SetRows({&width_, &height_});
}

void QMEffectItemWindowScale::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowScale::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  LayoutValueRows(y, width, LabelWidth());
}

void QMEffectItemWindowScale::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  const bool outer = editing_;
  editing_ = true;
  width_.Take(widget_.GetWidth());
  height_.Take(widget_.GetHeight());
  editing_ = outer;
}
