// The main window's side of the effects dialog: which clip it edits, the previews kept
// closed meanwhile, and the dialog's result turned into one undo step.
#include <cstdio>

#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/sys/product_usage_counters.h"
#include "project/clip.h"
#include "project/project.h"
#include "project/track_clip.h"
#include "ui/clip_preview_cached.h"
#include "ui/effects_dialog.h"

bool MainDialog::RunEffectsDialog(uint32_t clipHandle, bool video, LEffectChain& result, bool& changed) {
  changed = false;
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
    applied = dialog.Open(GetWindowRef());
  }
  if (applied) {
    changed = dialog.IsEffectChainChanged();
    dialog.GetCurrentEffectChain(result);
  }
  effectsDialog_ = nullptr;
  return applied;
}

uint32_t MainDialog::EffectsClipForSide(uint32_t handle, bool video) {
  const QMProject& project = *data_.GetProject();
  const auto sideOf = [&project](const QMClip& clip) {
    const QMClip* shown = &clip;
    if (clip.GetType() == kQMClipTrackClip) shown = project.GetClip(static_cast<const QMTrackClip&>(clip).shownClip);
    return shown == nullptr ? -1 : shown->GetType() == kQMClipSound ? 0 : 1;
  };
  const QMClip* clip = project.GetClip(handle);
  if (clip == nullptr) return 0;
  int side = sideOf(*clip);
  if (side >= 0 && side != int(video) && clip->GetLinkedClip() != 0) {
    clip = project.GetClip(clip->GetLinkedClip());
    if (clip == nullptr) return 0;
    side = sideOf(*clip);
  }
  return side == int(video) ? clip->handle : 0;
}

void MainDialog::EditClipEffects(uint32_t handle, bool video) {
  if (effectsDialog_ != nullptr) return;
  const uint32_t clip = EffectsClipForSide(handle, video);
  if (clip != 0) OpenEffectsDialog(clip, video);
}

void MainDialog::OpenEffectsDialog(uint32_t clipHandle, bool video) {
  LEffectChain chain;
  bool changed = false;
  if (RunEffectsDialog(clipHandle, video, chain, changed) && changed) {
    Handlers().PrepareUndo("Edit Effects");
    if (QMClip* clip = data_.GetProject()->GetClip(clipHandle)) {
      clip->SetChanged(true);
      clip->GetEffectChain().CopyFrom(chain);
    }
    EffectsChanged(clipHandle, video, true);
  } else {
    EffectsChanged(clipHandle, video, false);
  }
}

void MainDialog::AddEffectAndOpenDialog(uint32_t selected, int type, bool video) {
  QMAppUsageEffectType(type);
  if (effectsDialog_ != nullptr) return;
  const uint32_t handle = EffectsClipForSide(selected, video);
  QMClip* clip = data_.GetProject()->GetClip(handle);
  if (clip == nullptr) return;
  LPtr<LEffectItem> effect = LEffectCreate(type);
  if (!effect) return;
  char caption[300];
  std::snprintf(caption, sizeof caption, "Add %s", LEffectGetName(type));
  Handlers().PrepareUndo(caption);
  clip = data_.GetProject()->GetClip(handle);
  if (clip == nullptr) return;
  clip->SetChanged(true);
  clip->GetEffectChain().AddEffectItem(std::move(effect));
  LEffectChain chain;
  bool changed = false;
  if (!RunEffectsDialog(handle, video, chain, changed)) {
    Handlers().CmUndo();
    return;
  }
  if (QMClip* edited = data_.GetProject()->GetClip(handle)) {
    edited->SetChanged(true);
    edited->GetEffectChain().CopyFrom(chain);
  }
  EffectsChanged(handle, video, true);
}

void MainDialog::EffectsChanged(uint32_t clipHandle, bool video, bool changed) {
  if (changed) {
    AutoSave();
    SetDirty(true);
    RefreshClipAndSequencePreviews(clipHandle);
  }
  if (QMClipPreview* clipPane = GetClipPreviewPane(); clipPane != nullptr && clipPane->GetActiveClip() == clipHandle)
    clipPane->ReloadSource(false);
  if (video && changed) ReloadThumbsForClip(clipHandle);
  UpdateGUI();
}

void MainDialog::UpdateDialogThumbframes() {
  if (effectsDialog_ != nullptr) effectsDialog_->UpdateThumbFrames();
}

void MainDialog::UpdateDialogMarkedRegions() {
  if (effectsDialog_ != nullptr) effectsDialog_->UpdateTimelineMarkRegions();
}
