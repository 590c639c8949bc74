/*
 * Ties two value rows to the offsets of one effect and to a widget that moves a frame over the
 * preview. Typed values go through the rows, while a drag enters through EvWidgetChanged.
 */
#include "ui/effect_item_window_position.h"

QMEffectItemWindowPosition::QMEffectItemWindowPosition(LWindow& dialog, int id, LEffectPosition& item,
                                                       const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 2, item),
      horizontal_(*this, item.x, kHorizontal, "Horizontal Offset (%):", 2, 0.1),
      vertical_(*this, item.y, kVertical, "Vertical Offset (%):", 2, 0.1),
      widget_(*this, item) {
  SetRows({&horizontal_, &vertical_});
}

void QMEffectItemWindowPosition::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  // The flag is set before the refresh that follows, and both come after the base class has set up
  // its rows.
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowPosition::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  LayoutValueRows(y, width, LabelWidth());
}

void QMEffectItemWindowPosition::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  // Both offsets are handed over in one call, so a diagonal drag step makes one report instead of
  // two.
  TakeTogether({{&horizontal_, widget_.GetHorizontal()}, {&vertical_, widget_.GetVertical()}});
}
