// QMSoundEffectConstantPanel: a sound-effect panel whose parameters hold one value each, no
// keyframes: a 60-pixel row per parameter with a label and either a slider paired with an
// integer number box, a level edit in whole dB, or a pull-down list of choices. An edit
// changes the parameter's constant only (keys made elsewhere stay) and sends message 10.
// The seven panels differ only in their rows; a value outside a row's range is shown
// clamped and is written back only when edited.
#pragma once

#include <cstddef>
#include <vector>

#include "ui/effect_sound_item_window_base.h"

struct QMSoundPanelRow {
  enum Kind { kNumber, kLevel, kChoice };
  Kind kind;
  int label;
  const char* caption;
  // The slider, the level edit or the list.
  int control;
  // The number box's arrows (its text is box + 1); 0 for the other kinds.
  int box;
  int minimum;
  int maximum;
  int step;
  // The slider's, the level edit's or the list's command.
  int command;
  int boxCommand;
  int focusCommand;
  // The list's texts, null-terminated; null for the other kinds.
  const char* const* choices = nullptr;
};

class QMSoundEffectConstantPanel : public QMEffectSoundItemWindowBase {
public:
  // values[i] is the parameter row i edits; laneOwner, when given, stands for every lane.
  QMSoundEffectConstantPanel(LWindow& dialog, int id, LEffectItem& item, const LVideoTimeLineControl& ruler,
                             std::vector<QMSoundPanelRow> rows, std::vector<LEffectItemT<double>*> values,
                             LEffectItemT<double>* laneOwner = nullptr);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;
  LEffectItem* GetEffectItemAtIndex(int index) const override;

  const std::vector<QMSoundPanelRow>& GetRows() const { return rows_; }
  LEffectItemT<double>& GetValue(std::size_t row) const { return *values_[row]; }

protected:
  // Whether a typed or dragged value may become the row's constant.
  virtual bool Accepts(std::size_t row, double value) const {
    (void)row, (void)value;
    return true;
  }

private:
  void Show(double position);
  void SliderMoved(std::size_t row);
  void BoxChanged(std::size_t row);
  void Apply(std::size_t row, double value);

  std::vector<QMSoundPanelRow> rows_;
  std::vector<LEffectItemT<double>*> values_;
  LEffectItemT<double>* laneOwner_;
  // Cleared while the controls are filled from the effect, so that their echoes change nothing.
  bool apply_ = false;
  // Set while a box's own change runs, so that the refresh it causes keeps the typed text.
  bool inputInProgress_ = false;
};

// Whole dB of a stored level, halves away from zero, within -127..127.
int QMSoundPanelWholeDB(double level);
