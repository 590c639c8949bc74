// The main window's side of the subtitles editor: nothing while the sequence plays or the
// editor is open; the editor runs over the window with the previews kept closed meanwhile,
// and an applied change of the track becomes one undo step of the project.
#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/subtitle_track.h"
#include "ui/clip_preview_cached.h"
#include "ui/subtitles_dialog.h"

void MainDialog::CmSubtitles() {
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
  static QMEngineSourceServices none;
  auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  QMEngine* engine = over != nullptr ? &over->GetEngine() : nullptr;
  QMEngineSourceServices& services = engine != nullptr ? engine->sourceServices : none;
  for (QMClipPreview* pane : {clipPane, sequencePane})
    if (pane != nullptr) pane->SaveClipTimelineSettings(0);
  QMSubtitlesDialog dialog(project, services, engine, &GetGuiCache());
  subtitlesDialog_ = &dialog;
  bool applied = false;
  {
    std::unique_ptr<QMClipPreviewCloseScope> closeClip, closeSequence;
    if (clipPane != nullptr) closeClip = std::make_unique<QMClipPreviewCloseScope>(*clipPane, "Editing subtitles...");
    if (sequencePane != nullptr)
      closeSequence = std::make_unique<QMClipPreviewCloseScope>(*sequencePane, "Editing subtitles...");
    applied = dialog.Open(GetWindowRef());
  }
  subtitlesDialog_ = nullptr;
  if (!applied || !dialog.IsSubtitlesTrackChanged() || dialog.GetSubtitleTrack() == nullptr) return;
  project.PrepareUndo("Edit Subtitles");
  if (QMSequence* real = project.GetSequence(sequenceHandle)) {
    real->subtitleTrack.CopyFrom(*dialog.GetSubtitleTrack());
    real->SetChanged(true);
  }
  AutoSave();
  SetDirty(true);
  UpdateGUI();
  RefreshClipAndSequencePreviews(sequenceHandle);
}
