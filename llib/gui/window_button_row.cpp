// The row of standard buttons at the bottom of a dialog: Help at the left, OK at the right
// and Cancel beside it, and an extra button left of Cancel.
#include <algorithm>

#include "llib/gui/window.h"

namespace {

constexpr int kButtonHeight = 20;

struct ButtonRow {
  int top;
  int right;  // the next button ends here
};

// Help, OK and Cancel; the row's state after Cancel.
ButtonRow PlaceStandardButtons(LWindow& window, int x, int y, int width, int height) {
  ButtonRow row{y + height - 36, x + width - 16};
  if (window.IsControlValid(kLCommandHelp))
    window.MoveControlPixels(kLCommandHelp, x + 16, row.top, 20, 20);
  if (window.IsControlValid(kLCommandOk)) {
    int okWidth = window.MeasureOkButtonWidthPixels();
    window.MoveControlPixels(kLCommandOk, row.right - okWidth, row.top, okWidth, kButtonHeight);
    row.right -= okWidth + 10;
  }
  if (window.IsControlValid(kLCommandCancel)) {
    int cancelWidth = window.MeasureCancelButtonWidthPixels();
    window.MoveControlPixels(kLCommandCancel, row.right - cancelWidth, row.top, cancelWidth, kButtonHeight);
    row.right -= cancelWidth + 10;
  }
  return row;
}

}  // namespace

void LWindow::LayoutOkCancelHelp(int x, int y, int width, int height) { PlaceStandardButtons(*this, x, y, width, height); }

void LWindow::LayoutOkCancelHelpSpecial(int extraId, int x, int y, int width, int height) {
  ButtonRow row = PlaceStandardButtons(*this, x, y, width, height);
  if (IsControlValid(extraId)) {
    int extraWidth = std::max(100, MeasureButtonWidthPixels(extraId));
    MoveControlPixels(extraId, row.right - extraWidth, row.top, extraWidth, kButtonHeight);
  }
}
