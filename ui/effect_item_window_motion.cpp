/*
 * Ties four value rows to the parameters of one effect and to a widget on the preview. The
 * constructor registers the rows in rows_, and the layout walks that list from top to bottom. A
 * change made with the widget comes in through EvWidgetChanged, which reads all four values and
 * passes them to the rows.
 */
#include "ui/effect_item_window_motion.h"

#include <algorithm>
#include <cmath>

#include "llib/gui/gui_color.h"
#include "ui/video_time_line_control.h"

QMEffectItemWindowMotion::QMEffectItemWindowMotion(LWindow& dialog, int id, LEffectMotion& item,
                                                   const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 4, item),
      horizontal_(*this, item.positionX, kHorizontal, "Horizontal Offset (%):", 2, -0.1),
      vertical_(*this, item.positionY, kVertical, "Vertical Offset (%):", 2, -0.1),
      rotation_(*this, item.rotation, kRotation, "Rotation (°):", 0, 1),
      scale_(*this, item.scale, kScale, "Scale (%):", 2, -0.1),
      widget_(*this, item) {
  // The effect holds scale as a factor while the box shows percent: 1.5 appears as 150.00.
  scale_.boxFactor = 100;
  SetRows({&horizontal_, &vertical_, &rotation_, &scale_});
}

void QMEffectItemWindowMotion::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowMotion::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  int w = 0;
  for (QMEffectValueRow* row : rows_) w = std::max(w, MeasureStaticTextWidthPixels(row->ids.label));
  w += 4;
  int r = y + 3;
  for (QMEffectValueRow* row : rows_) {
    // These 4 and the 56 below make 60 per row. The track bar ends at width - 148, 6 before the
    // box, and the box ends at width - 38, 4 before the add button.
    r += 4;
    MoveControlPixels(row->ids.label, 0, r + 3, w, 49);
    MoveControlPixels(row->ids.trackBar, w + 6, r, width - w - 154, 52);
    MoveInputUpDownPixels(row->ids.box, width - 142, r, 104);
    MoveControlPixels(row->ids.add, width - 34, r - 3, 30, 52);
    r += 56;
  }
}

void QMEffectItemWindowMotion::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  // The earlier value is put back at the end, so a call made during an edit does not end that
  // edit.
  const bool outer = editing_;
  editing_ = true;
  horizontal_.Take(widget_.GetHorizontal());
  vertical_.Take(widget_.GetVertical());
  // Truncation goes toward zero and gives the row whole degrees: 119.89 becomes 119.
  rotation_.Take(std::trunc(widget_.GetRotation()));
  scale_.Take(widget_.GetScale());
  editing_ = outer;
}

