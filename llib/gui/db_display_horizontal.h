// LDBDisplayHorizontal: the level meter laid out left to right: the scale's numbers above
// (or below) the meter, the meter 12 pixels shorter than the control between its margins,
// the clip warning box at the right end.
#pragma once

#include "llib/gui/db_display_base.h"

class LDBDisplayHorizontal : public LDBDisplayBase {
public:
  void Paint(LPaintContext& ctx) override;
  void EvMouseHover(int x, int y) override;
  int GetMeterWidth() const override;

  int leftMargin = 0;
  int rightMargin = 0;
  int numbersTopOffset = 0;
  int meterBottomMargin = 0;

protected:
  int GetMeterLeft() const override { return leftMargin; }
  int GetMeterTop() const override;
  int GetMeterThickness() const override;
  int GetWarningLeft() const override { return surfaceWidth - rightMargin - kWarningWidth; }
  int GetNumbersTop() const override { return (numbersBelow ? surfaceHeight / 2 : 0) + numbersTopOffset; }
};
