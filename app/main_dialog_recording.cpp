// The main window's recording commands: video capture, audio recording, narration and the
// audio set-up wizard with its test sound, and the refresh of the previews after the
// computer wakes. The dialogs and pages are the recording subsystem's (app/recording_dialogs.h).
#include "app/audio_wizard_sound.h"
#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "llib/gui/wizard.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/user_setting_values.h"
#include "project/project.h"
#include "project/sequence.h"

// One row for each wizard page, in the order CmAudioSetupWizard adds them: row 0 goes with the
// recording page, row 1 with the playback page.
const MainDialog::QMAudioWizardPage MainDialog::kAudioWizardPages[2] = {
    {"Microphone Connection and Record Volume", "Microphone Connection and Record Volume",
     "Is my microphone working and is the recording volume appropriate?", 684, 298},
    {"Soundcard and Playback Volume", "Audio Output Device and Volume", "", 684, 179},
};

// Made on first use and then kept, so all the recording commands share one object.
QMRecordingDialogs& MainDialog::RecordingDialogs() {
  if (recordingDialogs_ == nullptr) recordingDialogs_ = MakeRecordingDialogs();
  return *recordingDialogs_;
}

void MainDialog::CmCapture() {
  // The capture threads need the processor and the disk to themselves.
  Engine().StopAllQueues();
  const QMRecordingDialogs::Result result = RecordingDialogs().RunCapture(*this);
  // Runs for every answer and before the report, so a cancelled or unavailable capture does not
  // leave the queues stopped.
  Engine().StartAllQueues();
  if (result == QMRecordingDialogs::kNotAvailable) ReportNotAvailable(qmcall::Text("CmCapture"));
}

void MainDialog::CmOpenRecordAudioDialog() {
  // Goes first because the dialog must open with bRecordAudioUndoTaken already cleared.
  EvRecordAudioDialogOpened();
  const QMRecordingDialogs::Result result = RecordingDialogs().RunRecordAudio(*this, 540, 50, "");
  if (result == QMRecordingDialogs::kOk)
    UpdateSequencePreview();
  else if (result == QMRecordingDialogs::kNotAvailable)
    ReportNotAvailable(qmcall::Text("CmOpenRecordAudioDialog"));
}

void MainDialog::CmOpenNarrationDialog() {
  QMProject& project = *data_.GetProject();
  const QMSequence* sequence = project.GetSequence();
  // A sequence that exists but has no length is refused like a missing one.
  if (sequence == nullptr || sequence->GetMaxDuration(false) <= 0) {
    DisplayNotice("You can not narrate an empty sequence.", "Sequence Is Empty");
    return;
  }
  // Only an engine of this kind has a QMEngine to lend; with any other the narration dialog is
  // given null.
  auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  QMEngine* engine = over != nullptr ? &over->GetEngine() : nullptr;
  if (RecordingDialogs().RunNarration(*this, project, engine, GetEditViews().GetTimelinePosition()) ==
      QMRecordingDialogs::kNotAvailable)
    ReportNotAvailable(qmcall::Text("CmOpenNarrationDialog"));
}

void MainDialog::CmAudioSetupWizard() {
  LFilePathBuffer folder;
  // The folder is tested for writing only once its path is known; either failure ends the command
  // before a sound is made.
  if (!QMGetCacheFolder(folder) || !LFile::TestFolderWritable(folder)) {
    TellFolderNotWritable(folder);
    return;
  }
  QMAudioWizardSound sound(folder);
  // The sound stays in the cache folder between runs, so the job runs only when it is not there
  // yet. The job refers to the local sound, which outlives RunJob.
  if (!sound.IsMade()) {
    QMMainDialogJob job{[&sound](LProcessInterface& progress) { return Process(progress, sound); }};
    if (RunJob("Creating Test File", job) != kLProcessCompleted) return;
  }

  QMRecordingDialogs& dialogs = RecordingDialogs();
  // Both pages are made before the wizard is built, since one null page makes the whole command
  // unavailable. They are declared before the wizard that points at them, so they are destroyed
  // after it.
  std::unique_ptr<LWizardPage> record = dialogs.MakeRecordSettingPage();
  std::unique_ptr<LWizardPage> playback = dialogs.MakePlaybackSettingPage(sound.path);
  if (record == nullptr || playback == nullptr) {
    ReportNotAvailable(qmcall::Text("CmAudioSetupWizard"));
    return;
  }
  LWizardPage* pages[2] = {record.get(), playback.get()};
  LDialog::OpenGenData layouts[2];
  LWizard wizard;
  for (int i = 0; i < 2; ++i) {
    const QMAudioWizardPage& shown = kAudioWizardPages[i];
    layouts[i] = LWizard::CreateBlankDialog(shown.width, shown.height);
    layouts[i].caption = shown.tab;
    wizard.AddPage(*pages[i], layouts[i], shown.heading, shown.text);
  }
  // Only a finished wizard clears the setting; after a cancel it keeps its value.
  if (wizard.Open(GetWindowRef(), "Audio Device Setup")) LUserSettingSet<bool>("Settings", "RunAudioWizard", false);
}

void MainDialog::EvPowerResume() {
  // The decoders and the sound device may not have survived the sleep.
  if (clipPreview_.HasInstances()) {
    // Read before the close, because a closed pane no longer has the clip as its active one.
    const uint32_t shown = clipPreview_->GetActiveClip();
    if (shown != 0) {
      clipPreview_->CloseClip();
      clipPreview_->OpenClip(shown, true);
    }
  }
  if (sequencePreview_.HasInstances() && sequencePreview_->GetActiveClip() != 0) UpdateSequencePreview();
  UpdateGUI();
}
