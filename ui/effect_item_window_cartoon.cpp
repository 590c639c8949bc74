/*
 * Sets up three whole-number rows for the cartoon effect and places them below the base panel's
 * own controls.
 */
#include "ui/effect_item_window_cartoon.h"

QMEffectItemWindowCartoon::QMEffectItemWindowCartoon(LWindow& dialog, int id, LEffectCartoon& item,
                                                     const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 3, item),
      colours_(*this, item.colours, kColours, "Colors:", 0, 1),
      edges_(*this, item.edges, kEdges, "Edges:", 0, 1),
      detail_(*this, item.detail, kDetail, "Detail:", 0, 1) {
  SetRows({&colours_, &edges_, &detail_});
}

void QMEffectItemWindowCartoon::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  positionShown_ = true;
  // Runs last, once the base class has set the panel up and positionShown_ is true.
  UiPositionChange();
}

void QMEffectItemWindowCartoon::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  // The base part is placed by now; the rows need at least one pixel below y, so y 60 with height
  // 60 places none.
  if (height - y < 1) return;
  LayoutValueRows(y, width, LabelWidth(), 8);
}
