/*
 * Binds two value rows to the record's strength and scale and places their controls by hand, while
 * the rows base class does the shared work on them.
 */
#include "ui/effect_item_window_fisheye.h"

QMEffectItemWindowFisheye::QMEffectItemWindowFisheye(LWindow& dialog, int id, LEffectFisheye& item,
                                                     const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 2, item),
      strength_(*this, item.strength, kStrength, "Strength:", QMEffectValueRow::kNoBox, 0),
      scale_(*this, item.scale, kScale, "Scale:", QMEffectValueRow::kNoBox, 0) {
  SetRows({&strength_, &scale_});
}

void QMEffectItemWindowFisheye::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  positionShown_ = true;
  UiPositionChange();
}

// Each row is 60 pixels high. With x = 0 the bar ends at width - 36, two pixels before the add
// button at width - 34, whatever the label's width.
void QMEffectItemWindowFisheye::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  const int w = LabelWidth();
  for (int i = 0; i < 2; ++i) {
    const QMEffectValueRowIds& ids = rows_[size_t(i)]->ids;
    const int top = y + 60 * i;
    MoveControlPixels(ids.label, x, top + 21, w, 18);
    MoveControlPixels(ids.trackBar, x + w + 2, top + 20, width - w - 38, 20);
    MoveControlPixels(ids.add, width - 34, top + 4, 30, 52);
  }
}
