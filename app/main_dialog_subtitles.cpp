// The main window's side of subtitles: a subtitle file read into the current sequence, and
// the subtitles editor, which runs over the window with the previews kept closed meanwhile;
// an applied change of the track becomes one undo step of the project.
#include <strings.h>

#include <memory>
#include <utility>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/unix/file.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/subtitle_track.h"
#include "ui/clip_preview_cached.h"
#include "ui/subtitles_dialog.h"

// A virtual step of its own, so that a derived window can answer in the editor's place; true tells
// CmSubtitles that the editor's changes are to be taken.
bool MainDialog::RunSubtitlesEditor(QMSubtitlesDialog& editor) { return editor.Open(GetWindowRef()); }

// Only the SSA reader takes the frame height. A reader that returns false may have filled the
// track partly, so callers pass one they can throw away.
bool MainDialog::ReadSubtitleFile(QMSubtitleTrack& track, LReadFileRef& file, bool srt, int frameHeight,
                                  int& count, int& cutLines) {
  return srt ? track.LoadFromSRTFile(file, count, nullptr, &cutLines)
             : track.LoadFromSSAFile(file, frameHeight, count, nullptr, &cutLines);
}

void MainDialog::LoadSubtitleFile(const char* path) {
  QMProject& project = *data_.GetProject();
  QMSequence* sequence = project.GetSequence();
  if (sequence == nullptr || sequence->IsEmpty()) {
    DisplayNotice("Can't add subtitles to an empty sequence.", "Sequence Empty");
    return;
  }
  LFilePathBuffer extension{};
  LFile::_GetFileExtensionFromPath(extension, path != nullptr ? path : "");
  // Lower case lets "X.SRT" match the ".srt" test below. The cast matters: tolower is undefined
  // for a negative char, which a non-ASCII byte can be.
  for (char* c = extension; *c != '\0'; ++c)
    *c = char(tolower(static_cast<unsigned char>(*c)));
  QMAppUsageImportSubtitleType(extension[0] == '.' ? extension + 1 : extension);
  // Read into a copy: a file that fails halfway leaves the sequence's subtitles and the undo
  // list as they were.
  QMSubtitleTrack read(sequence->subtitleTrack);
  LReadFile file(path != nullptr ? path : "");
  int width = 0, height = 0;
  QMGetPreviewResolution(width, height);
  int count = 0, cutLines = 0;
  // Any extension other than ".srt", or none at all, goes to the SSA reader. A file that did not
  // open is never handed to a reader.
  if (!file.IsOpen() || !ReadSubtitleFile(read, file, strcmp(extension, ".srt") == 0, height, count, cutLines)) {
    DisplayError("Failed to open subtitle file.", "Error");
  } else {
    if (cutLines > 0)
      DisplayNotice(QMSubtitleCutLinesNote(cutLines).c_str(), "Subtitles");
    // The handle is kept because the sequence is looked up again after PrepareUndo, which has to
    // come before the change so that the undo step holds the old clips.
    const uint32_t handle = sequence->handle;
    project.PrepareUndo("Load Subtitles");
    // The read track began as a copy, so its clips include the earlier ones: a second file of two
    // cues after a first of two leaves four.
    if (QMSequence* real = project.GetSequence(handle)) {
      // Moved, not copied: a file of 200,000 cues makes as many clips.
      real->subtitleTrack.clips = std::move(read.clips);
      real->SetChanged(true);
    }
    AutoSave();
    SetDirty(true);
  }
  // The editor opens after a failed read too, on the unchanged track.
  CmSubtitles();
}

void MainDialog::CmSubtitles() {
  // Set while the editor runs, so a second command arriving meanwhile does nothing.
  if (subtitlesDialog_ != nullptr) return;
  QMClipPreview* clipPane = GetClipPreviewPane();
  QMClipPreview* sequencePane = GetSequencePreviewPane();
  if (sequencePane != nullptr && sequencePane->IsPlayback()) return;
  QMProject& project = *data_.GetProject();
  const QMSequence* sequence = project.GetSequence();
  if (sequence == nullptr) return;
  if (sequence->GetMaxDuration(false) <= 0) {
    DisplayNotice("You can not add subtitles to an empty sequence.", "Sequence Is Empty");
    return;
  }
  const uint32_t sequenceHandle = sequence->handle;
  // The dialog needs a reference even when there is no engine to ask; being static, this stand-by
  // outlives every dialog.
  static QMEngineSourceServices none;
  auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  QMEngine* engine = over != nullptr ? &over->GetEngine() : nullptr;
  QMEngineSourceServices& services = engine != nullptr ? engine->sourceServices : none;
  for (QMClipPreview* pane : {clipPane, sequencePane})
    if (pane != nullptr) pane->SaveClipTimelineSettings(0);
  bool changed = false;
  {
    QMSubtitlesDialog dialog(project, services, engine, &GetGuiCache());
    subtitlesDialog_ = &dialog;
    bool applied = false;
    {
      // The inner block ends both close scopes before the track is changed and before any pane is
      // reloaded below.
      std::unique_ptr<QMClipPreviewCloseScope> closeClip, closeSequence;
      if (clipPane != nullptr) closeClip = std::make_unique<QMClipPreviewCloseScope>(*clipPane, "Editing subtitles...");
      if (sequencePane != nullptr)
        closeSequence = std::make_unique<QMClipPreviewCloseScope>(*sequencePane, "Editing subtitles...");
      applied = RunSubtitlesEditor(dialog);
    }
    changed = applied && dialog.IsSubtitlesTrackChanged() && dialog.GetSubtitleTrack() != nullptr;
    if (changed) {
      project.PrepareUndo("Edit Subtitles");
      if (QMSequence* real = project.GetSequence(sequenceHandle)) {
        // Copied while the dialog still exists, since its track is out of reach after this block.
        real->subtitleTrack.CopyFrom(*dialog.GetSubtitleTrack());
        real->SetChanged(true);
      }
      AutoSave();
      SetDirty(true);
    }
    // Cleared before the dialog is destroyed, so the member never points at a dead object.
    subtitlesDialog_ = nullptr;
  }
  QMSequence* current = project.GetSequence(sequenceHandle);
  QMAppUsageMaxSubtitleClips(current != nullptr ? int(current->subtitleTrack.clips.GetCount()) : 0);
  UpdateGUI();
  if (sequencePane != nullptr) {
    // An empty sequence closes the pane; one already shown is reloaded only after a change;
    // otherwise the pane switches to the edited sequence.
    if (current == nullptr || current->IsEmpty()) {
      sequencePane->CloseClip(true);
    } else if (sequencePane->GetActiveClip() == sequenceHandle) {
      if (changed) sequencePane->ReloadSource(false);
    } else {
      sequencePane->CloseClip(true);
      sequencePane->OpenClip(sequenceHandle, false);
    }
    sequencePane->UpdateTimelineControls(true);
  }
  if (changed) {
    // The clip pane can be showing this same sequence, and then needs the new subtitles as well.
    if (clipPane != nullptr && clipPane->GetActiveClip() == sequenceHandle) clipPane->ReloadSource(false);
    RequestThumbnailsAgain();
  }
  UpdateToolbarAndMenu(false);
}
