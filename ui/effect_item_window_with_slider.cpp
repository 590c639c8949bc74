/*
 * Runs a one-lane panel for a keyframed number and leaves the editing to a QMEffectValueRow.
 * Commands go to the base first and then to the row, while cursor moves arrive in EvPositionChange
 * and are shown through the row. positionShown_ is down while the row is being filled. A right
 * click notes its key in rightClicked_ before the delete menu opens.
 */
#include "ui/effect_item_window_with_slider.h"

#include <cmath>
#include <cstdio>

#include "llib/gui/gui_color.h"
#include "ui/video_time_line_control.h"

QMEffectItemWindowWithSlider::QMEffectItemWindowWithSlider(LWindow& dialog, int id, LEffectItemT<double>& item,
                                                           const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowBase(dialog, id, timeline, 1, item),
      value_(item),
      row_(*this, item, {kAddKey, kLabel, kTrackBar, kCmTrackBar, kBox, kCmInput, kCmFocus, kCmDeleteKeys}, nullptr, 2,
           0.01) {
  SetParameter(0, &item);
  // With this off, typing a value that inserts a key does not ask the parent for the lanes; the
  // add button still does.
  row_.showKeyframesOnKeyEdit = false;
}

void QMEffectItemWindowWithSlider::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
  char label[300];
  std::snprintf(label, sizeof label, "%s:", GetLabel());
  row_.Init();
  SetStaticText(kLabel, label);
  positionShown_ = false;
  row_.Show(GetPositionPercent());
  positionShown_ = true;
  UiPositionChange();
}

void QMEffectItemWindowWithSlider::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y <= 0) return;
  // At a width of 420 and a label of 60, the track bar runs from 70 to 272, the box from 278 to
  // 382 and the button from 386.
  MoveControlPixels(kAddKey, width - 34, y + 4, 30, 52);
  const int w = MeasureStaticTextWidthPixels(kLabel);
  MoveControlPixels(kLabel, 4, y + 12, w, 49);
  MoveControlPixels(kTrackBar, w + 10, y + 9, width - w - 158, 52);
  MoveInputUpDownPixels(kBox, width - 142, y + 9, 104);
}

void QMEffectItemWindowWithSlider::DestroyPanel() {
  PaintBackgroundDestroy(*this);
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectItemWindowWithSlider::DrawParameter(int index, LPaintContext& ctx, int top, int width) {
  if (index == 0) DrawAnimatedDoubleParameter(value_, ctx, top, width, kLaneHeight);
}

void QMEffectItemWindowWithSlider::EvKeyFrameRMouseDown(int x, int y) {
  // Cleared before the title check, so that a click on the title bar leaves no key from an earlier
  // click behind.
  rightClicked_ = nullptr;
  if (y < kTitleHeight) return;
  LAnimationKey<double>* key = nullptr;
  GetKeyAtPoint(x, y, &key);
  rightClicked_ = key;
  ShowDeleteKeyframesMenu(kCmDeleteKeys, key != nullptr, value_.IsAnimated());
}

void QMEffectItemWindowWithSlider::UpdateSelectedKeys() {
  selectedKeys_.clear();
  const bool changed = row_.UpdateSelectedKey();
  // The parent hears this on a change of key, and also on each call that ends with no key
  // selected.
  if (row_.selected == nullptr || changed) SendToParent(kQMEffectMessageSelectedKeys);
}

bool QMEffectItemWindowWithSlider::GetSelectedKeyInfo(double& value, bool& isBool, int& position,
                                                      double& percent) const {
  const auto* key = static_cast<const LAnimationKey<double>*>(highlighted_);
  if (key == nullptr) return false;
  value = key->value;
  isBool = false;
  position = KeyTime(key->position);
  // A key's position is a fraction of the clip, so 0.25 is reported as 25 percent.
  percent = 100 * key->position;
  return true;
}

void QMEffectItemWindowWithSlider::EvPositionChange(double percent) {
  // The old state is put back instead of true, so a call made during another fill does not raise
  // the flag early.
  const bool shown = positionShown_;
  positionShown_ = false;
  row_.Show(percent);
  positionShown_ = shown;
}

void QMEffectItemWindowWithSlider::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  row_.Command(id);
}

void QMEffectItemWindowWithSlider::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  PaintRowSeparators(ctx, 1, height);
}
