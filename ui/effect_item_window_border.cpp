#include "ui/effect_item_window_border.h"

#include "ui/video_time_line_control.h"

QMEffectItemWindowBorder::QMEffectItemWindowBorder(LWindow& dialog, int id, LEffectBorder& item,
                                                   const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 4, item),
      width_(*this, item.width, kWidth, "Width:", 3, 0.005),
      red_(*this, item.red, kRed, "Red:", 2, 0.1),
      green_(*this, item.green, kGreen, "Green:", 2, 0.1),
      blue_(*this, item.blue, kBlue, "Blue:", 2, 0.1),
      widget_(*this, item) {
  extraHeight = kSwatchRowHeight;
  SetRows({&width_, &red_, &green_, &blue_});
}

void QMEffectItemWindowBorder::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  AddPaintControl(kSwatch);
  swatch_.Init(*this, kSwatch);
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowBorder::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  const int r = LayoutValueRows(y, width, LabelWidth());
  MoveControlPixels(kSwatch, width / 2 - 25, r + 4, 50, 50);
}

void QMEffectItemWindowBorder::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  const bool outer = editing_;
  editing_ = true;
  width_.Take(widget_.GetWidth());
  editing_ = outer;
}

void QMEffectItemWindowBorder::EvPositionChange(double percent) {
  const bool shown = positionShown_;
  QMEffectItemWindowRows::EvPositionChange(percent);
  positionShown_ = false;
  UpdateColourPicker();
  positionShown_ = shown;
}

void QMEffectItemWindowBorder::UpdateColourPicker() { ShowColour({red_, green_, blue_, swatch_}); }

void QMEffectItemWindowBorder::EvColorPickerClicked(QMColorPickerControl& swatch) {
  if (&swatch != &swatch_ || !PickColourInto({red_, green_, blue_, swatch_})) return;
  EvEffectItemChanged(true);
  EvEffectItemFinishedChanging();
}

void QMEffectItemWindowBorder::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  if (const QMEffectValueRow* row = RowCommand(id); row != nullptr && id == row->ids.inputCommand)
    UpdateColourPicker();
}

void QMEffectItemWindowBorder::PaintBackground(LPaintContext& ctx) {
  QMEffectItemWindowRows::PaintBackground(ctx);
  PaintLineUnderRows(ctx, kSwatchRowHeight);
}
