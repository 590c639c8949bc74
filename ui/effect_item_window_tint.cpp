/*
 * Binds four value rows to the tint's parameters and names red, green and blue as the swatch's
 * colour. The rows are members built after the base, so they are handed over in the constructor's
 * body.
 */
#include "ui/effect_item_window_tint.h"

QMEffectItemWindowTint::QMEffectItemWindowTint(LWindow& dialog, int id, LEffectTint& item,
                                               const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowColourRows(dialog, id, timeline, 4, item, kSwatch),
      red_(*this, item.red, kRed, "Red:", 2, 0.1),
      green_(*this, item.green, kGreen, "Green:", 2, 0.1),
      blue_(*this, item.blue, kBlue, "Blue:", 2, 0.1),
      intensity_(*this, item.intensity, kIntensity, "Intensity:", 2, 0.1) {
  SetRows({&red_, &green_, &blue_, &intensity_});
  SetColourRows(red_, green_, blue_);
}
