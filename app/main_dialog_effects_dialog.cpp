// The main window's side of the effects dialog: the dialog run over the window with the
// previews kept closed meanwhile; the editing commands decide the clip and the undo step.
#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "project/project.h"
#include "ui/clip_preview_cached.h"
#include "ui/effects_dialog.h"
#include "ui/subtitles_dialog.h"

// Blocks until the dialog is closed. The return value says whether it was applied, changed whether
// the chain differs; result is written only after an apply, so a caller must not read it after
// false.
bool MainDialog::RunEffectsDialog(uint32_t clipHandle, bool video, LEffectChain& result, bool& changed) {
  changed = false;
  // The member pointer doubles as the "open" flag: a second call while a dialog is up leaves here.
  if (effectsDialog_ != nullptr) return false;
  // Used when the window's engine is not a QMMainDialogEngineOver; static, so the reference handed
  // to the dialog stays valid.
  static QMEngineSourceServices none;
  auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  QMEngine* engine = over != nullptr ? &over->GetEngine() : nullptr;
  QMEngineSourceServices& services = engine != nullptr ? engine->sourceServices : none;
  QMClipPreview* clipPane = GetClipPreviewPane();
  QMClipPreview* sequencePane = GetSequencePreviewPane();
  for (QMClipPreview* pane : {clipPane, sequencePane})
    if (pane != nullptr) pane->SaveClipTimelineSettings(0);
  QMEffectsDialog dialog(clipHandle, *data_.GetProject(), services, engine, &GetGuiCache(), video);
  effectsDialog_ = &dialog;
  bool applied = false;
  {
    // Pointers, since either pane may be missing. The inner block ends both scopes before the
    // chain is read back.
    std::unique_ptr<QMClipPreviewCloseScope> closeClip, closeSequence;
    if (clipPane != nullptr) closeClip = std::make_unique<QMClipPreviewCloseScope>(*clipPane, "Editing effects...");
    if (sequencePane != nullptr)
      closeSequence = std::make_unique<QMClipPreviewCloseScope>(*sequencePane, "Editing effects...");
    applied = dialog.Open(GetWindowRef());
  }
  if (applied) {
    changed = dialog.IsEffectChainChanged();
    dialog.GetCurrentEffectChain(result);
  }
  // The dialog is a local: a pointer left behind would have the two update methods below call a
  // destroyed object.
  effectsDialog_ = nullptr;
  return applied;
}

void MainDialog::OpenEffectsDialog(uint32_t clipHandle, bool video) { Handlers().CmEffectsDialog(video, clipHandle); }

void MainDialog::UpdateDialogThumbframes() {
  if (effectsDialog_ != nullptr) effectsDialog_->UpdateThumbFrames();
  if (subtitlesDialog_ != nullptr) subtitlesDialog_->UpdateThumbFrames();
}

void MainDialog::UpdateDialogMarkedRegions() {
  if (effectsDialog_ != nullptr) effectsDialog_->UpdateTimelineMarkRegions();
  if (subtitlesDialog_ != nullptr) subtitlesDialog_->UpdateTimelineMarkRegions();
}
