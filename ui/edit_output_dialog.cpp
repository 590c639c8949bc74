/*
 * Lets the user edit the resize and frame rate settings of an output block. InitDialog fills the
 * controls from block_, Command keeps width and height in proportion while they are edited, and
 * CmOk checks the entries and writes them back. EnableControls derives what is usable from the
 * check boxes and from whether the format allows another frame rate. The rewriting_ flag separates
 * the dialog's own changes to the size fields from the user's.
 */
#include "ui/edit_output_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "llib/sys/web_pages.h"

namespace {

// EnableControlRange works on runs of ids, so the members of a run must stay together: 106 to 108
// are the width's arrows, text and label, 109 to 111 the height's, 121 to 123 the rate's. An id
// put inside a run would be switched with it.
enum : int {
  kResize = 101,
  kResizeGroup = 103,
  kCrop = 104,
  kShrink = 105,
  kWidthArrows = 106,
  kWidthText = 107,
  kWidthLabel = 108,
  kHeightArrows = 109,
  kHeightText = 110,
  kHeightLabel = 111,
  kKeepRatio = 114,
  kRatioGroup = 116,
  kRatio4x3 = 117,
  kRatio16x9 = 118,
  kLimitRate = 119,
  kRateArrows = 121,
  kRateText = 122,
  kRateLabel = 123,
  kLine = 130,
};

constexpr int kMaximumWidth = 1920;
constexpr int kMaximumHeight = 1080;
constexpr double kMinimumRate = 10.0;
constexpr double kMaximumRate = 1000000.0;

void Layout(LDialog& d, int x, int y, bool standardButtons) {
  d.AddCheckBox(kResize, "Resize Video", x + 16, y + 14, 300, 20);
  d.AddInvisibleRadioGroup(kResizeGroup, x + 30, y + 36, 540, 56);
  d.AddRadioButton(kCrop, "Crop the video to the selected size", x + 36, y + 40, 520, 20);
  d.AddRadioButton(kShrink, "Shrink or enlarge the video to the selected size", x + 36, y + 66, 520, 20);
  d.AddStatic(kWidthLabel, "Width:", x + 36, y + 104, 70);
  d.AddInputUpDown(kWidthArrows, x + 110, y + 100, 90);
  d.AddStatic(kHeightLabel, "Height:", x + 230, y + 104, 70);
  d.AddInputUpDown(kHeightArrows, x + 304, y + 100, 90);
  d.AddCheckBox(kKeepRatio, "Constrain Aspect Ratio", x + 36, y + 136, 300, 20);
  d.AddInvisibleRadioGroup(kRatioGroup, x + 50, y + 158, 500, 28);
  d.AddRadioButton(kRatio4x3, "4:3 (Standard TV)", x + 56, y + 162, 220, 20);
  d.AddRadioButton(kRatio16x9, "16:9 (Widescreen TV)", x + 290, y + 162, 240, 20);
  d.AddCheckBox(kLimitRate, "Limit Frame Rate", x + 16, y + 198, 300, 20);
  d.AddStatic(kRateLabel, "Frames Per Second:", x + 36, y + 232, 160);
  d.AddInputUpDown(kRateArrows, x + 200, y + 228, 120);
  d.AddHLine(kLine, x + 16, y + 284, 553);
  if (standardButtons) {
    d.AddHelpButton();
    d.AddOkButton();
    d.AddCancelButton();
  }
}

}  // namespace

bool LEditOutputDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{585, 332, "Video Output Options", false, Layout});
}

void LEditOutputDlg::InitDialog() {
  SetCheck(kResize, block_.Resize);
  // ResizeType 0 means shrink or enlarge; other values show as crop, which CmOk stores as 1.
  SetRadioCheck(block_.ResizeType == 0 ? kShrink : kCrop, true);
  UDInit(kWidthArrows, 1, kMaximumWidth, 1);
  UDInit(kHeightArrows, 1, kMaximumHeight, 1);
  UDSetInt(kWidthArrows, block_.Width);
  UDSetInt(kHeightArrows, block_.Height);
  HandleUDChange(kWidthArrows, kWidthArrows);
  HandleUDChange(kHeightArrows, kHeightArrows);
  SetCheck(kKeepRatio, block_.ResizeKeepRatio);
  // The ratio buttons are guessed from the size: 1280x720 gives 1.778 and selects 16:9. Anything
  // that is not within 0.01 of 16:9 selects 4:3, such as 720x480 with 1.5. A height of 0 gives
  // ratio 0 instead of a division by zero.
  const double ratio = block_.Height != 0 ? double(block_.Width) / block_.Height : 0;
  const bool wide = std::fabs(4.0 / 3 - ratio) >= 0.01 && std::fabs(16.0 / 9 - ratio) < 0.01;
  SetRadioCheck(wide ? kRatio16x9 : kRatio4x3, true);
  SetCheck(kLimitRate, block_.AllowFramerateChange && block_.ChangeFramerate);
  framerate_.decimals = 2;
  framerate_.minimum = kMinimumRate;
  framerate_.maximum = kMaximumRate;
  framerate_.step = 0.1;
  framerate_.Init(*this, kRateArrows);
  // A changeable rate below 10 is raised to 10 for display; a fixed rate is shown as it is.
  framerate_.SetValue(*this, block_.AllowFramerateChange ? std::max(block_.Framerate, kMinimumRate)
                                                         : block_.FixedFramerate);

  char fixed[128];
  std::snprintf(fixed, sizeof fixed, "The current format only supports a fixed framerate of %.2lf FPS",
                block_.FixedFramerate);
  const bool free = block_.AllowFramerateChange;
  const ToolListItem tips[] = {
      {kResize, "Check this to resize the output video (ie change its resolution)"},
      {kCrop, "Select this to crop the source video to the selected height and width. Any video outside to "
              "selected size will be lost"},
      {kShrink, "Select this to resize the source video to the selected height and width. The source video will be "
                "shrunk or expanded to the desired size."},
      {kHeightArrows, "This is the new height of the output video."},
      {kWidthArrows, "This is the new width of the output video."},
      {kLimitRate, free ? "Check this to change how many frames per second the video is played at (a standard movie "
                          "is shown at 24 fps)"
                        : fixed},
      {kRateArrows, free ? "This is the new framerate the output video will have" : fixed},
  };
  AddTools(tips_, tips, int(std::size(tips)), nullptr, 0);
  CenterToParentOrScreen();
}

void LEditOutputDlg::EnableControls() {
  const bool resize = GetCheck(kResize);
  EnableControlRange(kCrop, kShrink, resize);
  EnableControlRange(kWidthArrows, kWidthLabel, resize);
  EnableControlRange(kHeightArrows, kHeightLabel, resize);
  EnableControl(kKeepRatio, resize);
  // The ratio choice needs both boxes: resizing on and the ratio constrained.
  EnableControlRange(kRatio4x3, kRatio16x9, resize && GetCheck(kKeepRatio));
  EnableControl(kLimitRate, block_.AllowFramerateChange);
  EnableControlRange(kRateArrows, kRateLabel, block_.AllowFramerateChange && GetCheck(kLimitRate));
}

// Clamps both sizes and, when the ratio is constrained, derives one from the other. fromWidth
// tells which field leads.
void LEditOutputDlg::KeepProportions(bool fromWidth) {
  int w = std::clamp(GetInt(kWidthText), 1, kMaximumWidth);
  int h = std::clamp(GetInt(kHeightText), 1, kMaximumHeight);
  if (GetCheck(kKeepRatio)) {
    const double q = GetRadioCheck(kRatio4x3) ? 4.0 / 3 : 16.0 / 9;
    if (fromWidth) {
      // Adding 0.5 rounds to the nearest integer: width 1000 at 16:9 gives 562.5, so 563. If the
      // height would exceed 1080, as for 1600 at 4:3 with 1200, the present height is kept and the
      // width follows from it: 480 gives 640.
      const int taller = int(w / q + 0.5);
      if (taller <= kMaximumHeight)
        h = taller;
      else
        w = int(q * h + 0.5);
    } else {
      // No limit check is needed here: the largest height, 1080, gives 1440 at 4:3 and exactly
      // 1920 at 16:9.
      w = int(q * h + 0.5);
    }
  }
  // Only what differs is rewritten: rewriting the field being typed in would move its caret.
  rewriting_ = true;
  // The text and the arrows' value are compared separately, since either may differ from the
  // result: a typed 5000 has to become 1920.
  if (GetInt(kWidthText) != w || UDGetInt(kWidthArrows) != w) UDSetInt(kWidthArrows, w);
  if (GetInt(kHeightText) != h || UDGetInt(kHeightArrows) != h) UDSetInt(kHeightArrows, h);
  rewriting_ = false;
}

void LEditOutputDlg::Command(int command, int notification) {
  (void)notification;
  // Setting a size field can come back here as a change; without this return KeepProportions would
  // start again in the middle of its own update.
  if (rewriting_) return;
  switch (command) {
    case kWidthArrows:
    // A changed ratio setting takes the width as given and adapts the height.
    case kKeepRatio:
    case kRatio4x3:
    case kRatio16x9:
      KeepProportions(true);
      break;
    case kHeightArrows:
      KeepProportions(false);
      break;
    default:
      break;
  }
}

// Returns false, after pointing at the offending control, when an entry is refused. With resizing
// off, the stored size and resize type stay as they were.
bool LEditOutputDlg::CmOk() {
  block_.Resize = GetCheck(kResize);
  if (block_.Resize) {
    block_.ResizeType = GetRadioCheck(kShrink) ? 0 : 1;
    const int width = std::clamp(GetInt(kWidthText), 1, kMaximumWidth);
    const int height = std::clamp(GetInt(kHeightText), 1, kMaximumHeight);
    // Checked after clamping and before either size is stored. Rounding in KeepProportions can
    // produce odd values: height 480 at 16:9 gives 853, which is refused.
    if (width % 2 != 0) {
      PopupControlDataInvalid(kWidthArrows, "Width must be an even number");
      return false;
    }
    if (height % 2 != 0) {
      PopupControlDataInvalid(kHeightArrows, "Height must be an even number");
      return false;
    }
    block_.Width = width;
    block_.Height = height;
    block_.ResizeKeepRatio = GetCheck(kKeepRatio);
  }
  // A format with a fixed rate never gets a changed one, whatever the box shows.
  block_.ChangeFramerate = block_.AllowFramerateChange && GetCheck(kLimitRate);
  if (block_.ChangeFramerate) {
    LStringLongTemplate<char> text;
    GetText(kRateText, text);
    double rate = 0;
    // The typed text itself is parsed, so text that is no number is refused here. The upper limit
    // is looked at only after parsing succeeded.
    if (!LDecimalInputControl::ParseNumber(text.GetString(), rate) || rate > kMaximumRate) {
      PopupControlDataInvalid(kRateText, "Invalid framerate specified");
      return false;
    }
    // Exactly 10 passes, 9.99 does not.
    if (rate < kMinimumRate) {
      char message[64];
      std::snprintf(message, sizeof message, "Frame rate must be at least %.0f FPS", kMinimumRate);
      PopupControlDataInvalid(kRateText, message);
      return false;
    }
    block_.Framerate = rate;
  }
  return true;
}

void LEditOutputDlg::CmHelp() { LOpenKBWebPage(10070); }
