#include "ui/effect_item_window_rows.h"

#include <algorithm>

#include "llib/gui/gui_color.h"
#include "llib/gui/paint_surface.h"
#include "ui/color_picker_control.h"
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

int QMEffectItemWindowRows::LabelWidth(std::initializer_list<int> otherLabels) {
  int w = 0;
  for (const QMEffectValueRow* row : rows_) w = std::max(w, MeasureStaticTextWidthPixels(row->ids.label));
  for (int id : otherLabels) w = std::max(w, MeasureStaticTextWidthPixels(id));
  return w + 4;
}

int QMEffectItemWindowRows::LayoutValueRows(int y, int width, int labelWidth, int trackBarGap) {
  int r = y + 3;
  for (const QMEffectValueRow* row : rows_) {
    r += 4;
    const int barLeft = labelWidth + trackBarGap;
    MoveControlPixels(row->ids.label, 0, r + 3, labelWidth, 49);
    MoveControlPixels(row->ids.trackBar, barLeft, r, width - 148 - barLeft, 52);
    MoveInputUpDownPixels(row->ids.box, width - 142, r, 104);
    MoveControlPixels(row->ids.add, width - 34, r - 3, 30, 52);
    r += 56;
  }
  return r;
}

void QMEffectItemWindowRows::TakeTogether(const std::vector<std::pair<QMEffectValueRow*, double>>& values) {
  const bool outer = editing_;
  editing_ = true;
  notifyOnInput_ = false;
  changedUnheard_ = false;
  for (const auto& [row, value] : values) row->Take(value);
  notifyOnInput_ = true;
  if (std::exchange(changedUnheard_, false)) EvEffectItemChanged(true);
  editing_ = outer;
}

void QMEffectItemWindowRows::PaintLineUnderRows(LPaintContext& ctx, int below) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  const LGuiColorRef grey(0x80, 0x80, 0x80);
  LPaintSurface::FillRect(ctx, grey, 0, kTitleHeight - 2 + kLaneHeight * GetParameterCount() + below, width, 1);
}

void QMEffectItemWindowRows::ShowColour(const ColourRows& colour) {
  const double at = GetPositionPercent();
  auto high = [at](const QMEffectValueRow& row) { return uint16_t(int(row.item.GetValue(at)) * 256); };
  LGuiColor shown;
  shown.red = high(colour.red);
  shown.green = high(colour.green);
  shown.blue = high(colour.blue);
  colour.swatch.SetSolid(shown);
}

bool QMEffectItemWindowRows::PickColour(LGuiColor& colour) { return QMOpenColorPicker(GetWindowRef(), colour); }

bool QMEffectItemWindowRows::PickColourInto(const ColourRows& colour) {
  LGuiColor chosen = colour.swatch.GetColor();
  if (!PickColour(chosen)) return false;
  colour.swatch.SetSolid(chosen);
  const double channels[] = {double(chosen.GetRed()), double(chosen.GetGreen()), double(chosen.GetBlue())};
  QMEffectValueRow* rows[] = {&colour.red, &colour.green, &colour.blue};
  const bool animated = item_.IsAnimated();
  const double at = GetPositionPercent();
  for (int i = 0; i < 3; ++i) {
    if (animated)
      rows[i]->item.AddKeyUnique(at, channels[i]);
    else
      rows[i]->item.SetConstant(channels[i]);
  }
  // The boxes follow; the effect holds the colour already.
  const bool shown = positionShown_;
  positionShown_ = false;
  for (int i = 0; i < 3; ++i) rows[i]->Take(channels[i]);
  positionShown_ = shown;
  return true;
}
