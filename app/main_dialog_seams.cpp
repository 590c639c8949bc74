// The shell's members that later work fills: until then each tells the user that what they
// chose is not available yet, and changes nothing.
#include "app/main_dialog.h"

void MainDialog::CmAddOrvaneLib() { ReportNotAvailable(qmcall::Text("CmAddOrvaneLib")); }
void MainDialog::CmCapture() { ReportNotAvailable(qmcall::Text("CmCapture")); }
void MainDialog::CmOpenRecordAudioDialog() {
  ReportNotAvailable(qmcall::Text("CmOpenRecordAudioDialog"));
}
void MainDialog::CmOpenNarrationDialog() {
  ReportNotAvailable(qmcall::Text("CmOpenNarrationDialog"));
}
void MainDialog::CmAudioSetupWizard() { ReportNotAvailable(qmcall::Text("CmAudioSetupWizard")); }
void MainDialog::EvPowerResume() { ReportNotAvailable(qmcall::Text("EvPowerResume")); }
