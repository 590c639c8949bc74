/*
 * Keeps a colour swatch and three of a panel's value rows in step in both directions. A position
 * change or a typed number goes from the rows into the swatch through UpdateColourPicker, and a
 * picked colour goes back through PickColourInto and is then reported as an effect change. Until
 * SetColourRows has run, neither direction does anything.
 */
#include "ui/effect_item_window_colour_rows.h"

#include "ui/video_time_line_control.h"

QMEffectItemWindowColourRows::QMEffectItemWindowColourRows(LWindow& dialog, int id,
                                                           const LVideoTimeLineControl& timeline,
                                                           int parameterCount, LEffectItem& item, int swatchId)
    : QMEffectItemWindowRows(dialog, id, timeline, parameterCount, item), swatchId_(swatchId) {
  extraHeight = kSwatchRowHeight;
}

void QMEffectItemWindowColourRows::SetColourRows(QMEffectValueRow& red, QMEffectValueRow& green,
                                                 QMEffectValueRow& blue) {
  red_ = &red, green_ = &green, blue_ = &blue;
}

void QMEffectItemWindowColourRows::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  AddPaintControl(swatchId_);
  swatch_.Init(*this, swatchId_);
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowColourRows::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  const int r = LayoutValueRows(y, width, LabelWidth());
  MoveControlPixels(swatchId_, width / 2 - 25, r + 4, 50, 50);
}

void QMEffectItemWindowColourRows::EvPositionChange(double percent) {
  // The flag is saved before the base call and restored last, so whatever the base leaves in it is
  // overwritten and the swatch refresh runs with it off.
  const bool shown = positionShown_;
  QMEffectItemWindowRows::EvPositionChange(percent);
  positionShown_ = false;
  UpdateColourPicker();
  positionShown_ = shown;
}

void QMEffectItemWindowColourRows::UpdateColourPicker() {
  if (red_ != nullptr) ShowColour({*red_, *green_, *blue_, swatch_});
}

void QMEffectItemWindowColourRows::EvColorPickerClicked(QMColorPickerControl& swatch) {
  // The tests run left to right, so the picker is not reached for another swatch or without rows;
  // when PickColourInto returns false, nothing is reported as changed.
  if (&swatch != &swatch_ || red_ == nullptr || !PickColourInto({*red_, *green_, *blue_, swatch_})) return;
  EvEffectItemChanged(true);
  if (pickIsUndoPoint_) EvEffectItemFinishedChanging();
}

void QMEffectItemWindowColourRows::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  if (const QMEffectValueRow* row = RowCommand(id); row != nullptr && id == row->ids.inputCommand)
    UpdateColourPicker();
}

void QMEffectItemWindowColourRows::PaintBackground(LPaintContext& ctx) {
  QMEffectItemWindowRows::PaintBackground(ctx);
  PaintLineUnderRows(ctx, kSwatchRowHeight);
}
