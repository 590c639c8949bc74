// The shell's members that later work fills: until then each tells the user that what they
// chose is not available yet, and changes nothing.
#include <algorithm>
#include <cstdio>

#include "app/main_dialog.h"
#include "llib/gui/screen.h"

void MainDialog::CmAddOrvaneLib() { ReportNotAvailable(qmcall::Text("CmAddOrvaneLib")); }
void MainDialog::CmCapture() { ReportNotAvailable(qmcall::Text("CmCapture")); }
void MainDialog::CmOpenRecordAudioDialog() {
  ReportNotAvailable(qmcall::Text("CmOpenRecordAudioDialog"));
}
void MainDialog::CmScreenshot() { ReportNotAvailable(qmcall::Text("CmScreenshot")); }
void MainDialog::CmScreenshotGo() { ReportNotAvailable(qmcall::Text("CmScreenshotGo")); }
void MainDialog::CmOpenNarrationDialog() {
  ReportNotAvailable(qmcall::Text("CmOpenNarrationDialog"));
}
void MainDialog::CmAudioSetupWizard() { ReportNotAvailable(qmcall::Text("CmAudioSetupWizard")); }
void MainDialog::CmTextToSpeech() { ReportNotAvailable(qmcall::Text("CmTextToSpeech")); }
void MainDialog::CmSnapshotAtResolution(int command, bool sequence) {
  ReportNotAvailable(qmcall::Text("CmSnapshotAtResolution", command, sequence));
}
void MainDialog::CmSnapshot(bool sequence) {
  ReportNotAvailable(qmcall::Text("CmSnapshot", sequence));
}
void MainDialog::CmSaveAudioFile() { ReportNotAvailable(qmcall::Text("CmSaveAudioFile")); }
void MainDialog::CmSubtitles() { ReportNotAvailable(qmcall::Text("CmSubtitles")); }
void MainDialog::CmDevicePluggedIn(const char* device) {
  ReportNotAvailable(qmcall::Text("CmDevicePluggedIn", device));
}
void MainDialog::EvPowerResume() { ReportNotAvailable(qmcall::Text("EvPowerResume")); }
void MainDialog::CmDisplaySortListPopup() {
  ReportNotAvailable(qmcall::Text("CmDisplaySortListPopup"));
}
void MainDialog::EvSelectedTrackRightClick(intptr_t a, intptr_t b) {
  ReportNotAvailable(qmcall::Text("EvSelectedTrackRightClick", a, b));
}
void MainDialog::EvSelectedSequenceRegionRightClick() {
  ReportNotAvailable(qmcall::Text("EvSelectedSequenceRegionRightClick"));
}
void MainDialog::EvSequenceTimelineRightClick() {
  ReportNotAvailable(qmcall::Text("EvSequenceTimelineRightClick"));
}
void MainDialog::EvSequenceTabBarTabRightClicked(uint32_t sequence) {
  ReportNotAvailable(qmcall::Text("EvSequenceTabBarTabRightClicked", sequence));
}
void MainDialog::EvPreviewTabBarRightClicked() {
  ReportNotAvailable(qmcall::Text("EvPreviewTabBarRightClicked"));
}

void MainDialog::PopulateScreenshotMenu(LPopupMenu& menu) {
  char text[64];
  LRectangle all{0, 0, 0, 0};
  const int monitors = LScreen::GetNumberOfMonitors();
  for (int i = 0; i < monitors; ++i) {
    LRectangle r;
    if (!LScreen::GetMonitorProperties(static_cast<unsigned long>(i), r))
      continue;
    if (i == 0) {
      all = r;
    } else {
      all.left = std::min(all.left, r.left), all.top = std::min(all.top, r.top);
      all.right = std::max(all.right, r.right), all.bottom = std::max(all.bottom, r.bottom);
    }
  }
  snprintf(text, sizeof text, "Entire Desktop (%i x %i)", all.right - all.left,
           all.bottom - all.top);
  menu.AppendMenuItem(1017, text);
  for (int i = 0; i < monitors; ++i) {
    LRectangle r;
    if (!LScreen::GetMonitorProperties(static_cast<unsigned long>(i), r))
      continue;
    snprintf(text, sizeof text, "Monitor %i (%i x %i)", i + 1, r.right - r.left, r.bottom - r.top);
    menu.AppendMenuItem(1018 + i, text);
  }
}
