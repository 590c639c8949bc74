/*
 * Binds five value rows to the vignette's parameters, lists them from strength to blue, and passes
 * the last three on as the swatch's colour, so strength and width take no part in a pick.
 */
#include "ui/effect_item_window_vignette.h"

QMEffectItemWindowVignette::QMEffectItemWindowVignette(LWindow& dialog, int id, LEffectVignette& item,
                                                       const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowColourRows(dialog, id, timeline, 5, item, kSwatch),
      strength_(*this, item.strength, kStrength, "Strength:", 2, 0.1),
      width_(*this, item.width, kWidth, "Width:", 2, 0.1),
      red_(*this, item.red, kRed, "Red:", 2, 0.1),
      green_(*this, item.green, kGreen, "Green:", 2, 0.1),
      blue_(*this, item.blue, kBlue, "Blue:", 2, 0.1) {
  // A chosen colour is an edit but no undo point of its own.
  pickIsUndoPoint_ = false;
  SetRows({&strength_, &width_, &red_, &green_, &blue_});
  SetColourRows(red_, green_, blue_);
}
