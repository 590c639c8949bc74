/*
 * Builds a sound panel from a table of rows and carries values between its controls and the
 * effect's constants. Show fills the controls with apply_ down, so that changes it causes are not
 * written back. Command finds the row that owns an id and passes the edit on to Apply, which
 * stores the constant and announces the change. rows_ and values_ are matched by index, so each
 * row needs a value at the same place.
 */
#include "ui/effect_sound_item_window_constant.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "llib/gui/control_flags.h"
#include "llib/gui/window_codes.h"
#include "llib/media/decibel.h"
#include "ui/video_time_line_control.h"

// Rounds to the nearest whole dB, halves away from zero, within -127 to 127: -3.5 gives -4 and
// -200 gives -127. NaN is caught first, since clamping would let it through to the conversion.
int QMSoundPanelWholeDB(double level) {
  if (std::isnan(level)) return 0;
  return int(std::lround(std::clamp(level, -127.0, 127.0)));
}

namespace {

// Drops the fraction, so 3.9 gives 3 and -3.9 gives -3. The clamp keeps the value inside the range
// of int, because converting a larger double would be undefined.
int Whole(double value) {
  if (std::isnan(value)) return 0;
  return int(std::trunc(std::clamp(value, -2e9, 2e9)));
}

}  // namespace

// The row count goes to the base before rows is moved into rows_; bases are initialised before
// members, so the vector is still full at that point.
QMSoundEffectConstantPanel::QMSoundEffectConstantPanel(LWindow& dialog, int id, LEffectItem& item,
                                                       const LVideoTimeLineControl& ruler,
                                                       std::vector<QMSoundPanelRow> rows,
                                                       std::vector<LEffectItemT<double>*> values,
                                                       LEffectItemT<double>* laneOwner)
    : QMEffectSoundItemWindowBase(dialog, id, ruler, int(rows.size()), item),
      rows_(std::move(rows)),
      values_(std::move(values)),
      laneOwner_(laneOwner) {
  // With a lane owner the values are not registered one by one, as GetEffectItemAtIndex then
  // answers with the owner for any index.
  if (laneOwner_ == nullptr)
    for (std::size_t i = 0; i < values_.size(); ++i) SetParameter(int(i), values_[i]);
}

LEffectItem* QMSoundEffectConstantPanel::GetEffectItemAtIndex(int index) const {
  if (laneOwner_ != nullptr) return laneOwner_;
  return QMEffectSoundItemWindowBase::GetEffectItemAtIndex(index);
}

void QMSoundEffectConstantPanel::InitPanel() {
  QMEffectSoundItemWindowBase::InitPanel();
  LStaticFlags right;
  right.alignment = 2;
  for (const QMSoundPanelRow& row : rows_) {
    AddStatic(row.label, row.caption, right);
    switch (row.kind) {
      case QMSoundPanelRow::kNumber:
        AddHTrackBar(row.control);
        TBInit(row.control, row.minimum, row.maximum);
        AddTool(tip_, row.control, "Drag to change the effect value");
        HandleHTBChange(row.control, row.command);
        AddInputUpDown(row.box, 0, 0, 104);
        UDInit(row.box, row.minimum, row.maximum, row.step);
        HandleUDChange(row.box, row.boxCommand);
        // The edit field of a number box has the id after the box's own, so a row table must keep
        // box + 1 free.
        AddTool(tip_, row.box + 1, "Enter the effect value here");
        HandleControlFocusChange(row.box + 1, row.focusCommand, true);
        break;
      case QMSoundPanelRow::kLevel:
        AddDBEdit(row.control);
        DBEditInit(row.control);
        SetDBEditRange(row.control, row.minimum, row.maximum);
        HandleDBEditChange(row.control, row.command);
        break;
      case QMSoundPanelRow::kChoice:
        AddPullDownList(row.control);
        PDLInit(row.control);
        // The choices end with a null pointer, and a row without an array gets an empty list.
        for (const char* const* text = row.choices; text != nullptr && *text != nullptr; ++text)
          PDLAddString(row.control, *text);
        HandleControlEvent(kLNotifyPullDownChosen, row.control, row.command);
        break;
    }
  }
  // Comes last, because it needs the controls with their ranges and the lists with their entries.
  Show(GetPositionPercent());
}

void QMSoundEffectConstantPanel::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectSoundItemWindowBase::LayoutPanelControls(x, y, width, height);
  if (height - y <= 0) return;
  // One label column, so that the rows' controls line up.
  int labels = 0;
  for (const QMSoundPanelRow& row : rows_) labels = std::max(labels, MeasureStaticTextWidthPixels(row.label));
  const int left = labels + 10;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const QMSoundPanelRow& row = rows_[i];
    const int top = y + kLaneHeight * int(i);
    MoveControlPixels(row.label, 4, top + 12, labels, 44);
    switch (row.kind) {
      case QMSoundPanelRow::kNumber:
        // At a width of 420 and labels of 100, left is 110 and the bar is 162 wide, ending at 272,
        // with the box starting at 288. In a narrow panel the bar keeps at least 20 pixels.
        MoveControlPixels(row.control, left, top + 6, std::max(20, width - left - 148), 48);
        MoveInputUpDownPixels(row.box, width - 132, top + 9, 104);
        break;
      case QMSoundPanelRow::kLevel:
        MoveControlPixels(row.control, left, top + 16, std::max(20, width - left - 28), 25);
        break;
      case QMSoundPanelRow::kChoice:
        MoveControlPixels(row.control, left, top + 18, std::clamp(width - left - 28, 20, 220), 21);
        break;
    }
  }
}

void QMSoundEffectConstantPanel::Show(double position) {
  apply_ = false;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const QMSoundPanelRow& row = rows_[i];
    const double value = values_[i]->GetValue(position);
    switch (row.kind) {
      case QMSoundPanelRow::kNumber:
        // The bar gets the value held within the row's limits, while the box is handed the whole
        // number as stored.
        TBSetPosition(row.control, std::clamp(Whole(value), row.minimum, row.maximum));
        // An edit in the box can lead back here through the change it announces; the box is then
        // left alone so that the text being typed is not rewritten.
        if (!inputInProgress_) UDSetInt(row.box, Whole(value));
        break;
      case QMSoundPanelRow::kLevel:
        SetDBEdit(row.control, QMSoundPanelWholeDB(value));
        break;
      case QMSoundPanelRow::kChoice:
        // A list that is open keeps its selection while the user is choosing. For an empty list
        // the upper limit becomes 0 instead of -1, which would be an invalid range for clamp.
        if (!PDLIsDropped(row.control))
          PDLSetCurSel(row.control, std::clamp(Whole(value), 0, std::max(0, PDLGetCount(row.control) - 1)));
        break;
    }
  }
  apply_ = true;
}

void QMSoundEffectConstantPanel::EvPositionChange(double percent) { Show(percent); }

void QMSoundEffectConstantPanel::Apply(std::size_t row, double value) {
  // A value that Accepts turns down leaves the constant as it was and announces nothing.
  if (!apply_ || !Accepts(row, value)) return;
  values_[row]->SetConstant(value);
  EvEffectItemChanged(true);
}

void QMSoundEffectConstantPanel::SliderMoved(std::size_t i) {
  const QMSoundPanelRow& row = rows_[i];
  const int position = TBGetPosition(row.control);
  // The box takes the bar's position first, and then the edit follows the same path as typing, so
  // both inputs are validated and stored in one place.
  if (position != UDGetInt(row.box)) UDSetInt(row.box, position);
  BoxChanged(i);
}

void QMSoundEffectConstantPanel::BoxChanged(std::size_t i) {
  const QMSoundPanelRow& row = rows_[i];
  // Keeps the earlier state, so that a nested call does not end the protection of the outer one:
  // the inner call puts back true, and the outermost puts back false.
  const bool outer = std::exchange(inputInProgress_, true);
  ValidateUDInput(row.box);
  const int value = UDGetInt(row.box);
  // Setting the bar only when it differs keeps bar and box from answering each other's changes
  // without need.
  if (TBGetPosition(row.control) != value) TBSetPosition(row.control, value);
  Apply(i, value);
  inputInProgress_ = outer;
}

void QMSoundEffectConstantPanel::Command(int id, int code) {
  if (ruler_.GetEnd() == 0) return;
  QMEffectSoundItemWindowBase::Command(id, code);
  // The first row that knows the id handles it and ends the search, so ids must not repeat between
  // rows. An id that no row knows runs through the loop without effect.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const QMSoundPanelRow& row = rows_[i];
    if (row.kind == QMSoundPanelRow::kNumber) {
      if (id == row.command)
        SliderMoved(i);
      else if (id == row.boxCommand)
        BoxChanged(i);
      else if (id == row.focusCommand)
        UpdateUDInput(row.box);
      else
        continue;
    } else if (id == row.command) {
      // A level row stores its reading in dB, and a choice row stores the index of the chosen
      // entry, so the third entry is kept as 2.0.
      Apply(i, row.kind == QMSoundPanelRow::kLevel ? double(GetDBEdit(row.control).GetDB())
                                                    : double(PDLGetCurSel(row.control)));
    } else {
      continue;
    }
    return;
  }
}
