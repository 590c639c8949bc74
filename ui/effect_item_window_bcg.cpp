/*
 * Builds three value rows, hands them to the rows base class, which runs them, and places their
 * controls in bands as high as a keyframe lane.
 */
#include "ui/effect_item_window_bcg.h"

#include "llib/gui/gui_color.h"
#include "ui/video_time_line_control.h"

QMEffectItemWindowBCG::QMEffectItemWindowBCG(LWindow& dialog, int id, LEffectBCG& item,
                                             const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 3, item),
      brightness_(*this, item.brightness, kBrightness, "Brightness:", 0, 1),
      contrast_(*this, item.contrast, kContrast, "Contrast:", 0, 1),
      gamma_(*this, item.gamma, kGamma, "Gamma:", 2, 0.1) {
  // The rows are members, built after the base class, so they can be handed over only here; their
  // order is that of the lanes.
  SetRows({&brightness_, &contrast_, &gamma_});
}

void QMEffectItemWindowBCG::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  UiPositionChange();
}

void QMEffectItemWindowBCG::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  for (int i = 0; i < 3; ++i) {
    const QMEffectValueRowIds& ids = rows_[size_t(i)]->ids;
    MoveControlPixels(ids.label, 4, y + 10 + kLaneHeight * i, 104, 49);
    // At a width of 800 the track bar spans 114 to 652 and the box starts at 658.
    MoveControlPixels(ids.trackBar, 114, y + 7 + kLaneHeight * i, width - 262, 52);
    MoveInputUpDownPixels(ids.box, width - 142, y + 7 + kLaneHeight * i, 104);
    MoveControlPixels(ids.add, width - 34, y + 4 + kLaneHeight * i, 30, 52);
  }
}

