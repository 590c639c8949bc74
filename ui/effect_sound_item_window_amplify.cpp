/*
 * Runs the amplify panel, whose single gain is keyframed, by joining the sound panels' background
 * to a QMEffectValueRow. The row shows the gain at the cursor and carries out the edits; this
 * class lays out the controls, draws the lane and reports key selection to the parent. Commands
 * reach the base before the row, and both are skipped while the ruler has no length.
 */
#include "ui/effect_sound_item_window_amplify.h"

#include "ui/video_time_line_control.h"

QMSoundEffectItemWindowAmplify::QMSoundEffectItemWindowAmplify(LWindow& dialog, int id, LSoundEffectAmplify& item,
                                                               const LVideoTimeLineControl& ruler)
    : QMEffectSoundItemWindowBase(dialog, id, ruler, 1, item),
      amplify_(item),
      row_(*this, item.amplify, {kAddKey, kLabel, kSlider, kCmSlider, kBox, kCmBox, kCmFocus, kCmDeleteKeys},
           "Gain (%):", 0, 1) {
  SetParameter(0, &item.amplify);
  row_.showKeyframesOnKeyEdit = false;
}

void QMSoundEffectItemWindowAmplify::InitPanel() {
  QMEffectSoundItemWindowBase::InitPanel();
  row_.Init();
  // Comes after the row's Init and before the first Show, so that the box already offers 1 to 400
  // when the value is put in.
  UDSetRange(kBox, kMinimum, kMaximum);
  positionShown_ = false;
  row_.Show(GetPositionPercent());
  positionShown_ = true;
  UiPositionChange();
}

void QMSoundEffectItemWindowAmplify::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectSoundItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y <= 0) return;
  MoveControlPixels(kAddKey, width - 34, y + 4, 30, 52);
  const int w = MeasureStaticTextWidthPixels(kLabel);
  MoveControlPixels(kLabel, 4, y + 12, w, 49);
  MoveControlPixels(kSlider, w + 10, y + 9, width - w - 158, 52);
  MoveInputUpDownPixels(kBox, width - 142, y + 9, 104);
}

void QMSoundEffectItemWindowAmplify::DrawParameter(int index, LPaintContext& ctx, int top, int width) {
  // The lane is scaled to the limits of the controls, 1 to 400, which are passed in explicitly
  // because the stored gain may reach 0.
  if (index == 0) DrawAnimatedDoubleParameter(amplify_.amplify, kMinimum, kMaximum, ctx, top, width, kLaneHeight);
}

void QMSoundEffectItemWindowAmplify::EvKeyFrameRMouseDown(int x, int y) {
  // Reset first, so that a click in the title area cannot leave the key of an earlier click in
  // place.
  rightClicked_ = nullptr;
  if (y < kTitleHeight) return;
  LAnimationKey<double>* key = nullptr;
  GetKeyAtPoint(x, y, &key);
  rightClicked_ = key;
  ShowDeleteKeyframesMenu(kCmDeleteKeys, key != nullptr, amplify_.amplify.IsAnimated());
}

void QMSoundEffectItemWindowAmplify::UpdateSelectedKeys() {
  selectedKeys_.clear();
  // The parent is told when the selected key changes, not on each refresh.
  if (row_.UpdateSelectedKey()) SendToParent(kQMEffectMessageSelectedKeys);
}

bool QMSoundEffectItemWindowAmplify::GetSelectedKeyInfo(double& value, bool& isBool, int& position,
                                                        double& percent) const {
  // Reports the highlighted key, which is kept apart from the row's selected one.
  const auto* key = static_cast<const LAnimationKey<double>*>(highlighted_);
  if (key == nullptr) return false;
  value = key->value;
  isBool = false;
  position = KeyTime(key->position);
  percent = 100 * key->position;
  return true;
}

void QMSoundEffectItemWindowAmplify::EvPositionChange(double percent) {
  const bool shown = positionShown_;
  positionShown_ = false;
  row_.Show(percent);
  positionShown_ = shown;
}

void QMSoundEffectItemWindowAmplify::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectSoundItemWindowBase::Command(id, code);
  row_.Command(id);
}
