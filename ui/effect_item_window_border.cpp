#include "ui/effect_item_window_border.h"

#include <algorithm>
#include <cmath>

#include "llib/gui/gui_color.h"
#include "llib/gui/paint_surface.h"
#include "ui/video_time_line_control.h"

QMEffectItemWindowBorder::QMEffectItemWindowBorder(LWindow& dialog, int id, LEffectBorder& item,
                                                   const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowRows(dialog, id, timeline, 4, item),
      border_(item),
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
  int w = 0;
  for (QMEffectValueRow* row : rows_) w = std::max(w, MeasureStaticTextWidthPixels(row->ids.label));
  w += 4;
  int r = y + 3;
  for (QMEffectValueRow* row : rows_) {
    r += 4;
    MoveControlPixels(row->ids.label, 0, r + 3, w, 49);
    MoveControlPixels(row->ids.trackBar, w + 6, r, width - w - 154, 52);
    MoveInputUpDownPixels(row->ids.box, width - 142, r, 104);
    MoveControlPixels(row->ids.add, width - 34, r - 3, 30, 52);
    r += 56;
  }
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

void QMEffectItemWindowBorder::UpdateColourPicker() {
  const double at = GetPositionPercent();
  LGuiColor colour;
  colour.red = uint16_t(int(border_.red.GetValue(at)) * 256);
  colour.green = uint16_t(int(border_.green.GetValue(at)) * 256);
  colour.blue = uint16_t(int(border_.blue.GetValue(at)) * 256);
  swatch_.SetSolid(colour);
}

bool QMEffectItemWindowBorder::PickColour(LGuiColor& colour) { return QMOpenColorPicker(GetWindowRef(), colour); }

void QMEffectItemWindowBorder::EvColorPickerClicked(QMColorPickerControl& swatch) {
  if (&swatch != &swatch_) return;
  LGuiColor colour = swatch_.GetColor();
  if (!PickColour(colour)) return;
  swatch_.SetSolid(colour);
  const double r = colour.GetRed(), g = colour.GetGreen(), b = colour.GetBlue();
  if (border_.IsAnimated()) {
    const double at = GetPositionPercent();
    border_.red.AddKeyUnique(at, r);
    border_.green.AddKeyUnique(at, g);
    border_.blue.AddKeyUnique(at, b);
  } else {
    border_.red.SetConstant(r);
    border_.green.SetConstant(g);
    border_.blue.SetConstant(b);
  }
  // The boxes follow; the effect holds the colour already.
  const bool shown = positionShown_;
  positionShown_ = false;
  red_.Take(r);
  green_.Take(g);
  blue_.Take(b);
  positionShown_ = shown;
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
  int width = 0, height = 0;
  GetClientSize(width, height);
  const LGuiColorRef grey(0x80, 0x80, 0x80);
  LPaintSurface::FillRect(ctx, grey, 0, kTitleHeight - 2 + kLaneHeight * GetParameterCount() + kSwatchRowHeight, width, 1);
}
