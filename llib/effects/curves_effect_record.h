// LEffectCurves: the colour-curves effect: a master tone curve applied to
// red, green and blue alike and one curve per channel. Curves are not
// keyframed; the effect counts as enabled whatever they hold.
#pragma once

#include "llib/effects/curve_settings.h"
#include "llib/effects/effect_item.h"

class LEffectCurves : public LEffectItem {
public:
  LEffectCurves() : LEffectItem(42) {}
  LEffectCurves(const LEffectCurves&) = default;

  bool IsAnimated() const override { return false; }
  // "rgbcount=%d" and "&rgbx%d=%d&rgby%d=%d" per point, then the same for
  // "red", "green" and "blue".
  void SaveToString(LStringLongTemplate<char>& text) const override;
  // Every curve starts as the identity and takes the points the text gives.
  bool LoadFromString(const char* text) override;

  LCurveSettings master;
  LCurveSettings red;
  LCurveSettings green;
  LCurveSettings blue;
};
