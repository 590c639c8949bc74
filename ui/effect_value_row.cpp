/*
 * Connects one effect parameter to its row of controls: a keyframe button, a track bar and, in
 * some rows, a whole or decimal number box. Command routes the row's ids to its handlers. With a
 * box, a bar move is written into the box and Input stores the result; without one, TrackBarEdits
 * stores it directly. Either way the value goes to the selected key, to a key at the cursor or,
 * when nothing is animated, to the constant. Show runs the other way, and the panel's editing_
 * flag keeps it from rewriting text during an edit.
 */
#include "ui/effect_value_row.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "llib/effects/effect_value_mapping.h"
#include "ui/effect_item_window_base.h"

// Creates no controls: Init has to run before the other methods, which reach the controls by id.
QMEffectValueRow::QMEffectValueRow(QMEffectItemWindowBase& panel, LEffectItemT<double>& item,
                                   const QMEffectValueRowIds& ids, const char* caption, int decimals, double step)
    : item(item), ids(ids), caption(caption), panel_(panel), decimals_(decimals), step_(step) {}

void QMEffectValueRow::Init() {
  QMEffectItemWindowBase& p = panel_;
  p.AddButton(ids.add, "");
  p.SetImageIcon(ids.add, 477);
  p.AddTool(p.tip_, ids.add, "Add a keyframe at the current timeline position");
  LStaticFlags right;
  right.alignment = 2;
  p.AddStatic(ids.label, caption, right);
  p.AddHTrackBar(ids.trackBar);
  p.TBInit(ids.trackBar, 0, kSteps);
  p.AddTool(p.tip_, ids.trackBar, "Drag to change the effect value");
  p.HandleHTBChange(ids.trackBar, ids.trackBarCommand);
  p.HandleHTBEnd(ids.trackBar, QMEffectItemWindowBase::kCmCommit);
  if (!HasBox()) return;
  // Above the panel until laid out: a collapsed panel is never laid out, and a box left at
  // (0, 0) would show over its title bar.
  p.AddInputUpDown(ids.box, 0, -100, 104);
  if (IsDecimal()) {
    decimal_.decimals = uint8_t(decimals_);
    // The box shows stored values times boxFactor: with a factor of 100, a range of 0 to 1 becomes
    // 0 to 100. The limits are computed once here, so the factor must be set before Init.
    decimal_.minimum = item.GetMinimum() * boxFactor;
    decimal_.maximum = item.GetMaximum() * boxFactor;
    decimal_.step = step_;
    decimal_.Init(p, ids.box);
    decimal_.HandleChange(p, ids.inputCommand);
  } else {
    // The casts cut toward zero, so a minimum of 0.5 becomes 0 in the box; Add and the keyed path
    // of Input clamp to the parameter's own range again.
    p.UDInit(ids.box, int(item.GetMinimum()), int(item.GetMaximum()), 1);
    p.HandleUDChange(ids.box, ids.inputCommand);
  }
  p.AddTool(p.tip_, ids.box + 1, "Enter the effect value here");
  p.HandleControlFocusChange(ids.box + 1, ids.focusCommand, true);
}

// False means that the id is not one of this row's, so the caller can offer it elsewhere.
bool QMEffectValueRow::Command(int id) {
  if (id == ids.add)
    Add();
  else if (id == ids.trackBarCommand)
    TrackBarMoved();
  else if (id == ids.inputCommand)
    Typed();
  else if (id == ids.deleteCommand)
    Delete();
  else if (id == ids.focusCommand)
    IsDecimal() ? panel_.UpdateUDInput(ids.box, decimal_) : panel_.UpdateUDInput(ids.box);
  else
    return false;
  return true;
}

// Text without a leading number reads as 0 and is then clamped, so an empty box with range 1 to
// 100 yields 1.
double QMEffectValueRow::GetBoxValue() {
  if (IsDecimal()) return decimal_.GetValue(panel_) / boxFactor;
  char text[261] = {};
  panel_.GetText(ids.box + 1, text, sizeof text);
  int minimum = 0, maximum = 0;
  panel_.UDGetRange(ids.box, minimum, maximum);
  return double(std::clamp(int(std::strtol(text, nullptr, 10)), minimum, maximum));
}

// A whole-number box drops the fraction: 49.9 is shown as 49 and -3.7 as -3.
void QMEffectValueRow::SetBoxValue(double value) {
  // The text set here runs the input command as typing does, but it is not typing.
  const bool outer = std::exchange(writing_, true);
  if (IsDecimal()) {
    decimal_.SetValue(panel_, value * boxFactor);
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(std::trunc(value)));
    panel_.SetText(ids.box + 1, text);
  }
  writing_ = outer;
}

// Input runs in either case; writing_ only holds back the notice that the user typed.
void QMEffectValueRow::Typed() {
  if (Input() && !writing_) panel_.EvEffectItemTyped(ids.box);
}

// Storing is left to the input command that the changed text sets off.
void QMEffectValueRow::Take(double value) { SetBoxValue(value); }

// The button goes off because the cursor now stands on a key, and the change is announced before
// its end.
void QMEffectValueRow::Add() {
  panel_.SendToParent(kQMEffectMessageShowKeyframes);
  const double value = HasBox() ? std::clamp(GetBoxValue(), item.GetMinimum(), item.GetMaximum())
                                : QMTBToEffectValue(kSteps, panel_.TBGetPosition(ids.trackBar), item.GetMinimum(),
                                                    item.GetMaximum());
  item.AddKeyUnique(panel_.GetPositionPercent(), value);
  panel_.EnableControl(ids.add, false);
  panel_.EvEffectItemChanged(true);
  panel_.EvEffectItemFinishedChanging();
}

// Cutting the fraction first lets a bar value of 41.7 equal a box showing 41, so such a move edits
// nothing.
void QMEffectValueRow::TrackBarMoved() {
  if (!HasBox()) return TrackBarEdits();
  double value = QMTBToEffectValue(kSteps, panel_.TBGetPosition(ids.trackBar), item.GetMinimum(), item.GetMaximum());
  if (!IsDecimal()) value = std::trunc(value);
  if (value != GetBoxValue()) {
    SetBoxValue(value);
    Input();
  }
}

void QMEffectValueRow::TrackBarEdits() {
  const int position = panel_.TBGetPosition(ids.trackBar);
  const double value = QMTBToEffectValue(kSteps, position, item.GetMinimum(), item.GetMaximum());
  const double at = panel_.GetPositionPercent();
  // A selected key changes its value in place and keeps its position, even if the cursor is
  // slightly off it.
  if (selected != nullptr) {
    selected->value = value;
  } else if (item.IsAnimated()) {
    // A bar left where the value at the cursor puts it adds no key of the same value.
    if (position != QMEffectValueToTB(item.GetValue(at), item.GetMinimum(), item.GetMaximum(), kSteps))
      item.AddKey(at, value);
  } else {
    item.SetConstant(value);
  }
  // AddKey may have put a key at the cursor, so the selection is looked up again before the change
  // is announced.
  panel_.UpdateSelectedKeys();
  panel_.EvEffectItemChanged(true);
}

bool QMEffectValueRow::Input() {
  // The dialog answers the change by showing every panel's values, which runs this again:
  // the inner run must not end the outer one's edit, or the typed text is rewritten.
  const bool outer = panel_.editing_;
  panel_.editing_ = true;
  if (IsDecimal())
    panel_.ValidateUDInput(ids.box, decimal_);
  else
    panel_.ValidateUDInput(ids.box);
  const double value = GetBoxValue();
  const int position = QMEffectValueToTB(value, item.GetMinimum(), item.GetMaximum(), kSteps);
  if (position != panel_.TBGetPosition(ids.trackBar)) panel_.TBSetPosition(ids.trackBar, position);
  // Until positionShown_ is set, the bar follows the box but the item stays untouched.
  if (panel_.positionShown_) {
    if (!item.IsAnimated()) {
      item.SetConstant(value);
    } else {
      if (selected != nullptr)
        selected->value = value;
      else
        item.AddKey(panel_.GetPositionPercent(), std::clamp(value, item.GetMinimum(), item.GetMaximum()));
      if (showKeyframesOnKeyEdit) panel_.SendToParent(kQMEffectMessageShowKeyframes);
    }
    // A change that is not announced now is noted in changedUnheard_.
    if (panel_.notifyOnInput_)
      panel_.EvEffectItemChanged(true);
    else
      panel_.changedUnheard_ = true;
  }
  panel_.editing_ = outer;
  return panel_.positionShown_;
}

void QMEffectValueRow::Delete() {
  // The pointer may belong to another row's item, so it is only compared by address until found
  // among this item's keys. Without a match the whole animation is cleared.
  auto* key = static_cast<LAnimationKey<double>*>(panel_.rightClicked_);
  bool mine = false;
  for (const LAnimationKey<double>& k : item.GetKeys()) mine = mine || &k == key;
  if (key != nullptr && mine)
    item.DeleteKeyAtPosition(key->position);
  else
    item.ClearAnimation(0);
  // Pointers to deleted keys are dropped before the change is announced, since listeners may
  // refresh the row.
  panel_.ForgetKeys();
  selected = nullptr;
  panel_.EvEffectItemChanged(true);
  panel_.EvEffectItemFinishedChanging();
}

void QMEffectValueRow::Show(double position) {
  if (!HasBox()) {
    panel_.TBSetPosition(ids.trackBar,
                         QMEffectValueToTB(item.GetValue(position), item.GetMinimum(), item.GetMaximum(), kSteps));
    return;
  }
  if (!panel_.editing_) SetBoxValue(item.GetValue(position));
  // The text change runs the input command only when the text changed: the track bar is
  // placed either way.
  Input();
}

// The add button is enabled only where no key is near the cursor; the result tells whether the
// selection moved to another key or to none.
bool QMEffectValueRow::UpdateSelectedKey() {
  LAnimationKey<double>* key = panel_.NearestKeyAtCursor(item);
  const bool changed = key != selected;
  selected = key;
  if (key != nullptr) panel_.selectedKeys_.insert(key->position);
  panel_.EnableControl(ids.add, key == nullptr);
  return changed;
}
