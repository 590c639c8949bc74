#include "app/recording_dialogs.h"

#include "llib/gui/wizard.h"

QMRecordingDialogs::Result QMRecordingDialogs::RunCapture(MainDialog&) { return kNotAvailable; }

QMRecordingDialogs::Result QMRecordingDialogs::RunRecordAudio(MainDialog&, int, int, const char*) {
  return kNotAvailable;
}

QMRecordingDialogs::Result QMRecordingDialogs::RunNarration(MainDialog&, QMProject&, QMEngine*, int) {
  return kNotAvailable;
}

std::unique_ptr<LWizardPage> QMRecordingDialogs::MakeRecordSettingPage() { return nullptr; }

std::unique_ptr<LWizardPage> QMRecordingDialogs::MakePlaybackSettingPage(const char*) { return nullptr; }
