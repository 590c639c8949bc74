#include "ui/effect_item_window_vignette.h"

#include "ui/video_time_line_control.h"

QMEffectItemWindowVignette::QMEffectItemWindowVignette(LWindow& dialog, int id, LEffectVignette& item,
                                                       const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 5, item),
      strength_(*this, item.strength, kStrength, "Strength:", 2, 0.1),
      width_(*this, item.width, kWidth, "Width:", 2, 0.1),
      red_(*this, item.red, kRed, "Red:", 2, 0.1),
      green_(*this, item.green, kGreen, "Green:", 2, 0.1),
      blue_(*this, item.blue, kBlue, "Blue:", 2, 0.1) {
  extraHeight = kSwatchRowHeight;
  SetRows({&strength_, &width_, &red_, &green_, &blue_});
}

void QMEffectItemWindowVignette::InitPanel() {
  QMEffectItemWindowRows::InitPanel();
  AddPaintControl(kSwatch);
  swatch_.Init(*this, kSwatch);
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowVignette::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  const int r = LayoutValueRows(y, width, LabelWidth());
  MoveControlPixels(kSwatch, width / 2 - 25, r + 4, 50, 50);
}

void QMEffectItemWindowVignette::EvPositionChange(double percent) {
  const bool shown = positionShown_;
  QMEffectItemWindowRows::EvPositionChange(percent);
  positionShown_ = false;
  UpdateColourPicker();
  positionShown_ = shown;
}

void QMEffectItemWindowVignette::UpdateColourPicker() { ShowColour(Colour()); }

void QMEffectItemWindowVignette::EvColorPickerClicked(QMColorPickerControl& swatch) {
  if (&swatch != &swatch_ || !PickColourInto(Colour())) return;
  EvEffectItemChanged(true);
}

void QMEffectItemWindowVignette::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  if (const QMEffectValueRow* row = RowCommand(id); row != nullptr && id == row->ids.inputCommand)
    UpdateColourPicker();
}

void QMEffectItemWindowVignette::PaintBackground(LPaintContext& ctx) {
  QMEffectItemWindowRows::PaintBackground(ctx);
  PaintLineUnderRows(ctx, kSwatchRowHeight);
}
