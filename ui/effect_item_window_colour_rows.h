// QMEffectItemWindowColourRows: a panel of value rows three of which, red, green and blue
// (0..255), make a colour: a 50-pixel swatch centred under the rows shows it at the
// position and opens the colour picker, whose choice becomes keys at the position when the
// effect is animated, else the constants, and ends the edit.
#pragma once

#include "ui/color_picker_control.h"
#include "ui/effect_item_window_rows.h"

class QMEffectItemWindowColourRows : public QMEffectItemWindowRows, public QMColorPickerControlNotifyee {
public:
  static constexpr int kSwatchRowHeight = 62;

  QMEffectItemWindowColourRows(LWindow& dialog, int id, const LVideoTimeLineControl& timeline, int parameterCount,
                               LEffectItem& item, int swatchId);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;
  void EvColorPickerClicked(QMColorPickerControl& swatch) override;

  // The swatch shows red, green and blue at the position.
  void UpdateColourPicker();
  QMColorPickerControl& GetSwatch() { return swatch_; }

protected:
  // Called by the panel's constructor with rows given to SetRows.
  void SetColourRows(QMEffectValueRow& red, QMEffectValueRow& green, QMEffectValueRow& blue);

  // Whether a chosen colour ends an edit (message 14).
  bool pickIsUndoPoint_ = true;

private:
  QMEffectValueRow* red_ = nullptr;
  QMEffectValueRow* green_ = nullptr;
  QMEffectValueRow* blue_ = nullptr;
  QMColorPickerControl swatch_{*this};
  const int swatchId_;
};
