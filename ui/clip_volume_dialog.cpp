/*
 * Edits a gain as a slider position from 0 to 100 and a mute tick, working on the dialog's own
 * copies. InitDialog builds the controls and sets them from those copies, Command follows the
 * slider while it moves, and CmOk takes the final values. QMClipVolumeDlgOpen copies them to the
 * caller only after OK.
 */
#include "ui/clip_volume_dialog.h"

#include <cmath>
#include <string>

#include "project/volume_percent.h"

namespace {

enum : int {
  kQuietPicture = 1000,
  kSlider = 1001,
  kLoudPicture = 1002,
  kMute = 1003,
  kSliderMoved = 1004,
  kPercent = 1005,
};

// The slider's level as a number beside it: "85%".
std::string PercentText(int position) { return std::to_string(position) + "%"; }

}  // namespace

void QMClipVolumeDlg::InitDialog() {
  SetCaption("Clip Volume");
  AddBitmap(kQuietPicture, 16, 22, 20, 20);
  SetPictureImage(kQuietPicture, 520);
  AddHTrackBar(kSlider, LTrackBarFlags(), 44, 20, 312, 0, 100);
  AddBitmap(kLoudPicture, 364, 22, 20, 20);
  SetPictureImage(kLoudPicture, 521);
  AddCheckBox(kMute, "Mute", 16, 56, 200, 20);
  LStaticFlags right;
  right.alignment = 2;
  AddStatic(kPercent, "", right, 256, 58, 100);
  AddOkButton();
  AddCancelButton();
  AddHelpButton();
  int width = 0, height = 0;
  GetClientSize(width, height);
  LayoutOkCancelHelp(0, 0, width, height);

  // The share of full level is rounded to a whole step: -6 dB is about 0.501 and opens at 50.
  TBSetPosition(kSlider, int(std::lround(QMGetVolumePercentFromDB(gain) * 100)));
  // Command rewrites this label only when the slider reports a move, so the first text is set
  // here.
  SetText(kPercent, PercentText(TBGetPosition(kSlider)).c_str());
  HandleHTBChange(kSlider, kSliderMoved);
  SetCheck(kMute, mute);
}

void QMClipVolumeDlg::Command(int command, int notification) {
  (void)notification;
  if (command != kSliderMoved) return;
  int position = TBGetPosition(kSlider);
  gain = QMGetDBFromVolumePercent(position * 0.01);
  if (ControlRef slider = FindControlHandle(kSlider)) slider->SetHelpTag(std::to_string(position));
  SetText(kPercent, PercentText(position).c_str());
}

bool QMClipVolumeDlg::CmOk() {
  // The gain is taken from the slider even if it never moved, so it comes back rounded to a step:
  // -6 dB returns as the level of 0.5, about -6.02 dB.
  gain = QMGetDBFromVolumePercent(TBGetPosition(kSlider) * 0.01);
  mute = GetCheck(kMute);
  return true;
}

void QMClipVolumeDlg::CmHelp() { DisplayHelpPage("editing_volumelevels"); }

bool QMClipVolumeDlgOpen(LWindow& parent, LdB<float>& gain, bool& mute) {
  QMClipVolumeDlg dialog(gain, mute);
  // The dialog's gain may already have followed the slider by now. Leaving here drops it.
  if (!dialog.OpenBlankNonResizable(parent, 200, 60)) return false;
  gain = dialog.gain;
  mute = dialog.mute;
  return true;
}
