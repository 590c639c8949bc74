/*
 * Runs two modal dialogs whose controls are placed by the layout functions handed to
 * LDialog::Open. InitDialog fills the fields, and CmOk copies them back into the members that the
 * getters return. In the size dialog an edit reaches Command as a change report, and FollowRatio
 * writes the other size from it. That write is reported as well, and updating_ absorbs the report
 * so the two fields do not chase each other.
 */
#include "ui/format_dialogs.h"

#include <algorithm>
#include <cmath>

#include "llib/gen/string_long.h"

namespace {

// Each text field's id is its arrows' id plus one. FollowRatio relies on this when it reads the
// other field as target + 1.
enum : int {
  kWidthArrows = 102,
  kWidthText = 103,
  kWidthLabel = 104,
  kHeightArrows = 106,
  kHeightText = 107,
  kHeightLabel = 108,
  kKeepRatio = 109,
  kWidthChanged = 1000,
  kHeightChanged = 1001,
};

enum : int {
  kRateArrows = 101,
  kRateText = 102,
  kRateLabel = 103,
};

// Wider than what CmOk accepts: 5000 can be typed as a width, and is refused with a message on OK
// instead of being cut silently.
constexpr int kMaximumSize = 65535;

void ResolutionLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kWidthLabel, "Width:", x + 16, y + 20, 60);
  dialog.AddInputUpDown(kWidthArrows, x + 80, y + 18, 90);
  dialog.AddStatic(kHeightLabel, "Height:", x + 190, y + 20, 60);
  dialog.AddInputUpDown(kHeightArrows, x + 254, y + 18, 90);
  dialog.AddCheckBox(kKeepRatio, "Keep aspect ratio", x + 16, y + 52, 300, 20);
  if (standardButtons) {
    dialog.AddOkButton();
    dialog.AddCancelButton();
  }
}

void FramerateLayout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kRateLabel, "Frame Rate:", x + 16, y + 20, 100);
  dialog.AddInputUpDown(kRateArrows, x + 120, y + 18, 110);
  if (standardButtons) {
    dialog.AddOkButton();
    dialog.AddCancelButton();
  }
}

// The typed number held to what the arrows offer.
int TypedSize(LWindow& window, int text) { return std::clamp(window.GetInt(text), 1, kMaximumSize); }

}  // namespace

// A ratio of 0 doubles as "off", so a height of 0 both avoids the division and hides the check
// box.
LCustomResolutionDlg::LCustomResolutionDlg(int width, int height, bool keepRatio)
    : width_(width), height_(height), ratio_(keepRatio && height > 0 ? double(width) / height : 0) {}

bool LCustomResolutionDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{450, 118, "Custom Resolution", false, ResolutionLayout});
}

void LCustomResolutionDlg::InitDialog() {
  UDInit(kWidthArrows, 1, kMaximumSize, 1);
  UDInit(kHeightArrows, 1, kMaximumSize, 1);
  UDSetInt(kWidthArrows, width_);
  UDSetInt(kHeightArrows, height_);
  ShowControl(kKeepRatio, ratio_ != 0);
  SetCheck(kKeepRatio, ratio_ != 0);
  // Change reports are asked for after both starting sizes are in place, so that filling the
  // fields is not taken for an edit.
  HandleUDChange(kWidthArrows, kWidthChanged);
  HandleUDChange(kHeightArrows, kHeightChanged);
  SetFocus(kWidthText);
  SetTextSelectionAll(kWidthText);
}

void LCustomResolutionDlg::FollowRatio(int changedArrows) {
  if (ratio_ == 0 || !GetCheck(kKeepRatio)) return;
  const bool widthChanged = changedArrows == kWidthArrows;
  const int from = TypedSize(*this, widthChanged ? kWidthText : kHeightText);
  // Opened at 1920 x 1080, a typed width of 1000 gives 1000 / 1.778 = 562.5, rounded to 563; a
  // typed height of 720 gives 720 * 1.778 = 1280.
  const double to = widthChanged ? from / ratio_ : from * ratio_;
  const int target = widthChanged ? kHeightArrows : kWidthArrows;
  const int value = std::clamp(int(std::lround(to)), 1, kMaximumSize);
  // Only a size that changes reports back; waiting for an echo that never comes would
  // swallow the user's next change.
  if (GetInt(target + 1) == value) return;
  // Raised before the write, so it already stands if the report arrives from inside UDSetInt.
  updating_ = true;
  UDSetInt(target, value);
}

void LCustomResolutionDlg::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kWidthChanged:
    case kHeightChanged:
      if (updating_) {
        updating_ = false;
        return;
      }
      FollowRatio(command == kWidthChanged ? kWidthArrows : kHeightArrows);
      break;
    case kKeepRatio:
      // Ticking the box again takes the width as the size to keep and recomputes the height, by
      // the ratio the dialog was opened with.
      FollowRatio(kWidthArrows);
      break;
    default:
      break;
  }
}

bool LCustomResolutionDlg::CmOk() {
  const int width = TypedSize(*this, kWidthText);
  const int height = TypedSize(*this, kHeightText);
  LStringLongTemplate<char> message;
  if (width > kMaximumWidth) {
    message.sprintf("Please enter a width that is no more than %d pixels.", kMaximumWidth);
    PopupControlDataInvalid(kWidthText, message.GetString());
    return false;
  }
  if (height > kMaximumHeight) {
    message.sprintf("Please enter a height that is no more than %d pixels.", kMaximumHeight);
    PopupControlDataInvalid(kHeightText, message.GetString());
    return false;
  }
  // Both sizes are stored together once both have passed, so a refused or cancelled dialog still
  // returns the sizes it was constructed with.
  width_ = width;
  height_ = height;
  return true;
}

void LCustomResolutionDlg::CmHelp() { DisplayHelpPage("resolution"); }

LCustomFramerateDlg::LCustomFramerateDlg(double frameRate) : frameRate_(frameRate) {}

bool LCustomFramerateDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{540, 92, "Custom Frame Rate", false, FramerateLayout});
}

void LCustomFramerateDlg::InitDialog() {
  input_.decimals = 3;
  input_.minimum = 1;
  input_.maximum = 144;
  input_.step = 1;
  input_.Init(*this, kRateArrows);
  // A rate that is not finite opens as 25, since clamping cannot repair a NaN; 200 opens as 144.
  input_.SetValue(*this, std::isfinite(frameRate_) ? std::clamp(frameRate_, input_.minimum, input_.maximum) : 25.0);
  SetFocus(kRateText);
  SetTextSelectionAll(kRateText);
}

bool LCustomFramerateDlg::CmOk() {
  frameRate_ = input_.GetValue(*this);
  return true;
}

void LCustomFramerateDlg::CmHelp() { DisplayHelpPage("framerate"); }
