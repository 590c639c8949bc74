// LGuiColorPickerDialog: the program's own small colour picker, "Color Picker": a slider
// from 0 to 255 for each of red, green and blue with its value beside it, and a swatch of
// the colour they make. It is centred on a point given relative to its parent's position and
// kept on the parent's display.
#pragma once

#include "llib/gui/color_swatch.h"
#include "llib/gui/dialog.h"

class LGuiColorPickerDialog : public LDialog {
public:
  enum : int {
    kSwatch = 101,
    kRedLabel = 102,
    kRed = 103,
    kRedValue = 104,
    kGreenLabel = 105,
    kGreen = 106,
    kGreenValue = 107,
    kBlueLabel = 108,
    kBlue = 109,
    kBlueValue = 110,
  };

  explicit LGuiColorPickerDialog(const LGuiColor& colour) : swatch_(colour) {}

  void InitDialog() override;
  void Command(int command, int notification) override;

  const LGuiColor& GetColor() const { return swatch_.GetColor(); }

  // Where the dialog's centre goes, relative to the parent window's position.
  int centreX = 0;
  int centreY = 0;

private:
  LColorSwatch swatch_;
};

// Runs the dialog over the parent, centred on (x, y) of it, starting from the colour; on OK
// the colour becomes the one chosen and the answer is true, else it stays as it was.
bool LGuiOpenColorPickerDialog(LWindow& parent, int x, int y, LGuiColor& colour);
