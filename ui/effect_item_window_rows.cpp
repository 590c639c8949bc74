#include "ui/effect_item_window_rows.h"

#include "llib/gui/gui_color.h"
#include "ui/video_time_line_control.h"

void QMEffectItemWindowRows::SetRows(std::initializer_list<QMEffectValueRow*> rows) {
  rows_.assign(rows.begin(), rows.end());
  for (size_t i = 0; i < rows_.size(); ++i) SetParameter(int(i), &rows_[i]->item);
}

void QMEffectItemWindowRows::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
  for (QMEffectValueRow* row : rows_) row->Init();
}

void QMEffectItemWindowRows::DestroyPanel() {
  PaintBackgroundDestroy(*this);
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectItemWindowRows::DrawParameter(int index, LPaintContext& ctx, int top, int width) {
  if (index >= 0 && size_t(index) < rows_.size())
    DrawAnimatedDoubleParameter(rows_[size_t(index)]->item, ctx, top, width, kLaneHeight);
}

void QMEffectItemWindowRows::EvKeyFrameRMouseDown(int x, int y) {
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

void QMEffectItemWindowRows::UpdateSelectedKeys() {
  selectedKeys_.clear();
  for (QMEffectValueRow* row : rows_) {
    if (row->UpdateSelectedKey()) SendToParent(kQMEffectMessageSelectedKeys);
  }
}

bool QMEffectItemWindowRows::GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const {
  const auto* key = static_cast<const LAnimationKey<double>*>(highlighted_);
  if (key == nullptr) return false;
  value = key->value;
  isBool = false;
  position = KeyTime(key->position);
  percent = 100 * key->position;
  return true;
}

void QMEffectItemWindowRows::EvPositionChange(double percent) {
  const bool shown = positionShown_;
  positionShown_ = false;
  for (QMEffectValueRow* row : rows_) row->Show(percent);
  positionShown_ = shown;
}

QMEffectValueRow* QMEffectItemWindowRows::RowCommand(int id) {
  for (QMEffectValueRow* row : rows_) {
    if (row->Command(id)) return row;
  }
  return nullptr;
}

void QMEffectItemWindowRows::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  RowCommand(id);
}

void QMEffectItemWindowRows::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  PaintRowSeparators(ctx, GetParameterCount(), height);
}
