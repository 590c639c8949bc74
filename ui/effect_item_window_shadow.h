// QMEffectItemShadow: the panel of "Shadow": value rows for the opacity, distance,
// blurriness, angle and the shadow colour's red, green and blue, and a swatch of the colour
// at the position that opens the colour picker.
#pragma once

#include "llib/effects/stylise_effect_records.h"
#include "ui/effect_item_window_colour_rows.h"
#include "ui/effect_value_row.h"

// Row i's controls start at 2000 + 5 i.
constexpr QMEffectValueRowIds QMShadowRowIds(int i) {
  const int b = 2000 + 5 * i;
  return {b, b + 1, b + 2, 3002 + 2 * i, b + 3, 3001 + 2 * i, 4000 + i, 3021 + i};
}

class QMEffectItemShadow : public QMEffectItemWindowColourRows {
public:
  static constexpr QMEffectValueRowIds kOpacity = QMShadowRowIds(0);
  static constexpr QMEffectValueRowIds kDistance = QMShadowRowIds(1);
  static constexpr QMEffectValueRowIds kBlurriness = QMShadowRowIds(2);
  static constexpr QMEffectValueRowIds kAngle = QMShadowRowIds(3);
  static constexpr QMEffectValueRowIds kRed = QMShadowRowIds(4);
  static constexpr QMEffectValueRowIds kGreen = QMShadowRowIds(5);
  static constexpr QMEffectValueRowIds kBlue = QMShadowRowIds(6);
  static constexpr int kSwatch = 2060;

  QMEffectItemShadow(LWindow& dialog, int id, LEffectShadow& item, const LVideoTimeLineControl& timeline);

private:
  QMEffectValueRow opacity_;
  QMEffectValueRow distance_;
  QMEffectValueRow blurriness_;
  QMEffectValueRow angle_;
  QMEffectValueRow red_;
  QMEffectValueRow green_;
  QMEffectValueRow blue_;
};
