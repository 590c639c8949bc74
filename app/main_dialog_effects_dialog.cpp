// The main window's side of the effects dialog: it opens the dialog on a clip, keeps its
// previews closed meanwhile, and turns a changed chain into one undo step.
#include "app/edit_commands.h"
#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "project/clip.h"
#include "project/project.h"
#include "ui/clip_preview_cached.h"
#include "ui/effects_dialog.h"

bool MainDialog::RunEffectsDialog(uint32_t clipHandle, bool video, LEffectChain& result) {
  if (effectsDialog_ != nullptr) return false;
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
    std::unique_ptr<QMClipPreviewCloseScope> closeClip, closeSequence;
    if (clipPane != nullptr) closeClip = std::make_unique<QMClipPreviewCloseScope>(*clipPane, "Editing effects...");
    if (sequencePane != nullptr)
      closeSequence = std::make_unique<QMClipPreviewCloseScope>(*sequencePane, "Editing effects...");
    applied = dialog.Open(GetWindowRef()) && dialog.IsEffectChainChanged();
  }
  if (applied) dialog.GetCurrentEffectChain(result);
  effectsDialog_ = nullptr;
  return applied;
}

void MainDialog::OpenEffectsDialog(uint32_t clipHandle, bool video) {
  LEffectChain chain;
  if (RunEffectsDialog(clipHandle, video, chain)) {
    Handlers().PrepareUndo("Edit Effects");
    if (QMClip* clip = data_.GetProject()->GetClip(clipHandle)) {
      clip->SetChanged(true);
      clip->GetEffectChain().CopyFrom(chain);
    }
    AutoSave();
    SetDirty(true);
    RefreshClipAndSequencePreviews(clipHandle);
  }
  if (QMClipPreview* clipPane = GetClipPreviewPane(); clipPane != nullptr && clipPane->GetActiveClip() == clipHandle)
    clipPane->ReloadSource(false);
  if (video) ReloadThumbsForClip(clipHandle);
  UpdateGUI();
}

void MainDialog::UpdateDialogThumbframes() {
  if (effectsDialog_ != nullptr) effectsDialog_->UpdateThumbFrames();
}

void MainDialog::UpdateDialogMarkedRegions() {
  if (effectsDialog_ != nullptr) effectsDialog_->UpdateTimelineMarkRegions();
}
