#include "ui/effect_item_window_motion.h"

#include <algorithm>
#include <cmath>

#include "llib/gui/gui_color.h"
#include "ui/video_time_line_control.h"

QMEffectItemWindowMotion::QMEffectItemWindowMotion(LWindow& dialog, int id, LEffectMotion& item,
                                                   const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowBase(dialog, id, timeline, 4, item),
      horizontal_(*this, item.positionX, kHorizontal, "Horizontal Offset (%):", 2, -0.1),
      vertical_(*this, item.positionY, kVertical, "Vertical Offset (%):", 2, -0.1),
      rotation_(*this, item.rotation, kRotation, "Rotation (°):", 0, 1),
      scale_(*this, item.scale, kScale, "Scale (%):", 2, -0.1),
      rows_{&horizontal_, &vertical_, &rotation_, &scale_},
      widget_(*this, item) {
  scale_.boxFactor = 100;
  for (int i = 0; i < 4; ++i) SetParameter(i, &rows_[size_t(i)]->item);
}

void QMEffectItemWindowMotion::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
  for (QMEffectValueRow* row : rows_) row->Init();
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
    r += 4;
    MoveControlPixels(row->ids.label, 0, r + 3, w, 49);
    MoveControlPixels(row->ids.trackBar, w + 6, r, width - w - 154, 52);
    MoveInputUpDownPixels(row->ids.box, width - 142, r, 104);
    MoveControlPixels(row->ids.add, width - 34, r - 3, 30, 52);
    r += 56;
  }
}

void QMEffectItemWindowMotion::DestroyPanel() {
  PaintBackgroundDestroy(*this);
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectItemWindowMotion::DrawParameter(int index, LPaintContext& ctx, int top, int width) {
  if (index >= 0 && index < 4) DrawAnimatedDoubleParameter(rows_[size_t(index)]->item, ctx, top, width, kLaneHeight);
}

void QMEffectItemWindowMotion::EvKeyFrameRMouseDown(int x, int y) {
  rightClicked_ = nullptr;
  LEffectItem* parameter = GetEffectItemFromY(y - kTitleHeight);
  for (QMEffectValueRow* row : rows_) {
    if (&row->item != parameter) continue;
    LAnimationKey<double>* key = nullptr;
    GetKeyAtPoint(x, y, &key);
    rightClicked_ = key;
    ShowDeleteKeyframesMenu(row->ids.deleteCommand, key != nullptr, row->item.IsAnimated());
    return;
  }
}

void QMEffectItemWindowMotion::UpdateSelectedKeys() {
  selectedKeys_.clear();
  for (QMEffectValueRow* row : rows_) {
    if (row->UpdateSelectedKey()) SendToParent(kQMEffectMessageSelectedKeys);
  }
}

bool QMEffectItemWindowMotion::GetSelectedKeyInfo(double& value, bool& isBool, int& position, double& percent) const {
  const auto* key = static_cast<const LAnimationKey<double>*>(highlighted_);
  if (key == nullptr) return false;
  value = key->value;
  isBool = false;
  position = KeyTime(key->position);
  percent = 100 * key->position;
  return true;
}

void QMEffectItemWindowMotion::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  const bool outer = editing_;
  editing_ = true;
  horizontal_.Take(widget_.GetHorizontal());
  vertical_.Take(widget_.GetVertical());
  rotation_.Take(std::trunc(widget_.GetRotation()));
  scale_.Take(widget_.GetScale());
  editing_ = outer;
}

void QMEffectItemWindowMotion::EvPositionChange(double percent) {
  const bool shown = positionShown_;
  positionShown_ = false;
  for (QMEffectValueRow* row : rows_) row->Show(percent);
  positionShown_ = shown;
}

void QMEffectItemWindowMotion::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  for (QMEffectValueRow* row : rows_) {
    if (row->Command(id)) return;
  }
}

void QMEffectItemWindowMotion::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  PaintRowSeparators(ctx, GetParameterCount(), height);
}
