/*
 * Edits a private copy of the DVD settings in an embedded panel. The bit rate dialog works
 * directly on that copy, while the radio buttons are read into it only by SaveSettings, which then
 * hands the whole copy to the caller. InitDialog creates the controls without real positions, and
 * LayoutControls places them.
 */
#include "export/dvd_export_panel.h"

#include <algorithm>

#include "export/dvd_bitrate_dlg.h"
#include "llib/sys/web_pages.h"

void LDVDExportPanel::InitDialog() {
  AddStatic(kFormatLabel, "Video Format:");
  AddRadioButton(kNTSC, "NTSC", 0, 0, 80, 20, kNTSC);
  AddRadioButton(kPAL, "PAL", 0, 0, 80, 20, kNTSC);
  AddHyperLink(kWhatsThis, "What's this?");
  AddStatic(kAspectLabel, "Video Aspect Ratio:");
  AddRadioButton(kNormal, " Normal (4:3)", 0, 0, 160, 20, kNormal);
  AddRadioButton(kWide, " Wide Screen (16:9)", 0, 0, 160, 20, kNormal);
  AddButton(kAdvanced, "Advanced...");
  SetRadioCheck(settings_.NTSC ? kNTSC : kPAL, true);
  SetRadioCheck(settings_.Widescreen ? kWide : kNormal, true);
}

void LDVDExportPanel::Command(int command, int notification) {
  (void)notification;
  if (command == kWhatsThis) {
    LOpenKBWebPage(10231);
  } else if (command == kAdvanced) {
    LDVDBitrateDlg dialog(settings_);
    // The dialog opens over the host window if there is one, else over the panel itself.
    dialog.Open(GetHost() ? *GetHost() : *this);
  }
}

void LDVDExportPanel::SaveSettings(LVideoExportSettings::tagDisc::tagDVD& settings) {
  // Until this runs, GetSettings returns the earlier format and aspect, though new bit rates are
  // already in it.
  settings_.NTSC = GetRadioCheck(kNTSC);
  settings_.Widescreen = GetRadioCheck(kWide);
  settings = settings_;
}

void LDVDExportPanel::LayoutControls(int x, int y, int width, int height) {
  const int labelWidth =
      std::max(MeasureStaticTextWidthPixels(kFormatLabel), MeasureStaticTextWidthPixels(kAspectLabel)) + 8;
  const int left = x + 10;
  const bool oneRow = height <= kOneRowHeight;
  // The link ends 190 pixels after the label's start plus its width, so 200 keeps the groups
  // apart. With labels of 120, a width of 700 gives column 350 and a width of 600 gives 320.
  const int column = oneRow ? std::max(labelWidth + 200, width / 2) : 0;
  MoveControlPixels(kFormatLabel, left, y + 10, labelWidth, 18);
  MoveControlPixels(kNTSC, left + labelWidth, y + 8, 80, 20);
  MoveControlPixels(kWhatsThis, left + labelWidth + 90, y + 10, 100, 18);
  MoveControlPixels(kPAL, left + labelWidth, y + 32, 80, 20);
  const int aspectLeft = left + column, aspectTop = oneRow ? y : y + 62;
  MoveControlPixels(kAspectLabel, aspectLeft, aspectTop + 10, labelWidth, 18);
  MoveControlPixels(kNormal, aspectLeft + labelWidth, aspectTop + 8, 170, 20);
  MoveControlPixels(kWide, aspectLeft + labelWidth, aspectTop + 32, 170, 20);
  const int advancedWidth = MeasureButtonWidthPixels(kAdvanced);
  // The button goes below the radio buttons: at y + 62 in one row, at y + 124 when the groups are
  // stacked.
  MoveControlPixels(kAdvanced, left, (oneRow ? y + 62 : aspectTop + 62), advancedWidth, 24);
}
