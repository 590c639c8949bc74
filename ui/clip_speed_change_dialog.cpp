/*
 * Turns a clip's speed factor into a whole percent plus a reverse tick for editing, and turns the
 * answer back into a factor. The constructor reads the caller's variables and keeps references to
 * them. Open builds the controls through Layout, and InitDialog fills them. Command serves Reset,
 * and CmOk is the one place that writes through the references, so the caller's variables must
 * outlive the dialog and stay as they were unless CmOk accepts.
 */
#include "ui/clip_speed_change_dialog.h"

#include <algorithm>
#include <cmath>

namespace {

enum : int {
  kSpeedLabel = 103,
  kSpeedArrows = 104,
  kSpeedText = 105,
  kReset = 106,
  kReverse = 108,
  kKeepPitch = 109,
  kLine = 110,
};

constexpr int kWidth = 540;
constexpr int kHeight = 161;
constexpr int kMinimumPercent = 1;
constexpr int kMaximumPercent = 800;

// Percent cut toward zero. The cut forgives the last bit of a product such as 0.29 x 100 =
// 28.999..., so that a speed this dialog wrote opens as it was written.
int32_t PercentOf(double speed) {
  // NaN would pass through clamp and make the integer cast undefined, so a factor that is not
  // finite opens as 100.
  if (!std::isfinite(speed)) return 100;
  // Clamping comes before the cast so that a huge factor still fits: 12.0 becomes 800 and -12.0
  // becomes -800.
  double percent = std::clamp(speed * 100.0, -double(kMaximumPercent), double(kMaximumPercent));
  return int32_t(std::trunc(percent + (percent < 0 ? -1e-9 : 1e-9)));
}

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(kSpeedLabel, "Speed (%):", x + 16, y + 20, 90);
  dialog.AddInputUpDown(kSpeedArrows, x + 110, y + 18, 90);
  dialog.AddButton(kReset, "Reset", false, x + 214, y + 16, 90, 22);
  dialog.AddCheckBox(kReverse, "Play clip in reverse", x + 16, y + 54, 500, 20);
  dialog.AddCheckBox(kKeepPitch, "Keep audio pitch unchanged", x + 16, y + 80, 500, 20);
  dialog.AddHLine(kLine, x + 16, y + kHeight - 48, kWidth - 32);
  if (standardButtons) {
    dialog.AddHelpButton();
    dialog.AddOkButton("Set");
    dialog.AddCancelButton();
  }
}

void SetTip(LWindow& window, int id, const char* text) {
  // An id without a control is skipped.
  if (ControlRef control = window.FindControlHandle(id)) control->SetHelpTag(text);
}

}  // namespace

QMClipSpeedChangeDlg::QMClipSpeedChangeDlg(double& speed, bool& pitchFollowsSpeed)
    : percent_(PercentOf(speed)), speed_(speed), pitchFollowsSpeed_(pitchFollowsSpeed) {}

bool QMClipSpeedChangeDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, "Speed Change", false, Layout});
}

void QMClipSpeedChangeDlg::InitDialog() {
  UDInit(kSpeedArrows, kMinimumPercent, kMaximumPercent, 1);
  // The arrows hold the size only, and the sign lives in the reverse box: -0.5 gives percent_ -50,
  // shown as 50 with the box ticked.
  UDSetInt(kSpeedArrows, std::abs(percent_));
  SetCheck(kReverse, percent_ < 0);
  // The box asks the opposite of the flag, so it is inverted here and again in CmOk.
  SetCheck(kKeepPitch, !pitchFollowsSpeed_);
  const char* speedTip = "Enter the speed at which you want your clip to play, in percents.";
  SetTip(*this, kSpeedArrows, speedTip);
  SetTip(*this, kSpeedText, speedTip);
  SetTip(*this, kReset, "Reset values to defaults.");
  SetTip(*this, kReverse, "If this checkbox is checked, then the clip will play in reverse.");
  SetTip(*this, kKeepPitch,
         "If checked, audio output (if any) will not have its pitch changed. Useful when you want "
         "to speed up or "
         "slow down voice but still be able to understand it.");
  SetFocus(kSpeedText);
  SetTextSelectionAll(kSpeedText);
}

void QMClipSpeedChangeDlg::Command(int command, int notification) {
  (void)notification;
  if (command != kReset) return;
  // Reset touches the controls only. The pitch box keeps its state.
  UDSetInt(kSpeedArrows, 100);
  SetCheck(kReverse, false);
}

bool QMClipSpeedChangeDlg::CmOk() {
  // The typed text, not the arrows, which hold any text to their range.
  int typed = GetInt(kSpeedText);
  // Nothing has been written yet at this point, and false keeps the dialog open for another try.
  if (typed <= 0) {
    PopupControlDataInvalid(kSpeedText, "Invalid speed");
    return false;
  }
  // Typed is at least 1 here, so only the top needs a cut: 900 with reverse ticked ends as -800, a
  // factor of -8.0.
  percent_ = std::min(typed, kMaximumPercent);
  if (GetCheck(kReverse)) percent_ = -percent_;
  speed_ = percent_ / 100.0;
  pitchFollowsSpeed_ = !GetCheck(kKeepPitch);
  return true;
}

void QMClipSpeedChangeDlg::CmHelp() { DisplayHelpPage("effects_speedchange"); }

bool QMOpenClipSpeedChangeDialog(LWindow& parent, double& speed, bool& pitchFollowsSpeed) {
  QMClipSpeedChangeDlg dialog(speed, pitchFollowsSpeed);
  return dialog.Open(parent);
}
