#include "ui/effect_item_window_bcg.h"

#include "llib/gui/gui_color.h"
#include "ui/video_time_line_control.h"

QMEffectItemWindowBCG::QMEffectItemWindowBCG(LWindow& dialog, int id, LEffectBCG& item,
                                             const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowBase(dialog, id, timeline, 3, item),
      brightness_(*this, item.brightness, kBrightness, "Brightness:", 0, 1),
      contrast_(*this, item.contrast, kContrast, "Contrast:", 0, 1),
      gamma_(*this, item.gamma, kGamma, "Gamma:", 2, 0.1),
      rows_{&brightness_, &contrast_, &gamma_} {
  for (int i = 0; i < 3; ++i) SetParameter(i, &rows_[size_t(i)]->item);
}

void QMEffectItemWindowBCG::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
  for (QMEffectValueRow* row : rows_) row->Init();
  UiPositionChange();
}

void QMEffectItemWindowBCG::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y < 1) return;
  for (int i = 0; i < 3; ++i) {
    const QMEffectValueRowIds& ids = rows_[size_t(i)]->ids;
    MoveControlPixels(ids.label, 4, y + 10 + kLaneHeight * i, 104, 49);
    MoveControlPixels(ids.trackBar, 114, y + 7 + kLaneHeight * i, width - 262, 52);
    MoveInputUpDownPixels(ids.box, width - 142, y + 7 + kLaneHeight * i, 104);
    MoveControlPixels(ids.add, width - 34, y + 4 + kLaneHeight * i, 30, 52);
  }
}

void QMEffectItemWindowBCG::DestroyPanel() {
  PaintBackgroundDestroy(*this);
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectItemWindowBCG::DrawParameter(int index, LPaintContext& ctx, int top, int width) {
  if (index >= 0 && index < 3) DrawAnimatedDoubleParameter(rows_[size_t(index)]->item, ctx, top, width, kLaneHeight);
}

void QMEffectItemWindowBCG::EvKeyFrameRMouseDown(int x, int y) {
  rightClicked_ = nullptr;
  LEffectItem* parameter = GetEffectItemFromY(y - kTitleHeight);
  if (parameter == nullptr) return;
  for (QMEffectValueRow* row : rows_) {
    if (&row->item != parameter) continue;
    LAnimationKey<double>* key = nullptr;
    GetKeyAtPoint(x, y, &key);
    rightClicked_ = key;
    ShowDeleteKeyframesMenu(row->ids.deleteCommand, key != nullptr, row->item.IsAnimated());
    return;
  }
}

void QMEffectItemWindowBCG::UpdateSelectedKeys() {
  selectedKeys_.clear();
  for (QMEffectValueRow* row : rows_) {
    if (row->UpdateSelectedKey()) SendToParent(kQMEffectMessageSelectedKeys);
  }
}

bool QMEffectItemWindowBCG::GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const {
  const auto* key = static_cast<const LAnimationKey<double>*>(highlighted_);
  if (key == nullptr) return false;
  value = key->value;
  isBool = false;
  position = KeyTime(key->position);
  percent = 100 * key->position;
  return true;
}

void QMEffectItemWindowBCG::EvPositionChange(double percent) {
  const bool shown = positionShown_;
  positionShown_ = false;
  for (QMEffectValueRow* row : rows_) row->Show(percent);
  positionShown_ = shown;
}

void QMEffectItemWindowBCG::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  for (QMEffectValueRow* row : rows_) {
    if (row->Command(id)) return;
  }
}

void QMEffectItemWindowBCG::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  PaintRowSeparators(ctx, GetParameterCount(), height);
}
