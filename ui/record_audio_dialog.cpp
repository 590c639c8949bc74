/*
 * Runs the modal strip that records from a chosen sound input. InitDialog lists the inputs, the
 * Record button starts or stops, and the recorder reports level, time and its own stop through the
 * srntf methods. The button, Done, Cancel and a stop reported by the recorder all go through
 * StopRecording, which does nothing when no recording runs. That method resets the controls and
 * hands a kept file to SendRecording.
 */
#include "ui/record_audio_dialog.h"

#include <cstdio>

#include "llib/gui/alert.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/file.h"

namespace {

constexpr char kDeviceLost[] = "The sound input device stopped. The recording up to that moment was kept.";

void Layout(LDialog& dialog, int x, int y, bool) {
  // The list and the note share one place; InitDialog shows one and hides the other.
  dialog.AddPullDownList(QMRecordAudioDialog::kDeviceId, x + 10, y + 13, 140, 24);
  dialog.AddStatic(QMRecordAudioDialog::kNoteId, "", x + 10, y + 16, 210);
  dialog.AddButton(QMRecordAudioDialog::kRecordId, "Record", false, x + 156, y + 13, 66, 24);
  dialog.AddDBDisplay(QMRecordAudioDialog::kMeterId, x + 228, y + 10, 118, 30);
  dialog.AddStatic(QMRecordAudioDialog::kTimeId, "0:00:00", x + 352, y + 16, 56);
  // Cancel (and Escape) throws a running recording away; Done keeps it.
  dialog.AddCancelButton("Cancel", x + 412, y + 13, 62);
  dialog.AddOkButton("Done", x + 478, y + 13, 54);
}

bool RecordingFolder(const char* section, LFilePathBuffer& folder) {
  if (!QMGetMacAppStoreOutputFolder(folder, section, "SaveToFolder", "Audio", true)) return false;
  // The result of creating is not looked at: the test after it decides, so a folder that was
  // already there is as good as a new one.
  LFile::CreateFolderTree(folder);
  return LFile::TestFolderExists(folder);
}

}  // namespace

QMRecordAudioDialog::~QMRecordAudioDialog() { recorder_.Stop(false); }

bool QMRecordAudioDialog::Open(WindowRef parent, const char* caption) {
  return LDialog::Open(parent, OpenGenData{kWidth, kHeight, caption, false, Layout});
}

void QMRecordAudioDialog::InitDialog() {
  // The strip keeps its buttons in line with the other controls, not in a row below.
  MoveControlPixels(kLCommandCancel, 412, 13, 62, 24);
  MoveControlPixels(kLCommandOk, 478, 13, 54, 24);
  meter_.Init(*this, kMeterId);
  recorder_.SetNotify(this, 0);
  devices_ = inputs_.List();
  for (const LSoundInputDevice& device : devices_) PDLAddString(kDeviceId, device.name.c_str());
  const bool any = !devices_.empty();
  // The input recorded from last time, when it is still there.
  char last[260] = "";
  LUserSettingGetText(FolderSection(), "Device", "", last, sizeof last);
  // Stays 0, the first input, when the saved one is no longer listed.
  int chosen = 0;
  for (size_t i = 0; i < devices_.size(); ++i)
    if (devices_[i].id == last) chosen = int(i);
  if (any) PDLSetCurSel(kDeviceId, chosen);
  ShowControl(kDeviceId, any);
  ShowControl(kNoteId, !any);
  ShowControl(kMeterId, any);
  SetStaticText(kNoteId, any ? "" : kLNoSoundInput);
  EnableControl(kRecordId, any);
}

void QMRecordAudioDialog::DestroyDialog() {
  // Stopped while the dialog is still the one notified, and only then detached. A recording still
  // running here is thrown away.
  recorder_.Stop(false);
  recorder_.SetNotify(nullptr, 0);
}

void QMRecordAudioDialog::Command(int command, int notification) {
  (void)notification;
  if (command != kRecordId) return;
  if (recorder_.IsRecording())
    StopRecording(true);
  else
    StartRecording();
}

void QMRecordAudioDialog::StartRecording() {
  // The list was filled in the order of devices_, so the selection is an index into it; with no
  // selection or no device nothing starts.
  const int chosen = PDLGetCurSel(kDeviceId);
  LFilePathBuffer folder;
  if (chosen < 0 || chosen >= int(devices_.size())) return;
  // The folder is checked first, so the recorder does not start without one. Setting and controls
  // change only after both succeed, which leaves the strip as it was on failure.
  if (!RecordingFolder(FolderSection(), folder) || !recorder_.Start(inputs_, devices_[size_t(chosen)].id, LSoundInputFormat{}, folder)) {
    LAlert::DisplayOkError(GetWindowRef(), "The recording could not be started.", "Record Audio");
    return;
  }
  LUserSettingSetString(FolderSection(), "Device", devices_[size_t(chosen)].id.c_str());
  SetButtonText(kRecordId, "Stop");
  EnableControl(kDeviceId, false);
  ShowTime(0);
  RecordingStarted();
}

void QMRecordAudioDialog::StopRecording(bool keep) {
  if (!recorder_.IsRecording()) return;
  // Read before Stop ends the recording this answer belongs to.
  const bool lost = recorder_.IsDeviceLost();
  std::string path;
  const bool kept = recorder_.Stop(keep, NamePattern(), &path);
  RecordingEnded();
  SetButtonText(kRecordId, "Record");
  EnableControl(kDeviceId, true);
  meter_.Clear();
  // Sent before the warning, so the window has the file without waiting for the user to answer.
  if (kept) SendRecording(path);
  if (lost) LAlert::DisplayOkWarning(GetWindowRef(), kDeviceLost, "Record Audio");
}

void QMRecordAudioDialog::SendRecording(const std::string& path) {
  // Only a pointer travels, to a string that lives in StopRecording: a receiver that keeps the
  // path must copy it.
  target_.SendInterWinMessage(998, reinterpret_cast<intptr_t>(path.c_str()), reinterpret_cast<intptr_t>(this));
}

void QMRecordAudioDialog::ShowTime(int64_t ms) {
  // Parts of a second are dropped: 3725999 ms is 3725 s and shows as 1:02:05.
  const int64_t seconds = ms / 1000;
  char text[32];
  snprintf(text, sizeof text, "%d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  SetStaticText(kTimeId, text);
}

void QMRecordAudioDialog::srntfStop(intptr_t) { StopRecording(true); }

void QMRecordAudioDialog::srntfTime(LSoundTime time, intptr_t) { ShowTime(time.GetTime()); }

void QMRecordAudioDialog::srntfLevel(const LDBMultiChannel<LdB<signed char>>& levels, intptr_t) {
  meter_.SetLevel(levels);
}

bool QMRecordAudioDialog::CmOk() {
  StopRecording(true);
  return true;
}

bool QMRecordAudioDialog::CmCancel() {
  StopRecording(false);
  return true;
}

bool QMOpenRecordAudioDialog(LWindow& mainWindow) {
  QMRecordAudioDialog dialog(mainWindow);
  return dialog.Open(mainWindow.GetWindowRef());
}
