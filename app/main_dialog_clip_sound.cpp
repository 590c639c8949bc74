// Sound files the main window makes: a clip's sound saved as a WAVE file and text spoken
// into one. Each is written under a temporary name in its folder and takes its own name only
// when complete, so a stopped or failed write leaves nothing and replaces nothing.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/main_dialog.h"
#include "engine/playback_source_clip.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_headers.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/file.h"
#include "project/add_files_log.h"
#include "project/project.h"
#include "project/track_clip.h"
#include "ui/tts_input_dialog.h"

namespace {

constexpr char kImportCaption[] = "Import Files";

bool SoundFolder(LFilePathBuffer& folder) {
  if (!QMGetMacAppStoreOutputFolder(folder, "RecordAudioDialog", "SaveToFolder", "Audio", true))
    return false;
  LFile::CreateFolderTree(folder);
  return LFile::TestFolderExists(folder);
}

// The written file takes the first name free at the moment of the move: one that turned up
// meanwhile is passed over, never replaced.
bool MoveToFreeName(const char* written, const char* folder, const char* name, LFilePathBuffer& out) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (!MainDialog::GetFreeSoundFilePath(folder, name, out))
      return false;
    if (LFile::RenameFile(written, out))
      return true;
  }
  return false;
}

}  // namespace

bool MainDialog::GetFreeSoundFilePath(const char* folder, const char* name, LFilePathBuffer& out) {
  bool made = LFile::_MakeFilePath(out, folder, name, ".wav");
  for (int n = 1; made && LFile::TestFileExists(out); ++n) {
    char numbered[sizeof(LFilePathBuffer) + 16];
    snprintf(numbered, sizeof numbered, "%s (%i)", name, n);
    made = LFile::_MakeFilePath(out, folder, numbered, ".wav");
  }
  return made;
}

void MainDialog::ImportWrittenSound(const char* path, const char* undoCaption, bool recordingBin) {
  QMProject& project = *data_.GetProject();
  project.PrepareUndo(undoCaption);
  // Made inside the step, so that an undo takes the new bin back with its clip.
  const uint32_t bin = recordingBin ? project.GetDefaultAudioRecordingBin() : GetBinsOpenFolder();
  uint32_t added = 0;
  int type = 0;
  ImportOne(path, bin, kImportCaption, added, type);
  if (added == 0)
    project.TakeBackUndoStep();
  else
    SetDirty(true);
  BinsApplyClipChanges();
  AfterAddClipActions(added);
}

bool MainDialog::RunTextToSpeechDialog(std::string& text, const char* wavePath) {
  return LTTSOpenInputDialog(GetWindowRef(), text, wavePath);
}

void MainDialog::CmSaveAudioFile() {
  QMProject& project = *data_.GetProject();
  // A clip imported a moment ago is still being decoded, and its sound would read as none.
  if (!WaitForSoundQueue())
    return;
  uint32_t handle = GetSequenceMainSelection();
  if (handle == 0)
    handle = GetBinsCurrentItem();
  const QMClip* clip = project.GetClip(handle);
  if (clip == nullptr)
    return;
  const QMClip* projectClip = clip;
  if (clip->GetType() == kQMClipTrackClip) {
    projectClip = project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
    if (projectClip == nullptr)
      return;
  }
  LFilePathBuffer base;
  if (clip->IsClipFile())
    LFile::_GetFileNameFromPath(base, clip->GetName());
  else if (projectClip->IsClipFile())
    LFile::_GetFileNameFromPath(base, projectClip->GetName());
  else
    snprintf(base, sizeof base, "%s", clip->GetName());
  // A clip's name may hold a separator: it names a file in the folder, nothing else.
  LFilePathBuffer name;
  if (!LFile::PreprocessName(base, name) || name[0] == '\0')
    snprintf(name, sizeof name, "%s", "Audio");

  QMPlaybackSourceClip playback(*clip, project, GetExportSourceServices(), nullptr);
  LSoundSource sound = playback.OpenSoundSource();
  if (sound.Error() || sound.GetSampleRate() <= 0 || sound.GetChannels() == 0)
    return;
  LFilePathBuffer folder, target, temporary;
  if (!SoundFolder(folder) || !GetFreeSoundFilePath(folder, name, target) ||
      !LFile::GetTempFilePath(folder, temporary, ".wav"))
    return;
  LWaveFileFormat format;
  format.formatTag = 1;
  format.channels = sound.GetChannels();
  format.sampleRate = uint32_t(sound.GetSampleRate());
  format.bitsPerSample = 16;
  format.blockAlign = uint16_t(2 * format.channels);
  format.avgBytesPerSec = format.blockAlign * format.sampleRate;
  LSoundSink sink = LWaveFile::OpenSink(temporary, format);
  LFilePathBuffer title;
  LFile::_GetFileFromPath(title, target);
  LPRSourceToSink copy(title, sound, sink, false);
  QMMainDialogJob job{[&](LProcessInterface& process) { return Process(process, copy); }};
  const LProcessResult result = RunJob("Saving Clip As File...", job);
  copy.sink = LSoundSink();
  sink.Close();
  if (result != kLProcessCompleted || !MoveToFreeName(temporary, folder, name, target)) {
    unlink(temporary);
    return;
  }
  ImportWrittenSound(target, "Add File(s)", false);
}

void MainDialog::CmTextToSpeech() {
  QMProject& project = *data_.GetProject();
  // The recording bin is made only for a file that was spoken: asking costs nothing.
  const uint32_t bin = project.GetFolderWithName("Audio Recordings");
  char name[260];
  if (bin != 0)
    project.GetUniqueClipName("Text To Speech", name, bin);
  else
    snprintf(name, sizeof name, "%s", "Text To Speech");
  LFilePathBuffer folder, target, temporary;
  if (!SoundFolder(folder) || !GetFreeSoundFilePath(folder, name, target) ||
      !LFile::GetTempFilePath(folder, temporary, ".wav"))
    return;
  std::string text;
  const bool spoken = RunTextToSpeechDialog(text, temporary);
  if (!spoken || LFile::GetFileSizeBytes64(temporary) == 0 ||
      !MoveToFreeName(temporary, folder, name, target)) {
    unlink(temporary);
    return;
  }
  ImportWrittenSound(target, "Text To Speech", true);
}
