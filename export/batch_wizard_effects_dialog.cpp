/*
 * Builds a settings form from an effect's type. AddRowsForEffect chooses the rows, and each row
 * points straight at the numbers inside the effect, so the effect must outlive the dialog. Rows
 * have to be added before Run, because the height and the controls are made from them. Afterwards
 * Command and EvColorPickerClicked find the row that was used, write the new value into the effect
 * and tell the notified window. Mirror has a dialog of its own with four fixed choices.
 */
#include "export/batch_wizard_effects_dialog.h"

#include <algorithm>
#include <cstdio>

#include "llib/effects/colour_effect_records.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/effects/effect_item_composite.h"
#include "llib/effects/effect_value_mapping.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/gen/formatter.h"

namespace {

// The track bars run from 0 to this number, and the conversions both ways get the same number. A
// bar with another range would show and store wrong values.
constexpr int kSteps = 10000;
// Top margin, height of a row and extra height for each radio button, in pixels. GetHeight and
// InitDialog both add these up and must agree.
constexpr int kTop = 16, kRowStep = 30, kButtonStep = 20;

// The types whose only number is the effect itself.
constexpr int kSingleValueTypes[] = {5, 9, 15, 16, 24, 25, 26, 28, 43, 44, 49, 50};
// Any type not listed here is offered a dialog. A type that also has no rows in AddRowsForEffect
// gets a form with nothing but its Close button.
constexpr int kWithoutSettings[] = {1, 2, 3, 4, 7, 8, 10, 11, 14, 29};

bool Contains(const int* first, const int* last, int type) { return std::find(first, last, type) != last; }

// A row of named numbers of a record: its n-th number (1 the first) under each label.
struct Slider {
  const char* label;
  int n;
};

}  // namespace

bool QMBatchEffectHasSettings(int type) {
  return !Contains(std::begin(kWithoutSettings), std::end(kWithoutSettings), type);
}

QMBatchWizardEffectsDialog::QMBatchWizardEffectsDialog(LEffectItem& effect, LWindow& notify)
    : effect_(effect), notify_(notify) {}

QMBatchWizardEffectsDialog::~QMBatchWizardEffectsDialog() = default;

// Each row takes two ids, one for its control and the next for its label, and a radio group then
// takes one more per button. A form with a colour, two sliders and a group of two uses 1600 to
// 1607 for the rows and 1608 and 1609 for the buttons. The rows are held by pointer, so the
// returned reference stays valid when the vector grows.
QMBatchWizardEffectsDialogParam& QMBatchWizardEffectsDialog::NewRow(const char* label) {
  auto row = std::make_unique<QMBatchWizardEffectsDialogParam>();
  row->id = kFirstId + nextId_;
  nextId_ += 2;
  tplsnprintf(row->label, sizeof row->label, "%s", label);
  params_.push_back(std::move(row));
  return *params_.back();
}

void QMBatchWizardEffectsDialog::AddSlider(LEffectItemT<double>& value, const char* label) {
  QMBatchWizardEffectsDialogParam& row = NewRow(label);
  row.slider = true;
  row.value = &value;
  // Worked out now but applied in InitDialog, as the track bar does not exist yet.
  row.startPosition = QMEffectValueToTB(value.GetConstant(), value.GetMinimum(), value.GetMaximum(), kSteps);
}

void QMBatchWizardEffectsDialog::AddColorPicker(LEffectItemT<double>& red, LEffectItemT<double>& green,
                                                LEffectItemT<double>& blue, const char* label) {
  QMBatchWizardEffectsDialogParam& row = NewRow(label);
  row.colour = true;
  row.rgb[0] = &red;
  row.rgb[1] = &green;
  row.rgb[2] = &blue;
  // The picker reports clicks to this dialog. It is tied to a control on the form only in
  // InitDialog.
  row.picker = std::make_unique<QMColorPickerControl>(*this);
}

void QMBatchWizardEffectsDialog::AddRadioButtonGroup(int& value,
                                                     std::vector<QMBatchWizardEffectDialogRadioButton> buttons,
                                                     const char* label) {
  QMBatchWizardEffectsDialogParam& row = NewRow(label);
  row.radioGroup = true;
  row.integer = &value;
  row.buttons = std::move(buttons);
  for (QMBatchWizardEffectDialogRadioButton& button : row.buttons) button.id = kFirstId + nextId_++;
}

void QMBatchWizardEffectsDialog::AddRowsForEffect() {
  const int type = effect_.GetType();
  // For these types the effect object itself is the number, so the cast goes to the value class
  // and not to a record.
  if (Contains(std::begin(kSingleValueTypes), std::end(kSingleValueTypes), type)) {
    if (auto* value = dynamic_cast<LEffectItemT<double>*>(&effect_)) AddSlider(*value, "Intensity");
    return;
  }
  auto* record = dynamic_cast<LEffectItemComposite*>(&effect_);
  if (record == nullptr) return;
  const auto sliders = [&](std::initializer_list<Slider> list) {
    for (const Slider& slider : list)
      if (LEffectItemT<double>* value = record->GetKeyframedNumber(slider.n)) AddSlider(*value, slider.label);
  };
  // A colour is three numbers in a row, red first: n = 3 uses numbers 3, 4 and 5. If one is
  // missing, the row is left out.
  const auto colour = [&](const char* label, int n) {
    LEffectItemT<double>* r = record->GetKeyframedNumber(n);
    LEffectItemT<double>* g = record->GetKeyframedNumber(n + 1);
    LEffectItemT<double>* b = record->GetKeyframedNumber(n + 2);
    if (r != nullptr && g != nullptr && b != nullptr) AddColorPicker(*r, *g, *b, label);
  };
  // The order here is the order on the form and need not follow the numbering: type 30 shows
  // Rotation, number 4, before Scale, number 3.
  switch (type) {
    case 6: sliders({{"Brightness", 1}, {"Contrast", 2}, {"Gamma", 3}}); break;
    case 17:
    case 46: sliders({{"X1", 1}, {"Y1", 2}, {"X2", 3}, {"Y2", 4}}); break;
    case 30: sliders({{"Horizontal", 1}, {"Vertical", 2}, {"Rotation", 4}, {"Scale", 3}}); break;
    case 31:
      colour("Color", 3);
      sliders({{"Background", 1}, {"Foreground", 2}});
      // The mode is a plain integer and not one of the record's keyframed numbers, so it is
      // reached through the concrete class.
      if (auto* key = dynamic_cast<LEffectChromaKey*>(record)) {
        std::vector<QMBatchWizardEffectDialogRadioButton> buttons(2);
        tplsnprintf(buttons[0].label, sizeof buttons[0].label, "Color");
        buttons[0].value = LEffectChromaKey::kModeColour;
        tplsnprintf(buttons[1].label, sizeof buttons[1].label, "Brightness");
        buttons[1].value = LEffectChromaKey::kModeBrightness;
        AddRadioButtonGroup(key->mode, std::move(buttons), "Color Keying Based On");
      }
      break;
    case 32:
      colour("Color", 1);
      sliders({{"Intensity", 4}});
      break;
    case 33: sliders({{"Horizontal", 1}, {"Vertical", 2}, {"Rotation", 3}}); break;
    case 34:
    case 35: sliders({{"Horizontal", 1}, {"Vertical", 2}}); break;
    case 37:
      colour("Color A", 1);
      colour("Color B", 4);
      break;
    case 38:
      colour("Color", 2);
      sliders({{"Width", 1}});
      break;
    case 39:
      colour("Color", 3);
      sliders({{"Width", 1}, {"Strength", 2}});
      break;
    case 40: sliders({{"Count", 1}, {"Padding", 2}}); break;
    case 41: sliders({{"Color Count", 1}, {"Edge Threshold", 2}, {"Blur Radius", 3}}); break;
    case 47: sliders({{"Strength", 1}, {"Scale", 2}}); break;
    default: break;
  }
}

// The last 36 pixels are for the Close button. Four rows, one of them a group of two buttons, give
// 16 + 4 * 30 + 2 * 20 + 36 = 212.
int QMBatchWizardEffectsDialog::GetHeight() const {
  int height = kTop;
  for (const auto& row : params_) height += kRowStep + (row->radioGroup ? kButtonStep * int(row->buttons.size()) : 0);
  return height + 36;
}

void QMBatchWizardEffectsDialog::Run(WindowRef parent) {
  // The size is passed on halved. The height is rounded up first, so that twice the result never
  // falls short of it.
  const int height = GetHeight();
  OpenBlankNonResizable(parent, kWidth / 2, (height + 1) / 2);
}

// Works in two passes, because the controls start to the right of the widest label. The first
// creates the labels and measures them; the second places them and adds the controls.
void QMBatchWizardEffectsDialog::InitDialog() {
  char caption[300];
  tplsnprintf(caption, sizeof caption, "Effect Properties: %s", LEffectGetName(effect_.GetType()));
  SetCaption(caption);
  int labelWidth = 0;
  for (const auto& row : params_) {
    char label[264];
    tplsnprintf(label, sizeof label, "%s:", row->label);
    AddStatic(row->id + 1, label, 16, 0, 10);
    labelWidth = std::max(labelWidth, MeasureTextWidth(row->id + 1, label));
  }
  // A slider is 368 - labelWidth wide, so its right end is at 394 whatever the labels measure:
  // with labels of 60 it starts at 86 and is 308 wide.
  const int x = labelWidth + 26;
  int y = kTop;
  for (const auto& row : params_) {
    MoveControlPixels(row->id + 1, 16, y + 2, labelWidth, 18);
    if (row->slider) {
      AddHTrackBar(row->id, LTrackBarFlags{}, x, y, 368 - labelWidth, 0, kSteps);
      // Set before HandleHTBChange asks for change commands, so that opening the form does not
      // count as a move by the user.
      TBSetPosition(row->id, row->startPosition);
      HandleHTBChange(row->id, row->id);
    } else if (row->colour) {
      AddPaintControl(row->id, x, y, 20, 20);
      row->picker->Init(*this, row->id);
      // Clamped first, since converting a double outside the range of uint8_t is undefined.
      // Fractions are cut off: 127.9 shows as 127.
      row->picker->SetSolid(LGuiColorRef(uint8_t(std::clamp(row->rgb[0]->GetConstant(), 0.0, 255.0)),
                                         uint8_t(std::clamp(row->rgb[1]->GetConstant(), 0.0, 255.0)),
                                         uint8_t(std::clamp(row->rgb[2]->GetConstant(), 0.0, 255.0))));
    } else if (row->radioGroup) {
      // The buttons go below the group's label, the first one 24 pixels down. Below, y moves on by
      // the height of all buttons before the common row step is added.
      int by = y + kButtonStep + 4;
      for (const QMBatchWizardEffectDialogRadioButton& button : row->buttons) {
        AddRadioButton(button.id, button.label, 26, by, 374, 20);
        SetCheck(button.id, button.value == *row->integer);
        by += kButtonStep;
      }
      y += kButtonStep * int(row->buttons.size());
    }
    y += kRowStep;
  }
  AddOkButton("Close", kWidth - 96, y + 4, 80);
}

void QMBatchWizardEffectsDialog::DestroyDialog() {
  for (const auto& row : params_)
    if (row->picker) row->picker->DestroyPaintControl();
}

// The first value must be an LEffectItem pointer, because the page casts it back to exactly that
// type. The second is the address of what changed, by which the page tells which of two numbers
// was moved.
void QMBatchWizardEffectsDialog::Tell(intptr_t value) {
  notify_.SendInterWinMessage(kQMBatchEffectChangedMessage, reinterpret_cast<intptr_t>(&effect_), value);
}

// While the flag is set SliderMoved ignores changes. Otherwise a position set here could be
// converted back and overwrite the exact value with one rounded to a slider step.
void QMBatchWizardEffectsDialog::SyncSliders() {
  movingSliders_ = true;
  for (const auto& row : params_)
    if (row->slider)
      TBSetPosition(row->id, QMEffectValueToTB(row->value->GetConstant(), row->value->GetMinimum(),
                                               row->value->GetMaximum(), kSteps));
  movingSliders_ = false;
}

void QMBatchWizardEffectsDialog::SliderMoved(QMBatchWizardEffectsDialogParam& row) {
  if (movingSliders_) return;
  // The value is stored before the page is told, and the sliders are synced after that. With type
  // 31, moving Background to 60 over a Foreground of 50 makes the page raise Foreground to 61, and
  // its slider then follows.
  row.value->SetConstant(
      QMTBToEffectValue(kSteps, TBGetPosition(row.id), row.value->GetMinimum(), row.value->GetMaximum()));
  Tell(reinterpret_cast<intptr_t>(row.value));
  // The page may have moved another value to keep the pair in order.
  if (effect_.GetType() == 31) SyncSliders();
}

void QMBatchWizardEffectsDialog::RadioChosen(QMBatchWizardEffectsDialogParam& row,
                                             const QMBatchWizardEffectDialogRadioButton& chosen) {
  // Compares addresses and not values, so exactly one button ends up checked. The chosen button
  // must therefore be an element of this row's own vector.
  for (const QMBatchWizardEffectDialogRadioButton& button : row.buttons) SetCheck(button.id, &button == &chosen);
  *row.integer = chosen.value;
  Tell(reinterpret_cast<intptr_t>(row.integer));
  if (effect_.GetType() == 31) SyncSliders();
}

// Ids that belong to no slider or radio button fall through without effect.
void QMBatchWizardEffectsDialog::Command(int command, int) {
  for (const auto& row : params_) {
    if (row->slider && row->id == command) return SliderMoved(*row);
    if (!row->radioGroup) continue;
    for (const QMBatchWizardEffectDialogRadioButton& button : row->buttons)
      if (button.id == command) return RadioChosen(*row, button);
  }
}

bool QMBatchWizardEffectsDialog::PickColour(LGuiColor& colour) { return QMOpenColorPicker(GetWindowRef(), colour); }

void QMBatchWizardEffectsDialog::EvColorPickerClicked(QMColorPickerControl& control) {
  for (const auto& row : params_) {
    if (row->picker.get() != &control) continue;
    // A copy is handed to the picker, so a refused choice leaves both the effect and the swatch as
    // they were.
    LGuiColor colour = control.GetColor();
    if (!PickColour(colour)) return;
    row->rgb[0]->SetConstant(colour.GetRed());
    row->rgb[1]->SetConstant(colour.GetGreen());
    row->rgb[2]->SetConstant(colour.GetBlue());
    control.SetSolid(colour);
    // All three numbers are set by now, so the page is told once about a whole colour. The
    // effect's own address is sent because no single number changed.
    Tell(reinterpret_cast<intptr_t>(&effect_));
    return;
  }
}

// ---- Mirror ----

void QMBatchWizardEffectsDialogMirror::Run(WindowRef parent) { OpenBlankNonResizable(parent, kWidth / 2, kHeight / 2); }

// A button's place in the list is the direction it stands for, so the labels must keep the order
// of the direction's values 0 to 3.
void QMBatchWizardEffectsDialogMirror::InitDialog() {
  SetCaption("Effect Properties: Mirror");
  const char* labels[] = {"Left to Right", "Right to Left", "Top to Bottom", "Bottom to Top"};
  for (int i = 0; i < 4; ++i) {
    AddRadioButton(kFirstId + i, labels[i], 16, 16 + 30 * i, 368, 20);
    SetCheck(kFirstId + i, effect_.direction == i);
  }
  AddOkButton("Close", kWidth - 96, kHeight - 34, 80);
}

// Commands outside the four buttons are ignored. Id 1602, for example, sets direction 2, "Top to
// Bottom".
void QMBatchWizardEffectsDialogMirror::Command(int command, int) {
  if (command < kFirstId || command >= kFirstId + 4) return;
  effect_.direction = command - kFirstId;
  for (int i = 0; i < 4; ++i) SetCheck(kFirstId + i, effect_.direction == i);
  // Sends no effect pointer. The page's cast of null gives null, so it only refreshes the preview.
  notify_.SendInterWinMessage(kQMBatchEffectChangedMessage, 0, 0);
}
