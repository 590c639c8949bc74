// QMEffectItemWindowVignette: the panel of "Vignette": value rows for the strength, the
// width and the red, green and blue of the colour the edges darken toward, and a swatch of
// that colour at the position that opens the colour picker.
#pragma once

#include "llib/effects/stylise_effect_records.h"
#include "ui/effect_item_window_colour_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowVignette : public QMEffectItemWindowColourRows {
public:
  static constexpr QMEffectValueRowIds kStrength{2055, 2056, 2057, 3002, 2058, 3001, 4003, 3011};
  static constexpr QMEffectValueRowIds kWidth{2050, 2051, 2052, 3004, 2053, 3003, 4004, 3012};
  static constexpr QMEffectValueRowIds kRed{2000, 2001, 2002, 3006, 2003, 3005, 4000, 3013};
  static constexpr QMEffectValueRowIds kGreen{2010, 2011, 2012, 3008, 2013, 3007, 4001, 3014};
  static constexpr QMEffectValueRowIds kBlue{2040, 2041, 2042, 3010, 2043, 3009, 4002, 3015};
  static constexpr int kSwatch = 2060;

  QMEffectItemWindowVignette(LWindow& dialog, int id, LEffectVignette& item, const LVideoTimeLineControl& timeline);

private:
  QMEffectValueRow strength_;
  QMEffectValueRow width_;
  QMEffectValueRow red_;
  QMEffectValueRow green_;
  QMEffectValueRow blue_;
};
