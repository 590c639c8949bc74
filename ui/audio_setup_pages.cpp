/*
 * Fills the two wizard pages with their controls and connects them to the sound recorder and
 * player. Showing a page starts its measuring or playback and leaving it stops that again, so the
 * input is not held while the output page shows. The level callbacks pass what they receive to the
 * page's meter. InitDialog has to come before Activate, because it selects the device that
 * StartMeasuring looks up and prepares the player that Play uses.
 */
#include "ui/audio_setup_pages.h"

#include "llib/media/wave_file.h"

namespace {

// Follows the ids 101 to 103 that the microphone page declares, since ids must differ within one
// page. The output page uses 101 to 103 again for its own controls.
constexpr int kLabelId = 104;

// Positions are relative to x and y. InitDialog passes 0 and kPageTop, so the device list lands at
// y = 59 + 30 = 89, below the wizard's heading.
void RecordLayout(LDialog& page, int x, int y, bool) {
  page.AddStatic(kLabelId, "Microphone:", x + 20, y + 34, 100);
  page.AddPullDownList(LRecordSettingPage::kDeviceId, x + 124, y + 30, 360, 24);
  page.AddStatic(LRecordSettingPage::kNoteId,
                 "Speak into the microphone: the meter should move well up into the yellow, but not into the red.",
                 x + 20, y + 80, 640, 36);
  page.AddDBDisplay(LRecordSettingPage::kMeterId, x + 20, y + 130, 640, 40);
}

void PlaybackLayout(LDialog& page, int x, int y, bool) {
  page.AddStatic(LPlaybackSettingPage::kNoteId, "You should now hear the test sound. Play it again if you missed it.",
                 x + 20, y + 34, 520);
  page.AddButton(LPlaybackSettingPage::kPlayId, "Play Again", false, x + 544, y + 30, 120, 24);
  page.AddDBDisplay(LPlaybackSettingPage::kMeterId, x + 20, y + 80, 640, 40);
}

// Blank: each page makes its controls when it is first shown, so a wizard that describes the
// pages itself shows the same.
const LDialog::OpenGenData kRecordPage{LRecordSettingPage::kWidth, LRecordSettingPage::kHeight,
                                       "Microphone Connection and Record Volume", false, nullptr};
const LDialog::OpenGenData kPlaybackPage{LPlaybackSettingPage::kWidth, LPlaybackSettingPage::kHeight,
                                         "Soundcard and Playback Volume", false, nullptr};
// Where the wizard puts a page's area.
constexpr int kPageTop = 59;

}  // namespace

// ---- The microphone ----

LRecordSettingPage::~LRecordSettingPage() { recorder_.Stop(false); }

void LRecordSettingPage::AddTo(LWizard& wizard) {
  wizard.AddPage(*this, kRecordPage, "Microphone Connection and Record Volume",
                 "Is my microphone working and is the recording volume appropriate?");
}

// The list rows are added in the order of devices_, so a row's index is also the index into
// devices_. Keep the two in step when changing either.
void LRecordSettingPage::InitDialog() {
  RecordLayout(*this, 0, kPageTop, false);
  meter_.Init(*this, kMeterId);
  recorder_.SetNotify(this, 0);
  devices_ = inputs_.List();
  for (const LSoundInputDevice& device : devices_) PDLAddString(kDeviceId, device.name.c_str());
  if (!devices_.empty()) PDLSetCurSel(kDeviceId, 0);
  // Makes a choice in the list arrive in Command as kDeviceId, which restarts the measuring on the
  // new device.
  HandleControlEvent(kLNotifyPullDownChosen, kDeviceId, kDeviceId);
  EnableControl(kDeviceId, !devices_.empty());
  if (devices_.empty()) SetStaticText(kNoteId, kLNoSoundInput);
}

// Stops the recorder before taking away its receiver, so it is not left running with nobody to
// report to.
void LRecordSettingPage::DestroyDialog() {
  recorder_.Stop(false);
  recorder_.SetNotify(nullptr, 0);
}

void LRecordSettingPage::Activate() { StartMeasuring(); }

void LRecordSettingPage::Deactivate() {
  recorder_.Stop(false);
  meter_.Clear();
}

void LRecordSettingPage::Command(int command, int) {
  if (command == kDeviceId) StartMeasuring();
}

// Stops first, so a change of device lets go of the previous input and an invalid choice leaves
// nothing recording. With no devices the size is 0, the range check fails for whatever index comes
// back, and Start is not reached.
void LRecordSettingPage::StartMeasuring() {
  recorder_.Stop(false);
  const int chosen = PDLGetCurSel(kDeviceId);
  if (chosen >= 0 && chosen < int(devices_.size()))
    recorder_.Start(inputs_, devices_[size_t(chosen)].id, LSoundInputFormat{});
}

// Clears the meter so that it does not go on showing the last level after the recording has ended.
void LRecordSettingPage::srntfStop(intptr_t) {
  recorder_.Stop(false);
  meter_.Clear();
}

void LRecordSettingPage::srntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t) {
  // Keeps the loudest channel's level for GetLastLevel; until the first report that returns -128.
  lastLevel_ = levels.GetMaxDBFromChannels().GetDB();
  meter_.SetLevel(levels);
}

// ---- The sound output ----

LPlaybackSettingPage::~LPlaybackSettingPage() { player_.Destroy(); }

void LPlaybackSettingPage::AddTo(LWizard& wizard) {
  // The title given here is the one the wizard displays, not the one in kPlaybackPage.
  wizard.AddPage(*this, kPlaybackPage, "Audio Output Device and Volume", "");
}

void LPlaybackSettingPage::InitDialog() {
  PlaybackLayout(*this, 0, kPageTop, false);
  meter_.Init(*this, kMeterId);
  player_.Init();
  player_.SetNotify(this, 0);
}

void LPlaybackSettingPage::DestroyDialog() {
  player_.Stop();
  player_.SetNotify(nullptr, 0);
}

void LPlaybackSettingPage::Activate() { Play(); }

void LPlaybackSettingPage::Deactivate() {
  player_.Stop();
  meter_.Clear();
}

void LPlaybackSettingPage::Command(int command, int) {
  if (command == kPlayId) Play();
}

// Opens the file anew for each playing, so Play Again does not depend on how far the last source
// was read. If the file cannot be opened, the player is not started.
void LPlaybackSettingPage::Play() {
  LSoundSource sound = LWaveFile::OpenSource(testSound_.c_str());
  if (!sound.Error()) player_.Start(sound, 0, -1);
}

// The reported time itself is not used; the count shows that playback is moving on.
void LPlaybackSettingPage::spntfTime(LSoundTime, intptr_t) { ++timeReports_; }

void LPlaybackSettingPage::spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t) {
  meter_.SetLevel(levels);
}

// The pages are handed to the wizard by reference, so they have to live until Open returns.
// testSoundPath must not be null, as the page makes a std::string from it.
bool LOpenAudioSetupWizard(WindowRef parent, const char* testSoundPath) {
  LWizard wizard;
  LRecordSettingPage record;
  LPlaybackSettingPage playback(testSoundPath);
  record.AddTo(wizard);
  playback.AddTo(wizard);
  return wizard.Open(parent, "Audio Device Setup");
}
