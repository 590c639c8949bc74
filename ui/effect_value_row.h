// QMEffectValueRow: one keyframed number of an effect panel as a row of controls: an
// add-keyframe button, a label, a track bar over 0..10000 and a number box (an integer
// up-down or a decimal input). The row adds its controls to its panel, runs its commands
// (add a key, the track bar moved, the box changed, delete keys, the box lost the focus)
// and keeps its selected key, the key at the cursor that typed values change. Panels with
// several numbers list their rows; the slider panel is one row. A row without a box
// (kNoBox) edits through its track bar alone. Main thread only.
#pragma once

#include "llib/effects/effect_item_t.h"
#include "llib/gui/decimal_input_control.h"

class QMEffectItemWindowBase;

struct QMEffectValueRowIds {
  int add;
  int label;
  int trackBar;
  int trackBarCommand;
  // The arrows; the edit box is box + 1.
  int box;
  int inputCommand;
  int focusCommand;
  int deleteCommand;
};

class QMEffectValueRow {
public:
  static constexpr int kSteps = 10000;
  // As decimals: the row has no number box and its track bar edits the value.
  static constexpr int kNoBox = -1;

  // decimals 0: an integer box stepping by 1 over the truncated range; else a decimal input.
  QMEffectValueRow(QMEffectItemWindowBase& panel, LEffectItemT<double>& item, const QMEffectValueRowIds& ids,
                   const char* caption, int decimals, double step);
  QMEffectValueRow(const QMEffectValueRow&) = delete;
  QMEffectValueRow& operator=(const QMEffectValueRow&) = delete;

  void Init();
  // Runs the command when it is one of the row's; false otherwise.
  bool Command(int id);
  // The box shows the value at the position (unless the panel is editing) and the track
  // bar follows; the effect is not touched while the panel's position-shown flag is clear.
  void Show(double position);
  // The nearest key to the cursor within 3 pixels becomes the selected key; true when it
  // changed. The add button is enabled only without one.
  bool UpdateSelectedKey();
  // The box's value: the integer, or the decimal clamped to the range.
  double GetBoxValue();
  // The box shows the value at its precision; a changed text runs the input command (as
  // typing does), which writes it into the effect.
  void Take(double value);

  LEffectItemT<double>& item;
  const QMEffectValueRowIds ids;
  const char* const caption;
  LAnimationKey<double>* selected = nullptr;
  // Whether a typed value that edits a key tells the dialog to show the keyframe lanes.
  bool showKeyframesOnKeyEdit = true;
  // The box shows the value times this (a factor in percent: 100); set before Init.
  double boxFactor = 1.0;

private:
  void Add();
  void TrackBarMoved();
  // The box's value into the effect; false when the position-shown flag kept it out.
  bool Input();
  // The input command: a value the user typed (or stepped with the arrows) is an undo step.
  void Typed();
  void Delete();
  bool IsDecimal() const { return decimals_ > 0; }
  bool HasBox() const { return decimals_ != kNoBox; }
  void TrackBarEdits();
  void SetBoxValue(double value);

  QMEffectItemWindowBase& panel_;
  int decimals_;
  double step_;
  LDecimalInputControl decimal_;
  bool writing_ = false;
};
