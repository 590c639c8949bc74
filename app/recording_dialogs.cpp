#include "app/recording_dialogs.h"

#include "app/main_dialog.h"
#include "llib/gui/wizard.h"
#include "ui/video_capture_dlg.h"

QMRecordingDialogs::Result QMRecordingDialogs::RunCapture(MainDialog& window) {
  // A component that cannot be loaded was reported by the dialog itself.
  QMVideoCaptureDlg dialog(&window);
  return dialog.Open(window) ? kOk : kCancel;
}

QMRecordingDialogs::Result QMRecordingDialogs::RunRecordAudio(MainDialog&, int, int, const char*) {
  return kNotAvailable;
}

QMRecordingDialogs::Result QMRecordingDialogs::RunNarration(MainDialog&, QMProject&, QMEngine*, int) {
  return kNotAvailable;
}

std::unique_ptr<LWizardPage> QMRecordingDialogs::MakeRecordSettingPage() { return nullptr; }

std::unique_ptr<LWizardPage> QMRecordingDialogs::MakePlaybackSettingPage(const char*) { return nullptr; }
