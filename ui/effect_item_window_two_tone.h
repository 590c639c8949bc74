// QMEffectItemWindowTwoTone: the panel of "Two-Tone": value rows for the red, green and
// blue of colour A and of colour B, and under them a swatch of each colour at the position
// that opens the colour picker.
#pragma once

#include "llib/effects/colour_effect_records.h"
#include "ui/color_picker_control.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowTwoTone : public QMEffectItemWindowRows, public QMColorPickerControlNotifyee {
public:
  static constexpr QMEffectValueRowIds kRedA{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3007};
  static constexpr QMEffectValueRowIds kGreenA{2005, 2006, 2007, 3004, 2008, 3003, 4001, 3008};
  static constexpr QMEffectValueRowIds kBlueA{2010, 2011, 2012, 3006, 2013, 3005, 4002, 3009};
  static constexpr QMEffectValueRowIds kRedB{2017, 2018, 2019, 3011, 2020, 3010, 4003, 3016};
  static constexpr QMEffectValueRowIds kGreenB{2022, 2023, 2024, 3013, 2025, 3012, 4004, 3017};
  static constexpr QMEffectValueRowIds kBlueB{2027, 2028, 2029, 3015, 2030, 3014, 4005, 3018};
  static constexpr int kLabelA = 2015;
  static constexpr int kSwatchA = 2016;
  static constexpr int kLabelB = 2032;
  static constexpr int kSwatchB = 2033;
  static constexpr int kSwatchRowHeight = 37;

  QMEffectItemWindowTwoTone(LWindow& dialog, int id, LEffectTwoTone& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvPositionChange(double percent) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;
  void EvColorPickerClicked(QMColorPickerControl& swatch) override;

  // The swatches show the two colours at the position.
  void UpdateColourPickers();
  QMColorPickerControl& GetSwatchA() { return swatchA_; }
  QMColorPickerControl& GetSwatchB() { return swatchB_; }

private:
  ColourRows A() { return {redA_, greenA_, blueA_, swatchA_}; }
  ColourRows B() { return {redB_, greenB_, blueB_, swatchB_}; }

  QMEffectValueRow redA_;
  QMEffectValueRow greenA_;
  QMEffectValueRow blueA_;
  QMEffectValueRow redB_;
  QMEffectValueRow greenB_;
  QMEffectValueRow blueB_;
  QMColorPickerControl swatchA_{*this};
  QMColorPickerControl swatchB_{*this};
};
