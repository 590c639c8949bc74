/*
 * Shows a check box and an add-keyframe button for one on/off parameter, and draws and edits that
 * parameter's lane of keys. The box shows the value at the timeline position, and
 * UpdateSelectedKeys finds the key near the cursor. Command then uses that key to decide whether a
 * click changes a key, adds one or sets the constant. Each edit handled there ends in the same
 * pair of change notices.
 */
#include "ui/effect_item_window_with_checkbox.h"

#include <cstdio>

#include "llib/gui/gui_color.h"
#include "ui/video_time_line_control.h"

QMEffectItemWindowWithCheckbox::QMEffectItemWindowWithCheckbox(LWindow& dialog, int id, LEffectItemT<bool>& item,
                                                               const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowWithCheckbox(dialog, id, item, item, timeline, {kAddKey, kCheckBox, kCmDeleteKeys, nullptr}) {}

QMEffectItemWindowWithCheckbox::QMEffectItemWindowWithCheckbox(LWindow& dialog, int id, LEffectItem& effect,
                                                               LEffectItemT<bool>& onOff,
                                                               const LVideoTimeLineControl& timeline,
                                                               const Controls& controls)
    : QMEffectItemWindowBase(dialog, id, timeline, 1, effect), onOff_(onOff), controls_(controls) {
  SetParameter(0, &onOff);
}

void QMEffectItemWindowWithCheckbox::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
  AddButton(controls_.addKey, "");
  SetImageIcon(controls_.addKey, 477);
  AddTool(tip_, controls_.addKey, "Add a keyframe at the current timeline position");
  char text[300];
  std::snprintf(text, sizeof text, "Enable %s", GetName());
  // The text built above is used when no caption was given; snprintf cuts it to fit the buffer.
  AddCheckBox(controls_.checkBox, controls_.caption != nullptr ? controls_.caption : text);
  SetCheck(controls_.checkBox, onOff_.GetValue(GetPositionPercent()));
  UiPositionChange();
}

void QMEffectItemWindowWithCheckbox::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y <= 0) return;
  // The box ends where the button begins: with x 0 and width 300 it runs from 4 to 266, and the
  // button from 266 to 296.
  MoveControlPixels(controls_.checkBox, x + 4, y + 4, width - x - 38, 52);
  MoveControlPixels(controls_.addKey, width - 34, y + 4, 30, 52);
}

void QMEffectItemWindowWithCheckbox::DestroyPanel() {
  // Undone in the reverse order of InitPanel, the background before the base panel.
  PaintBackgroundDestroy(*this);
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectItemWindowWithCheckbox::DrawParameter(int index, LPaintContext& ctx, int top, int width) {
  if (index == 0) DrawAnimatedBoolParameter(onOff_, ctx, top, width, kLaneHeight);
}

void QMEffectItemWindowWithCheckbox::EvKeyFrameRMouseDown(int x, int y) {
  // Cleared before the title check, so a key from an earlier right click does not outlive a click
  // on the title.
  rightClicked_ = nullptr;
  if (y < kTitleHeight) return;
  LAnimationKey<bool>* key = nullptr;
  GetKeyAtPoint(x, y, &key);
  rightClicked_ = key;
  ShowDeleteKeyframesMenu(controls_.deleteKeys, key != nullptr, onOff_.IsAnimated());
}

void QMEffectItemWindowWithCheckbox::UpdateSelectedKeys() {
  selectedKeys_.clear();
  LAnimationKey<bool>* key = NearestKeyAtCursor(onOff_);
  // A key can be added where the cursor has none near it; on an existing key the button is
  // disabled.
  EnableControl(controls_.addKey, key == nullptr);
  if (key != nullptr) selectedKeys_.insert(key->position);
  // The parent is told when there is no key or a different one, so repeated calls on the same key
  // stay silent.
  if (key == nullptr || key != selected_) SendToParent(kQMEffectMessageSelectedKeys);
  selected_ = key;
}

bool QMEffectItemWindowWithCheckbox::GetSelectedKeyInfo(double& value, bool& isBool, int& position,
                                                        double& percent) const {
  // Reports the highlighted key, which is separate from selected_, the key near the cursor. The
  // cast relies on the lane holding bool keys.
  const auto* key = static_cast<const LAnimationKey<bool>*>(highlighted_);
  if (key == nullptr) return false;
  value = key->value ? 1.0 : 0.0;
  isBool = true;
  position = KeyTime(key->position);
  // Key positions are fractions of the clip, so 0.4 is reported as 40.
  percent = 100 * key->position;
  return true;
}

void QMEffectItemWindowWithCheckbox::EvPositionChange(double percent) {
  SetCheck(controls_.checkBox, onOff_.GetValue(percent));
}

void QMEffectItemWindowWithCheckbox::Command(int id, int code) {
  // On a timeline of zero length commands are ignored, before the base class sees them.
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  const bool on = GetCheck(controls_.checkBox);
  if (id == controls_.addKey) {
    SendToParent(kQMEffectMessageShowKeyframes);
    onOff_.AddKeyUnique(GetPositionPercent(), on);
    EnableControl(controls_.addKey, false);
  } else if (id == controls_.checkBox) {
    // An animated switch changes at the cursor: the key there takes the new state, or a new key is
    // added if there is none. Without keys the constant is set, which holds for the whole clip.
    if (onOff_.IsAnimated()) {
      if (selected_ != nullptr)
        selected_->value = on;
      else
        onOff_.AddKey(GetPositionPercent(), on);
      SendToParent(kQMEffectMessageShowKeyframes);
    } else {
      onOff_.SetConstant(on);
    }
  } else if (id == controls_.deleteKeys) {
    // The key was noted by EvKeyFrameRMouseDown. Null means the click hit no key, and then the
    // whole animation is cleared.
    auto* key = static_cast<LAnimationKey<bool>*>(rightClicked_);
    if (key != nullptr)
      onOff_.DeleteKeyAtPosition(key->position);
    else
      onOff_.ClearAnimation(0);
    ForgetKeys();
    // The pointer may refer to a key that was just removed, so it must not be kept for the next
    // click on the box.
    selected_ = nullptr;
  } else {
    // Other ids changed nothing here and must not be reported as an edit or an undo point.
    return;
  }
  EvEffectItemChanged(true);
  EvEffectItemFinishedChanging();
}

void QMEffectItemWindowWithCheckbox::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  PaintRowSeparators(ctx, 1, height);
}
