// The toolbar's pop-up windows: placed under their buttons like the drop-down menus, and
// the effects pop-up, whose rows end in the editing handlers.
#include <array>

#include "app/main_dialog.h"
#include "app/edit_commands.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track_clip.h"
#include "ui/super_sequence_window.h"

namespace {

constexpr int kFirstVideoEffectCommand = 1502, kLastVideoEffectCommand = 1545;
constexpr int kFirstAudioEffectCommand = 1607, kLastAudioEffectCommand = 1615, kFirstAudioEffect = 1001;

// A track clip is of the kind of the project clip it shows.
bool IsSound(QMProject& project, const QMClip& clip) {
  if (clip.GetType() != kQMClipTrackClip)
    return clip.GetType() == kQMClipSound;
  const QMClip* shown = project.GetProjectClip(static_cast<const QMTrackClip&>(clip).shownClip);
  return shown != nullptr && shown->GetType() == kQMClipSound;
}

// The menu command of a row's choice, so that what is not built yet is reported by the
// name the user chose.
int CommandOfEffect(int number) {
  if (number >= kFirstAudioEffect && number <= kFirstAudioEffect + (kLastAudioEffectCommand - kFirstAudioEffectCommand))
    return kFirstAudioEffectCommand + (number - kFirstAudioEffect);
  for (int command = kFirstVideoEffectCommand; command <= kLastVideoEffectCommand; ++command)
    if (MainDialog::GetVideoEffectType(command) == number)
      return command;
  return 0;
}

// The Video Effects and Audio Effects buttons of the toolbar's tabs.
constexpr std::array<int, 4> kVideoEffectsButtons = {2001, 2100, 2200, 2304};
constexpr std::array<int, 4> kAudioEffectsButtons = {2011, 2104, 2204, 2301};

constexpr int kTransitionButton = 2003, kTransitionsBrowserClosed = 2563;

constexpr int kCurrentVideoEffects = 1500, kCurrentSoundEffects = 1600, kFadeIn = 1603, kFadeOut = 1604,
              kNoFade = 1605, kVolume = 1606, kSpeed = 2559;

}  // namespace

// A row chosen in the pop-up is the user's choice, as a menu command is.
class MainDialog::PopupChoice {
public:
  PopupChoice(MainDialog& window, int command) : window_(window), outer_(window.dispatching_) {
    window.dispatching_ = command;
  }
  ~PopupChoice() { window_.dispatching_ = outer_; }

private:
  MainDialog& window_;
  int outer_;
};

void MainDialog::DisplayPopupWindowOnToolbar(int buttonId, LPopupWindow& popup, int messageId) {
  LPoint point{0, 0};
  if (GetToolbarPopupPoint(buttonId, point))
    popup.PopupOpen(*this, messageId, point.x, point.y, true);
  else
    popup.PopupOpen(*this, messageId, kWindowCornerTopLeft, true);
}

uint32_t MainDialog::GetEffectsPopupClip(bool video) {
  QMProject& project = *data_.GetProject();
  uint32_t handle = GetSequenceMainSelection();
  if (project.GetClip(handle) == nullptr && bins_.HasInstances()) {
    QMHandleList selected;
    bins_->GetSelectedItems(selected, false);
    handle = selected.GetCount() > 0 ? selected.begin()->handle : 0;
  }
  const QMClip* clip = project.GetClip(handle);
  if (clip == nullptr)
    return 0;
  if (IsSound(project, *clip) == video) {
    const QMClip* linked = project.GetClip(clip->GetLinkedClip());
    if (linked != nullptr && IsSound(project, *linked) != video)
      return linked->handle;
  }
  return handle;
}

void MainDialog::CmEffectPopupWindow(int buttonId, bool video, uint32_t clip) {
  // A key, or the bins, may name a button the shown tab does not hold: the tab's own
  // button of the kind then, if it has one.
  LPoint point{0, 0};
  if (!GetToolbarPopupPoint(buttonId, point)) {
    for (int candidate : video ? kVideoEffectsButtons : kAudioEffectsButtons) {
      if (GetToolbarPopupPoint(candidate, point)) {
        buttonId = candidate;
        break;
      }
    }
  }
  QMEffectsPopupWindow& popup = MakeEffectsPopupWindow(
      video ? QMEffectsPopupWindow::kMainVideo : QMEffectsPopupWindow::kMainSound,
      clip != 0 ? clip : GetEffectsPopupClip(video));
  DisplayPopupWindowOnToolbar(buttonId, popup, 0);
  if (popup.IsPopupOpen())
    SetEffectsPopup(&popup.GetKeyPopup());
}

QMEffectsPopupWindow& MainDialog::MakeEffectsPopupWindow(int listType, uint32_t clip) {
  if (effectsPopupWindow_ && effectsPopupWindow_->IsPopupOpen())
    effectsPopupWindow_->PopupClose(false);
  // The browser is made for its kind and clip. The one it replaces may still be telling
  // what was chosen in it (this opening can come from that), so it goes at the next one.
  retiredEffectsPopupWindow_ = std::move(effectsPopupWindow_);
  effectsPopupWindow_ = std::make_unique<QMEffectsPopupWindow>(&effectsNotifyee_, listType, clip);
  QMEffectsPopupWindow& popup = *effectsPopupWindow_;
  popup.SetClosedHook([this, &popup] {
    SetEffectsPopup(nullptr);
    // A cancelled pop-up posts nothing of itself, yet the commands must forget the clip
    // whose button opened the transitions browser.
    if (popup.GetListType() == QMEffectsPopupWindow::kTransitions && !popup.WasApplied())
      PostCommand(kTransitionsBrowserClosed);
  });
  return popup;
}

bool MainDialog::OpenTransitionsBrowser(const QMTransitionsBrowserRequest& request) {
  QMEffectsPopupWindow& popup = MakeEffectsPopupWindow(QMEffectsPopupWindow::kTransitions, request.clip);
  if (request.lengthCommon) {
    if (request.maximumLength > 0)
      popup.SetMaximumTransitionDuration(request.maximumLength);
    popup.SetTransitionDuration(request.length);
  }
  LRectangle button;
  QMSuperSequenceWindow* views = GetSequenceHost();
  if (request.fromToolbar)
    DisplayPopupWindowOnToolbar(kTransitionButton, popup, kTransitionsBrowserClosed);
  else if (request.buttonClip != 0 && views != nullptr && views->GetHitTransitionButtonRect(button, request.buttonClip))
    popup.PopupOpenScreenCoords(*this, kTransitionsBrowserClosed, button.left, button.bottom,
                                kWindowCornerBottomRight, true);
  else
    popup.PopupOpen(*this, kTransitionsBrowserClosed, kWindowCornerBottomRight, true);
  if (!popup.IsPopupOpen())
    return false;
  SetEffectsPopup(&popup.GetKeyPopup());
  if (request.typeCommon)
    popup.SetSelectedTransition(request.type);
  return true;
}

QMEffectsPopupWindow* MainDialog::GetTransitionsBrowser() {
  QMEffectsPopupWindow* popup = effectsPopupWindow_.get();
  return popup != nullptr && popup->GetListType() == QMEffectsPopupWindow::kTransitions ? popup : nullptr;
}

void MainDialog::CloseOwnedWindows() {
  if (effectsPopupWindow_ && effectsPopupWindow_->IsPopupOpen())
    effectsPopupWindow_->PopupClose(false);
}

// ---- What the effects pop-up's rows do ----

void MainDialog::EffectsNotifyee::EvEffectsPopupWindowApplyTransition(QMEffectsPopupWindow& popup) {
  owner_.handlers_->EvEffectsPopupWindowApplyTransition(reinterpret_cast<intptr_t>(&popup));
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowTransitionProperties(QMEffectsPopupWindow& popup) {
  owner_.handlers_->EvEffectsPopupWindowTransitionProperties(reinterpret_cast<intptr_t>(&popup));
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowApplyEffect(int number) {
  const PopupChoice choice(owner_, CommandOfEffect(number));
  owner_.handlers_->EvEffectsPopupWindowApplyEffect(number);
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowCurrentVideoEffects(uint32_t clip) {
  const PopupChoice choice(owner_, kCurrentVideoEffects);
  owner_.handlers_->EvEffectsPopupWindowCurrentVideoEffects(clip);
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowCurrentSoundEffects(uint32_t clip) {
  const PopupChoice choice(owner_, kCurrentSoundEffects);
  owner_.handlers_->EvEffectsPopupWindowCurrentSoundEffects(clip);
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowSpeedChange(uint32_t clip) {
  const PopupChoice choice(owner_, kSpeed);
  owner_.handlers_->EvEffectsPopupWindowSpeedChange(clip);
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowFadeIn(uint32_t clip) {
  const PopupChoice choice(owner_, kFadeIn);
  owner_.handlers_->EvEffectsPopupWindowFadeIn(clip);
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowFadeOut(uint32_t clip) {
  const PopupChoice choice(owner_, kFadeOut);
  owner_.handlers_->EvEffectsPopupWindowFadeOut(clip);
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowNoFade(uint32_t clip) {
  const PopupChoice choice(owner_, kNoFade);
  owner_.handlers_->EvEffectsPopupWindowNoFade(clip);
}
void MainDialog::EffectsNotifyee::EvEffectsPopupWindowVolume(uint32_t clip) {
  const PopupChoice choice(owner_, kVolume);
  owner_.handlers_->EvEffectsPopupWindowVolume(clip);
}
