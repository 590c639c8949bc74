/*
 * Puts together the border panel's value rows and colour swatch through its base class, and hands
 * a width dragged in the preview widget to the width row.
 */
#include "ui/effect_item_window_border.h"

QMEffectItemWindowBorder::QMEffectItemWindowBorder(LWindow& dialog, int id, LEffectBorder& item,
                                                   const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowColourRows(dialog, id, timeline, 4, item, kSwatch),
      width_(*this, item.width, kWidth, "Width:", 3, 0.005),
      red_(*this, item.red, kRed, "Red:", 2, 0.1),
      green_(*this, item.green, kGreen, "Green:", 2, 0.1),
      blue_(*this, item.blue, kBlue, "Blue:", 2, 0.1),
      widget_(*this, item) {
  SetRows({&width_, &red_, &green_, &blue_});
  SetColourRows(red_, green_, blue_);
}

void QMEffectItemWindowBorder::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  // The earlier value is put back rather than false, so a call made during another edit leaves
  // editing_ true.
  const bool outer = editing_;
  editing_ = true;
  width_.Take(widget_.GetWidth());
  editing_ = outer;
}
