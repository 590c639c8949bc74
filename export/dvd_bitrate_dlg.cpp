/*
 * Shows the DVD bit rates in a dialog and writes them back to the caller's settings on OK.
 * InitDialog loads the fields, the two radio buttons decide which of them can be edited, and CmOk
 * brings the numbers into range before storing them. Since the settings are held by reference and
 * written only in CmOk, the caller sees no change before that.
 */
#include "export/dvd_bitrate_dlg.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kVideoRates[] = {"9000", "4000", "2520", "1150"};
// The list is filled in this order, so a list index is also an index into this array.
constexpr const char* kAudioRates[] = {"96", "112", "128", "160", "192", "224", "256", "320", "384"};

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddRadioButton(LDVDBitrateDlg::kAuto, "Calculate bitrate automatically to fit your video on a DVD disk",
                        x + 16, y + 12, 590, 20, LDVDBitrateDlg::kAuto);
  // Both radio buttons pass kAuto as their last argument, which makes them one group.
  dialog.AddRadioButton(LDVDBitrateDlg::kManual, "Setup the bitrate manually", x + 16, y + 36, 590, 20,
                        LDVDBitrateDlg::kAuto);
  dialog.AddGroup(LDVDBitrateDlg::kVideoGroup, "Video Bitrate", x + 16, y + 62, 598, 80);
  dialog.AddStatic(LDVDBitrateDlg::kAverageLabel, "Average bitrate (kbits per second):", x + 30, y + 86, 260);
  dialog.AddComboBox(LDVDBitrateDlg::kAverage, x + 300, y + 84, 120);
  dialog.AddStatic(LDVDBitrateDlg::kMaximumLabel, "Maximum bitrate (kbits per second):", x + 30, y + 112, 260);
  dialog.AddComboBox(LDVDBitrateDlg::kMaximum, x + 300, y + 110, 120);
  dialog.AddStatic(LDVDBitrateDlg::kAudioLabel, "Audio bitrate (kbits per second):", x + 30, y + 154, 260);
  dialog.AddPullDownList(LDVDBitrateDlg::kAudio, x + 300, y + 152, 120, 22);
  if (standardButtons) {
    dialog.AddOkButton();
    dialog.AddCancelButton();
  }
}

}  // namespace

bool LDVDBitrateDlg::Open(LWindow& parent) {
  return LDialog::Open(parent, OpenGenData{630, 246, "DVD Bitrate Settings", false, Layout});
}

void LDVDBitrateDlg::InitDialog() {
  for (int id : {kAverage, kMaximum}) {
    for (const char* rate : kVideoRates) CBAddString(id, rate);
    CBSetNumeric(id);
  }
  CBSetInt(kAverage, settings_.AverageBitrate);
  CBSetInt(kMaximum, settings_.MaximumBitrate);
  int audio = 0;
  for (int i = 0; i < int(std::size(kAudioRates)); ++i) {
    PDLAddString(kAudio, kAudioRates[i]);
    // Index 0 doubles as "not found yet": 192 gives index 4, while a rate that is not listed falls
    // back to the first entry, 96.
    if (audio == 0 && atoi(kAudioRates[i]) == settings_.AudioBitrate) audio = i;
  }
  PDLSetCurSel(kAudio, audio);
  SetRadioCheck(settings_.AutoBitrate ? kAuto : kManual, true);
  // Comes after the radio button is set, because it reads that button.
  EnableControls();
}

void LDVDBitrateDlg::Command(int command, int notification) {
  (void)notification;
  if (command == kAuto || command == kManual) EnableControls();
}

void LDVDBitrateDlg::EnableControls() {
  // Only the two video rates follow the mode; the audio rate can be chosen in both.
  const bool manual = !GetRadioCheck(kAuto);
  EnableControl(kAverage, manual);
  EnableControl(kMaximum, manual);
}

bool LDVDBitrateDlg::CmOk() {
  settings_.AutoBitrate = GetRadioCheck(kAuto);
  // The maximum is settled first because it caps the average: 4000 and 6000 typed as maximum and
  // average are stored as 4000 and 4000, and a maximum of 0 becomes 1.
  const int maximum = std::clamp(CBGetInt(kMaximum), 1, 9000);
  settings_.MaximumBitrate = maximum;
  settings_.AverageBitrate = std::min(std::clamp(CBGetInt(kAverage), 1, 9000), maximum);
  const int audio = PDLGetCurSel(kAudio);
  // With no selection the index is negative, and the first rate is stored.
  settings_.AudioBitrate = atoi(kAudioRates[audio >= 0 && audio < int(std::size(kAudioRates)) ? audio : 0]);
  return true;
}

void LDVDBitrateDlg::CmHelp() { DisplayHelpPage("dvdbitratesettings"); }
