// QMEffectItemWindowTint: the panel of "Tint": value rows for the tint colour's red, green
// and blue and its intensity, and a swatch of the colour at the position that opens the
// colour picker.
#pragma once

#include "llib/effects/colour_effect_records.h"
#include "ui/effect_item_window_colour_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowTint : public QMEffectItemWindowColourRows {
public:
  static constexpr QMEffectValueRowIds kRed{2000, 2001, 2002, 3002, 2003, 3001, 4000, 3013};
  static constexpr QMEffectValueRowIds kGreen{2010, 2011, 2012, 3004, 2013, 3003, 4001, 3014};
  static constexpr QMEffectValueRowIds kBlue{2040, 2041, 2042, 3010, 2043, 3009, 4002, 3015};
  static constexpr QMEffectValueRowIds kIntensity{2050, 2051, 2052, 3012, 2053, 3011, 4003, 3016};
  static constexpr int kSwatch = 2055;

  QMEffectItemWindowTint(LWindow& dialog, int id, LEffectTint& item, const LVideoTimeLineControl& timeline);

private:
  QMEffectValueRow red_;
  QMEffectValueRow green_;
  QMEffectValueRow blue_;
  QMEffectValueRow intensity_;
};
