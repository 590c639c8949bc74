#include "ui/effect_item_window_shadow.h"

QMEffectItemShadow::QMEffectItemShadow(LWindow& dialog, int id, LEffectShadow& item,
                                       const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowColourRows(dialog, id, timeline, 7, item, kSwatch),
      opacity_(*this, item.opacity, kOpacity, "Opacity:", 2, 0.1),
      distance_(*this, item.distance, kDistance, "Distance:", 3, 0.01),
      blurriness_(*this, item.blurriness, kBlurriness, "Blurriness:", 2, 1),
      angle_(*this, item.angle, kAngle, "Angle:", 1, 1),
      red_(*this, item.red, kRed, "Red:", 0, 1),
      green_(*this, item.green, kGreen, "Green:", 0, 1),
      blue_(*this, item.blue, kBlue, "Blue:", 0, 1) {
  SetRows({&opacity_, &distance_, &blurriness_, &angle_, &red_, &green_, &blue_});
  SetColourRows(red_, green_, blue_);
}
