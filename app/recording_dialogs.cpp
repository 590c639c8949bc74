#include "app/recording_dialogs.h"

#include "app/main_dialog.h"
#include "llib/gui/wizard.h"
#include "engine/engine.h"
#include "ui/audio_setup_pages.h"
#include "ui/narration_dialog.h"
#include "ui/record_audio_dialog.h"
#include "ui/video_capture_dlg.h"

QMRecordingDialogs::Result QMRecordingDialogs::RunCapture(MainDialog& window) {
  // A component that cannot be loaded was reported by the dialog itself.
  QMVideoCaptureDlg dialog(&window);
  return dialog.Open(window) ? kOk : kCancel;
}

// The strip is as wide and high as it is laid out: 540 x 50.
QMRecordingDialogs::Result QMRecordingDialogs::RunRecordAudio(MainDialog& window, int, int, const char* caption) {
  QMRecordAudioDialog dialog(window);
  return dialog.Open(window.GetWindowRef(), caption != nullptr ? caption : "") ? kOk : kCancel;
}

QMRecordingDialogs::Result QMRecordingDialogs::RunNarration(MainDialog& window, QMProject& project, QMEngine* engine,
                                                            int position) {
  // Without an engine the narration goes over silence.
  std::unique_ptr<LNarrationDialog> dialog =
      engine != nullptr ? std::make_unique<LNarrationDialog>(window, project, engine->sourceServices, position)
                        : std::make_unique<LNarrationDialog>(window, LSoundSource(), position);
  return dialog->Open(window.GetWindowRef()) ? kOk : kCancel;
}

std::unique_ptr<LWizardPage> QMRecordingDialogs::MakeRecordSettingPage() {
  return std::make_unique<LRecordSettingPage>();
}

std::unique_ptr<LWizardPage> QMRecordingDialogs::MakePlaybackSettingPage(const char* testSoundPath) {
  return std::make_unique<LPlaybackSettingPage>(testSoundPath != nullptr ? testSoundPath : "");
}
