// The effects dialog's structural edits: adding, deleting and moving effects, and its own
// undo history, kept in the edit project (whose clip holds the chain of each undo point).
#include "llib/effects/effect_catalogue.h"
#include "llib/sys/product_usage_counters.h"
#include "project/clip.h"
#include "project/project.h"
#include "ui/animation_control.h"
#include "ui/clip_preview_cached.h"
#include "ui/effect_item_window_base.h"
#include "ui/effects_dialog.h"

namespace {

constexpr int kReplayDelay = 250;

}  // namespace

QMClip* QMEffectsDialog::GetEditClip() { return editProject_->GetClip(clipHandle_); }

// Delete, undo, redo and load call this before they drop panels, so the preview holds no handler
// of a panel that is gone. attached_ is cleared even without a preview, so a second call does
// nothing.
void QMEffectsDialog::DetachWidget() {
  if (attached_ != nullptr && preview_ != nullptr) preview_->RemoveOverlayHandler(*attached_);
  attached_ = nullptr;
}

void QMEffectsDialog::CmAddEffect() {
  if (working_ == nullptr || effectToAdd_ == 0) return;
  const int type = effectToAdd_;
  PrepareUndo();
  if (video_) QMAppUsageEffectType(type);
  LPtr<LEffectItem> made = LEffectCreate(type);
  if (!made) return;
  // The raw pointer is taken before the move empties made; the chain owns the item from then on,
  // and the panel works on that same item.
  LEffectItem* effect = made.Get();
  working_->GetEffectChain().AddEffectItem(std::move(made));
  QMEffectItemWindowBase* panel = AddPanelForEffect(effect, false);
  if (video_) EvPanelSelected(panel);
  container_.RelayoutWindow();
  strip_.UpdateKeyframeButtons();
  // The edit clip gets a copy of its own, so later changes to the working item reach the undo
  // history only when they are copied over.
  if (QMClip* edit = GetEditClip()) edit->GetEffectChain().AddEffectItem(LEffectCopy(*effect));
  UpdateWidget();
  EffectItemChanged();
  if (working_->GetEffectChain().effects.GetCount() == 1) RelayoutControls(*this);
  TimerSet(kTimerReplay, kReplayDelay);
}

void QMEffectsDialog::CmDeleteEffect(int titleBarId) {
  if (working_ == nullptr) return;
  if (titleBarId == -1) titleBarId = container_.GetList().GetActivePanelTitleBarId();
  const int index = container_.GetList().GetPanelIndexFromTitleBarId(titleBarId);
  if (titleBarId == -1 || index < 0) return;
  PrepareUndo();
  if (index == GetActivePanelIndex()) DetachWidget();
  // Counted before the removal, because panels run opposite to the chain: with 3 panels, panel 0
  // edits effect 3 - 0 - 1 = 2, the last one.
  const int n = GetPanelCount();
  // The panel edits the item: it goes first, the item after it.
  LPtr<LEffectItem> gone = working_->GetEffectChain().RemoveEffectItemAtIndex(n - index - 1);
  if (QMClip* edit = GetEditClip()) edit->SetEffectChain(working_->GetEffectChain());
  // Done while the panel is still in the list, since its pointer is the key looked for.
  std::erase_if(serials_, [&](const auto& known) { return known.first == GetPanelAtIndex(index); });
  container_.GetList().DeletePanelByTitleId(titleBarId);
  gone = LPtr<LEffectItem>();
  if (GetPanelCount() > 0) container_.SetActivePanelByIndex(0, false);
  EvPanelSelected(GetActivePanel());
  strip_.UpdateKeyframeButtons();
  EffectItemChanged();
  EnableControls();
  if (working_->GetEffectChain().effects.IsEmpty()) RelayoutControls(*this);
  TimerSet(kTimerReplay, kReplayDelay);
}

void QMEffectsDialog::CmMoveEffect(bool up, int titleBarId) {
  if (working_ == nullptr) return;
  if (titleBarId == -1) titleBarId = container_.GetList().GetActivePanelTitleBarId();
  if (titleBarId == -1) return;
  const int n = GetPanelCount();
  const int b = container_.GetList().GetPanelIndexFromTitleBarId(titleBarId);
  // A move that cannot happen leaves no undo step behind.
  if (b < 0 || (up && b <= 0) || (!up && b >= n - 1)) return;
  // Up means later in the chain. With 3 panels the bottom one, b = 2, is effect k = 0; moving it
  // up puts it after effect k + 1 = 1.
  const int k = n - b - 1;
  LList<LEffectItem>& effects = working_->GetEffectChain().effects;
  LListIterator<LEffectItem> at(effects);
  for (int i = 0; i < k && at.IsValid(); ++i) at.Next();
  LEffectItem* moved = at.Get();
  LListIterator<LEffectItem> neighbour(effects);
  for (int i = 0; i < (up ? k + 1 : k - 1) && neighbour.IsValid(); ++i) neighbour.Next();
  if (moved == nullptr || !neighbour.IsValid() || neighbour.Get() == moved) return;
  PrepareUndo();
  // Detach unlinks the item and the same object goes back in, so the panel's reference to it stays
  // good.
  effects.Detach(at);
  if (up)
    effects.AddAfter(moved, neighbour);
  else
    effects.AddBefore(moved, neighbour);
  if (QMClip* edit = GetEditClip()) edit->SetEffectChain(working_->GetEffectChain());
  if (up)
    container_.GetList().MovePanelUp(b);
  else
    container_.GetList().MovePanelDown(b);
  container_.RelayoutWindow();
  if (showKeyframes_) strip_.UpdateKeyframeButtons();
  EffectItemChanged();
  // A moved mask governs other effects than before: the preview's chain up to it changed.
  if (IsMaskActive()) ReloadSource();
  EnableControls();
  TimerSet(kTimerReplay, kReplayDelay);
}

// Called before an edit: the working values go into the current undo point first, so the state to
// return to is complete when the new step opens.
void QMEffectsDialog::PrepareUndo() {
  typedStep_ = {0, 0};
  CopyEffectValuesToProject();
  editProject_->PrepareUndo("");
  EnableControls();
}

void QMEffectsDialog::EffectItemFinishedChanging() {
  if (working_ == nullptr) return;
  typedStep_ = {0, 0};
  // The reverse order of PrepareUndo, because the working clip already holds the new value: the
  // step is opened while the edit clip still has the old one, and only then is the new value
  // copied in.
  editProject_->PrepareUndo("");
  CopyEffectValuesToProject();
  EnableControls();
  TimerSet(kTimerReplay, kReplayDelay);
}

// Typing 4 and then 40 in one box gives one step: the first call opens it, the second finds the
// same pair and only refreshes the edit clip.
void QMEffectsDialog::EffectItemTyped(int titleBarId, int box) {
  if (working_ == nullptr) return;
  const std::pair<int, int> typed{titleBarId, box};
  if (typed == typedStep_) {
    CopyEffectValuesToProject();
    return;
  }
  EffectItemFinishedChanging();
  // Set last, as EffectItemFinishedChanging clears it.
  typedStep_ = typed;
}

void QMEffectsDialog::CmUndo() {
  if (working_ == nullptr || !editProject_->CanUndo(1)) return;
  DetachWidget();
  editProject_->Undo(1);
  CopyEffectValuesFromProject();
}

void QMEffectsDialog::CmRedo() {
  if (working_ == nullptr || !editProject_->CanRedo(1)) return;
  DetachWidget();
  editProject_->Redo(1);
  CopyEffectValuesFromProject();
}

void QMEffectsDialog::CopyEffectValuesFromProject() {
  typedStep_ = {0, 0};
  const QMClip* edit = GetEditClip();
  if (edit == nullptr || working_ == nullptr) return;
  // The index and the scroll offset are read before Clear drops the panels they describe.
  const int active = GetActivePanelIndex();
  int x = 0, offset = 0;
  container_.GetList().GetScrollPosition(x, offset);
  // Panels refer to items of the working chain, so they go before SetEffectChain replaces it.
  container_.GetList().Clear();
  serials_.clear();
  strip_.UpdateKeyframeButtons();
  working_->SetEffectChain(edit->GetEffectChain());
  ReloadEffectsList(active);
  container_.GetList().ScrollY(offset);
}

void QMEffectsDialog::CopyEffectValuesToProject() {
  if (working_ == nullptr) return;
  if (QMClip* edit = GetEditClip()) edit->SetEffectChain(working_->GetEffectChain());
}
