/*
 * Ties three angle rows to the axes of one effect and to a widget on the preview. InitPanel
 * measures the label width once and the layout reuses it, so InitPanel must come before the first
 * layout.
 */
#include "ui/effect_item_window_rotate.h"

// The axes cross over: the vertical row edits item.x and the horizontal row item.y. Swapping them
// would turn the picture about the wrong axis.
QMEffectItemWindowRotate::QMEffectItemWindowRotate(LWindow& dialog, int id, LEffectRotate& item,
                                                   const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 3, item),
      vertical_(*this, item.x, kVertical, "Vertical (°):", 2, 1),
      horizontal_(*this, item.y, kHorizontal, "Horizontal (°):", 2, 1),
      rotation_(*this, item.z, kRotation, "Rotation (°):", 2, 1),
      widget_(*this, item) {
  SetRows({&vertical_, &horizontal_, &rotation_});
}

void QMEffectItemWindowRotate::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  labelWidth_ = LabelWidth();
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowRotate::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  LayoutValueRows(y, width, labelWidth_);
}

void QMEffectItemWindowRotate::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  // editing_ stays true until all three rows have taken their values, then returns to what it was,
  // so an edit already under way is not ended here.
  const bool outer = editing_;
  editing_ = true;
  vertical_.Take(widget_.GetVertical());
  horizontal_.Take(widget_.GetHorizontal());
  rotation_.Take(widget_.GetRotation());
  editing_ = outer;
}
