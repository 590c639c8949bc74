// The property dialogs of the batch effects page: a plain form of an effect's settings
// with one slider per number, a swatch per colour and radio buttons for a choice, without
// keyframes or presets. Every change is made on the effect at once and told to the page
// (message 1311), which shows it on its preview; closing keeps the changes.
#pragma once

#include <memory>
#include <vector>

#include "llib/effects/effect_item_t.h"
#include "llib/gui/dialog.h"
#include "ui/color_picker_control.h"

class LEffectMirror;

inline constexpr int kQMBatchEffectChangedMessage = 1311;

struct QMBatchWizardEffectDialogRadioButton {
  char label[260] = "";
  int32_t value = 0;
  int id = 0;
};

// One row of the dialog: exactly one of slider, colour and radio group.
struct QMBatchWizardEffectsDialogParam {
  int id = 0;  // its label is id + 1
  char label[260] = "";
  bool slider = false;
  LEffectItemT<double>* value = nullptr;
  int startPosition = 0;
  bool colour = false;
  LEffectItemT<double>* rgb[3] = {};  // 0 to 255 each
  std::unique_ptr<QMColorPickerControl> picker;
  bool radioGroup = false;
  int* integer = nullptr;
  std::vector<QMBatchWizardEffectDialogRadioButton> buttons;
};

class QMBatchWizardEffectsDialog : public LDialog, public QMColorPickerControlNotifyee {
public:
  static constexpr int kFirstId = 1600;
  static constexpr int kWidth = 400;

  // notify receives the change messages.
  QMBatchWizardEffectsDialog(LEffectItem& effect, LWindow& notify);
  ~QMBatchWizardEffectsDialog() override;

  // The rows of the effect's type, in the order the form shows them; none for a type
  // without settings (or Mirror, which has its own dialog).
  void AddRowsForEffect();
  void AddSlider(LEffectItemT<double>& value, const char* label);
  void AddColorPicker(LEffectItemT<double>& red, LEffectItemT<double>& green, LEffectItemT<double>& blue,
                      const char* label);
  void AddRadioButtonGroup(int& value, std::vector<QMBatchWizardEffectDialogRadioButton> buttons,
                           const char* label);

  // Modal over parent; returns once closed.
  void Run(WindowRef parent);
  int GetHeight() const;
  const std::vector<std::unique_ptr<QMBatchWizardEffectsDialogParam>>& GetParams() const { return params_; }

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  void EvColorPickerClicked(QMColorPickerControl& control) override;

  // The colour the picker gives (a test stands in for the user here).
  virtual bool PickColour(LGuiColor& colour);
  // Moves every slider to its value without taking the moves as the user's.
  void SyncSliders();

private:
  QMBatchWizardEffectsDialogParam& NewRow(const char* label);
  void SliderMoved(QMBatchWizardEffectsDialogParam& row);
  void RadioChosen(QMBatchWizardEffectsDialogParam& row, const QMBatchWizardEffectDialogRadioButton& button);
  void Tell(intptr_t value);

  LEffectItem& effect_;
  LWindow& notify_;
  std::vector<std::unique_ptr<QMBatchWizardEffectsDialogParam>> params_;
  int nextId_ = 0;
  bool movingSliders_ = false;
};

class QMBatchWizardEffectsDialogMirror : public LDialog {
public:
  static constexpr int kFirstId = 1600;
  static constexpr int kWidth = 400, kHeight = 172;

  QMBatchWizardEffectsDialogMirror(LEffectMirror& effect, LWindow& notify) : effect_(effect), notify_(notify) {}

  void Run(WindowRef parent);
  void InitDialog() override;
  void Command(int command, int notification) override;

private:
  LEffectMirror& effect_;
  LWindow& notify_;
};

// Whether the effects page offers a property dialog for the type.
bool QMBatchEffectHasSettings(int type);
