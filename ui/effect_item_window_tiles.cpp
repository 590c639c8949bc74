/*
 * Shows two value rows for the tiles and a pull-down list for their shape. The rows are run by the
 * base class, while the list is filled, placed, refreshed and read here. Position changes carry
 * the shape from the item to the list, and the list's command carries a choice back to the item.
 */
#include "ui/effect_item_window_tiles.h"

#include "ui/video_time_line_control.h"

QMEffectItemWindowTiles::QMEffectItemWindowTiles(LWindow& dialog, int id, LEffectTiles& item,
                                                 const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 2, item),
      tiles_(item),
      count_(*this, item.count, kCount, "Count:", 2, 0.1),
      padding_(*this, item.padding, kPadding, "Padding:", 2, 0.1) {
  extraHeight = kShapeRowHeight;
  SetRows({&count_, &padding_});
}

void QMEffectItemWindowTiles::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  AddPullDownList(kShapeList);
  PDLAddString(kShapeList, "Rectangle", LEffectTiles::kRectangle);
  PDLAddString(kShapeList, "Hexagon", LEffectTiles::kHexagon);
  HandleControlEvent(kLNotifyPullDownChosen, kShapeList, kCmShape);
  AddStatic(kShapeLabel, "Shape:");
  positionShown_ = true;
  UiPositionChange();
}

// The list starts at w + 6 and ends 14 short of the right edge: with width 300 and w 60 it runs
// from 66 to 286. Its offset of 4 and height of 52 take 56 of the 60 that kShapeRowHeight adds.
void QMEffectItemWindowTiles::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  const int w = LabelWidth({kShapeLabel});
  const int r = LayoutValueRows(y, width, w) + 4;
  MoveControlPixels(kShapeLabel, 0, r + 3, w, 49);
  MoveControlPixels(kShapeList, w + 6, r, width - 14 - (w + 6), 52);
}

void QMEffectItemWindowTiles::EvPositionChange(double percent) {
  QMEffectItemWindowRows::EvPositionChange(percent);
  // The entry is looked up by its item data, so the order of the list need not match the shape
  // values.
  if (!PDLIsDropped(kShapeList)) PDLSetCurSel(kShapeList, PDLFindItemData(kShapeList, tiles_.shape));
}

void QMEffectItemWindowTiles::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowRows::Command(id, code);
  if (id != kCmShape) return;
  const int chosen = PDLGetCurSel(kShapeList);
  if (chosen < 0) return;
  tiles_.shape = int(PDLGetItemData(kShapeList, chosen));
  // EvEffectItemFinishedChanging is left out on purpose of the undo rule: calling it would close
  // the edit as an undo step.
  EvEffectItemChanged(true);
}

void QMEffectItemWindowTiles::PaintBackground(LPaintContext& ctx) {
  QMEffectItemWindowRows::PaintBackground(ctx);
  PaintLineUnderRows(ctx, 33);
}
