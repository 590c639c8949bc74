/*
 * Runs the dialog that edits a clip's effects, from building its windows to closing with or
 * without the edits. The panels change the effect items of working_ in place and report by
 * messages; ReloadSource then copies that chain, cuts it at the active panel's effect and gives it
 * to the preview project. The ruler and the preview are kept in step by tlnViewRegionChanged and
 * tlnPositionChanged, whose source argument tells which side moved. Timers put off the first
 * loading and the restart of playback. working_ is null when the clip was not found and preview_
 * is null until InitDialog made it, so handlers test them first.
 */
#include "ui/effects_dialog.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/playback_source_clip.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/gen/utf8_text.h"
#include "llib/gui/alert.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "project/clip.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "ui/clip_preview_cached.h"
#include "ui/effect_item_window_base.h"

namespace {

constexpr int kMsgChromaKeyDone = 15;
constexpr int kMsgCurvesDone = 16;
constexpr int kMsgTitleClicked = 100;
constexpr int kMsgTitleDelete = 101;
constexpr int kMsgTitleMove = 102;
constexpr int kMsgStripTitleClicked = 1000;
constexpr int kMsgPreviewViewRegion = 4007;
constexpr int kMsgPreviewPosition = 4009;
constexpr int kMsgPreviewPlayPause = 4046;
// Effect types with special handling: edits of an active mask do not reload the preview, an active
// crop or zoom is left out of the previewed chain, and green screen and curves panels get a source
// of their own.
constexpr int kMaskType = 48;
constexpr int kCropType = 17;
constexpr int kZoomType = 46;
constexpr int kGreenScreenType = 31;
constexpr int kCurvesType = 42;
constexpr int kMaskTitle = 722;
constexpr int kMaskTitleActive = 723;
// Delay between an edit and the restart of a running playback; EvTimer checks again at the end of
// it whether the preview still plays.
constexpr int kReplayDelay = 250;
// The caption's buffer: 259 bytes of text and the terminator.
constexpr size_t kCaptionBytes = 259;

}  // namespace

// Both projects are private copies, so nothing done here reaches the caller's project. working_ is
// cloned from the edit project, and initialChain_ records the chain that later comparisons and a
// cancel go back to.
QMEffectsDialog::QMEffectsDialog(uint32_t clipHandle, QMProject& project, QMEngineSourceServices& services,
                                 QMEngine* engine, QMGUICacheManager* cacheManager, bool video)
    : editProject_(std::make_unique<QMProject>()),
      previewProject_(std::make_unique<QMProject>()),
      clipHandle_(clipHandle),
      services_(services),
      engine_(engine),
      cacheManager_(cacheManager),
      video_(video) {
  editProject_->CopyFrom(project);
  previewProject_->CopyFrom(project);
  if (const QMClip* clip = editProject_->GetClip(clipHandle); clip != nullptr) {
    working_.reset(clip->Clone());
    initialChain_.CopyFrom(working_->GetEffectChain());
  } else {
    // An unknown handle leaves working_ null. InitDialog then cancels the dialog, and this flag
    // keeps CmCancel from asking about unsaved changes.
    initFailed_ = true;
  }
}

QMEffectsDialog::~QMEffectsDialog() {
  browser_.reset();
  if (IsWindowValid()) Close(kLCommandCancel);
}

bool QMEffectsDialog::Open(WindowRef parent) {
  QMCenterFrameWindowToParentDefault(parent, kSection);
  // cancelled_ is tested after the modal run, because CmCancel sets it while the base class's Open
  // is still running.
  return LFrameWindow::Open(parent, kSection, 130, 32, 130, 32) && !cancelled_;
}

// Compares the chains themselves instead of keeping a flag, so edits that lead back to the initial
// chain count as no change.
bool QMEffectsDialog::IsEffectChainChanged() const {
  return working_ != nullptr && !(working_->GetEffectChain() == initialChain_);
}

void QMEffectsDialog::GetCurrentEffectChain(LEffectChain& out) const {
  if (working_ != nullptr) out.CopyFrom(working_->GetEffectChain());
}

// Audio and video dialogs keep separate settings: Key("Tools") gives "Tools_Video" or
// "Tools_Sound". The result points into key_, so it lasts only until the next call, and Setting
// makes such a call too.
const char* QMEffectsDialog::Key(const char* stem) const {
  const_cast<std::string&>(key_) = std::string(stem) + (video_ ? "_Video" : "_Sound");
  return key_.c_str();
}

bool QMEffectsDialog::Setting(const char* stem, bool fallback) const {
  return LUserSettingGet<bool>(kSection, Key(stem), fallback);
}

// ---- Construction and closing ----

void QMEffectsDialog::InitDialog() {
  LFilePathBuffer session;
  LFile::GetSharedDataFolderAppSubFolder("SessionData", session);
  showKeyframes_ = Setting("ShowAnimation", false);
  {
    const std::string caption = std::string(video_ ? "Video Effects - " : "Audio Effects - ") +
                                (working_ != nullptr ? working_->GetName() : "");
    // A clip's name has no limit here, so the caption is cut to fit the buffer, with one more byte
    // for the terminator.
    char cut[kCaptionBytes + 1];
    LUTF8CopyCut(cut, caption.c_str(), kCaptionBytes);
    SetCaption(cut);
  }
  PaintBackgroundInit(*this);
  TimerInit(*this);
  int keyCount = 0;
  const LKeyToCommandMap* keys = KeyMap(keyCount);
  toolItems_ = ToolBarTable(video_);
  SetToolBar(*this, toolItems_.data(), toolItems_.size(), keys, keyCount);
  if (!video_) HideToolBarItem(kCmAddMask);
  if (working_ == nullptr) {
    initFailed_ = true;
    // Posted rather than closed at once, because the window is still being set up. The return
    // leaves preview_ null, which CmOk, CmCancel and DestroyDialog allow for.
    PostCommand(kLCommandCancel);
    return;
  }
  AddOkCancel("Apply");

  // The preview plays the preview project, not working_, so an edit shows only after ReloadSource
  // has copied the chain across.
  preview_ = MakePreview(*previewProject_);
  preview_->Init(*this);
  for (int id : {kMsgPreviewPosition, kMsgPreviewViewRegion, 4030, 4029, 4031, 4032, 4033, kMsgPreviewPlayPause})
    HandleInterWinMessage(*this, id);

  container_.Init(*this);
  for (int id : {kMsgTitleClicked, kMsgTitleDelete, kMsgTitleMove, kQMEffectMessageChanged,
                 kQMEffectMessageSelectedKeys, kQMEffectMessageShowKeyframes, kQMEffectMessageFinished,
                 kQMEffectMessageTyped, kMsgChromaKeyDone, kMsgCurvesDone})
    HandleInterWinMessage(*this, id);

  AddPaintControl(kRuler, 0, 0, 10, 23);
  ruler_.Init(*this, kRuler);
  const int length = working_->GetDuration(true);
  // The ruler runs from 0 to the clip's duration and at first shows all of it; kCmZoomFull comes
  // back to this region.
  ruler_.SetEnd(length);
  ruler_.SetViewRegion(0, length);
  ruler_.SetNotify(this, kRuler);
  ruler_.nUserEdit = 3;
  ruler_.crSelection = LGuiColorRef(0x86, 0xC0, 0x5F);
  ruler_.crZoomTop = LGuiColorRef(0xCF, 0xE1, 0xC8);
  ruler_.crZoomBottom = LGuiColorRef(0xC2, 0xD9, 0xB9);
  HandleInterWinMessage(*this, kMsgStripTitleClicked);

  AddPaintControl(kViewRegionBar, 0, 0, 10, 9);
  viewRegionBar_.Init(*this, kViewRegionBar);
  viewRegionBar_.SetNotifyee(this);
  AddPaintControl(kStripTitle, 0, 0, 40, kTitleHeight);
  stripTitle_.Init(*this, kStripTitle);
  AddPaintControl(kPreviewTitle, 0, 0, 10, kTitleHeight);
  previewTitle_.Init(*this, kPreviewTitle);
  AddStatic(kEmptyText, kEmptyChainText, 0, 0, kPanelColumnWidth, 18);
  AddPaintControl(kDivider, 0, 0, LBaseMoveBar::kThickness, 10);
  divider_.Init(*this, kDivider, 0, 10);

  strip_.Init(*this);
  CmShowAnimation(showKeyframes_);
  AddHLine(kLine, 0, 0, 10);

  // The delays set the order of the first loading: the panels at 0, then the strip's keyframe
  // buttons at 50, which need the panels, and the preview source at 100, which depends on the
  // active panel.
  TimerSet(kTimerScroll, 10);
  TimerSet(kTimerKeyframeButtons, 50);
  TimerSet(kTimerReload, 100);
  TimerSet(kTimerPanels, 0);

  // The ruler takes the preview's position without notifying; the call after it then updates the
  // other views once, with the preview as the source.
  ruler_.SetPositionNoNotify(preview_->GetPosition(), true);
  tlnPositionChanged(0);
}

std::unique_ptr<QMClipPreviewCached> QMEffectsDialog::MakePreview(QMProject& previewProject) {
  return std::make_unique<QMClipPreviewCached>(previewProject, services_, 4, cacheManager_);
}

// Returning true lets the dialog close. The preview's clip is closed first, and the panels are
// counted while they still exist.
bool QMEffectsDialog::CmOk() {
  if (preview_ != nullptr) preview_->CloseClipAndWait();
  if (video_)
    QMAppUsageMaxVideoEffects(GetPanelCount());
  else
    QMAppUsageMaxSoundEffects(GetPanelCount());
  return true;
}

// True closes the dialog without the edits, false keeps it from closing through this path. A clip
// that failed to load or a chain without changes skips the question.
bool QMEffectsDialog::CmCancel() {
  if (!initFailed_ && IsEffectChainChanged()) {
    const short answer = LAlertWithButtonText::DisplayYesNoCancel(
        GetWindowRef(), "You have unsaved changes. Save your changes now?",
                                                    "Unsaved Changes", "Save", "Discard", "Cancel");
    if (answer == 1) {
      // Saving closes the dialog by the OK route, so this returns false and cancelled_ stays
      // clear; otherwise Open would report a cancel.
      if (CmOk()) Close(kLCommandOk);
      return false;
    }
    // Answer 2 goes back to editing. What remains falls through and drops the edits.
    if (answer == 2) return false;
  }
  if (preview_ != nullptr) preview_->CloseClipAndWait();
  cancelled_ = true;
  return true;
}

void QMEffectsDialog::DestroyDialog() {
  LUserSettingSet<bool>(kSection, Key("ShowAnimation"), showKeyframes_);
  TimerDestroy(*this);
  browser_.reset();
  if (preview_ != nullptr) {
    // The widget belongs to a panel, so it is taken off the preview before the preview and then
    // the panels are destroyed.
    if (attached_ != nullptr) preview_->RemoveOverlayHandler(*attached_);
    attached_ = nullptr;
    preview_->Destroy();
  }
  // The strip was built on the container and draws from its panels, so it goes before the
  // container.
  if (strip_.IsWindowValid()) strip_.Destroy();
  if (container_.IsWindowValid()) container_.Destroy();
  // The entries hold panel pointers that are no longer valid. With the list empty, a late thread
  // result finds no panel and is dropped.
  serials_.clear();
  FrameWindowDestroy();
  PaintBackgroundDestroy(*this);
  // A reader of the chain after a cancel gets the initial one. This waits until the panels are
  // gone, because they refer to effect items inside the chain being replaced.
  if (cancelled_ && working_ != nullptr) working_->SetEffectChain(initialChain_);
}

void QMEffectsDialog::CmHelp() { DisplayHelpPage(video_ ? "effects_videoeffects" : "effects_audioeffects"); }

// ---- Messages, timers and commands ----

void QMEffectsDialog::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  if (working_ == nullptr) return;
  switch (id) {
    case kQMEffectMessageChanged:
      EffectItemChanged();
      strip_.RedrawWindow();
      break;
    case kQMEffectMessageShowKeyframes:
      CmShowAnimation(true);
      EnableControls();
      break;
    case kQMEffectMessageSelectedKeys: strip_.RedrawWindow(); break;
    case kQMEffectMessageFinished: EffectItemFinishedChanging(); break;
    case kQMEffectMessageTyped: EffectItemTyped(int(value1), int(value2)); break;
    case kMsgTitleDelete: CmDeleteEffect(int(value1)); break;
    case kMsgTitleMove: CmMoveEffect(value2 == 1, int(value1)); break;
    case 4029: EvSoundFadeNone(); break;
    case 4030: EvSoundFadeChanged(reinterpret_cast<const LList<LSoundClipFadePoint>*>(value2)); break;
    case 4031: EvSoundFadeIn(); break;
    case 4032: EvSoundFadeOut(); break;
    case 4033: EvSoundFadeDelete(int(uint32_t(value2))); break;
    case kMsgChromaKeyDone:
    case kMsgCurvesDone:
      // Results come from threads that may outlast their effect, so the panel is looked up again
      // before it is told. Bit 0 of value2 is the success.
      if (QMEffectItemWindowBase* panel = FindPanelForThreadResult(value1, value2))
        panel->EvThreadDone((value2 & 1) != 0);
      break;
    case kMsgTitleClicked:
      container_.SetActivePanelByTitleBarId(int(value1), value2 == 1);
      EvPanelSelected(GetActivePanel());
      break;
    case kMsgStripTitleClicked:
      if (value1 != 0) {
        // The strip's title sends the panel's address, while the container selects by index, so
        // the title bar id serves to convert one into the other. A negative index leaves the
        // selection alone.
        auto* panel = reinterpret_cast<QMEffectItemWindowBase*>(value1);
        const int index = container_.GetList().GetPanelIndexFromTitleBarId(panel->GetTitleBarId());
        if (index >= 0) {
          container_.SetActivePanelByIndex(index, false);
          EvPanelSelected(GetActivePanel());
        }
      }
      break;
    case kMsgPreviewViewRegion: tlnViewRegionChanged(0); break;
    case kMsgPreviewPosition: tlnPositionChanged(0); break;
    // Starting or stopping playback changes what the panels allow, so each is told the state
    // before its controls are updated.
    case kMsgPreviewPlayPause:
      UpdateWidget();
      for (int i = 0; i < GetPanelCount(); ++i) {
        GetPanelAtIndex(i)->SetPlayback(preview_->IsPlayback());
        GetPanelAtIndex(i)->EnableControls();
      }
      break;
    default: break;
  }
}

void QMEffectsDialog::EvTimer(int id) {
  if (working_ == nullptr) return;
  switch (id) {
    case kTimerScroll: {
      int x = 0, offset = 0;
      container_.GetList().GetScrollPosition(x, offset);
      // The strip's rows lie beside the panels, so it is laid out again when the list has
      // scrolled. The offset is polled, and the timer is set again below to keep that going.
      if (offset != lastScrollOffset_) {
        lastScrollOffset_ = offset;
        strip_.RelayoutWindow();
      }
      TimerSet(kTimerScroll, 10);
      break;
    }
    case kTimerKeyframeButtons: strip_.UpdateKeyframeButtons(); break;
    case kTimerReload:
      ReloadSource();
      RedrawWindow();
      break;
    case kTimerPanels: ReloadEffectsList(0); break;
    case kTimerReplay:
      // Playing again takes up the edited chain. If the user stopped playback during the delay,
      // nothing starts.
      if (preview_ != nullptr && preview_->IsPlayback()) Play();
      break;
    default: break;
  }
}

void QMEffectsDialog::Command(int id, int code) {
  if (working_ != nullptr) {
    if (id >= kCmAddEffectFirst && id <= kCmAddEffectLast) {
      // The command range maps to effect types from 1 up: 1150 gives type 1, and 1180 gives 31,
      // the green screen.
      effectToAdd_ = id - (kCmAddEffectFirst - 1);
      CmAddEffect();
    } else {
      switch (id) {
        case kCmZoomIn:
          ruler_.ZoomIn();
          tlnViewRegionChanged(kRuler);
          preview_->EnableControls();
          break;
        case kCmZoomOut:
          ruler_.ZoomOut();
          tlnViewRegionChanged(kRuler);
          preview_->EnableControls();
          break;
        case kCmZoomFull:
          ruler_.SetViewRegion(0, ruler_.GetEnd());
          tlnViewRegionChanged(kRuler);
          preview_->EnableControls();
          break;
        case kCmPlayPause: CmPlayPause(); break;
        case kCmAddEffect: CmShowAddEffectMenu(); break;
        case kCmAddMask:
          // Tested here as well, since hiding the toolbar item does not by itself keep the command
          // id from arriving.
          if (video_) {
            effectToAdd_ = kMaskType;
            CmAddEffect();
          }
          break;
        case kCmMoveUp: CmMoveEffect(true, -1); break;
        case kCmMoveDown: CmMoveEffect(false, -1); break;
        case kCmDelete: CmDeleteEffect(-1); break;
        case kCmLoadChain: CmLoadChain(); break;
        case kCmSaveChain: CmSaveChain(); break;
        case kCmUndo: CmUndo(); break;
        case kCmRedo: CmRedo(); break;
        case kCmKeyframes: CmShowAnimation(); break;
        case kCmTools:
          LUserSettingSet<bool>(kSection, Key("Tools"), !IsShowingTools());
          EnableControls();
          UpdateWidget();
          break;
        case kCmBackground:
          LUserSettingSet<bool>(kSection, Key("Background"), !IsShowingBackground());
          EnableControls();
          ReloadSource();
          break;
        default: break;
      }
    }
  }
  // Reached without a working clip too, so that the cancel posted by InitDialog still gets to the
  // base class.
  CommandBase(id, code);
}

void QMEffectsDialog::EvEffectsPopupWindowApplyEffect(int type) {
  effectToAdd_ = type;
  CmAddEffect();
}

// The item's address is compared as a number and not followed, because the effect may be gone.
// With serial 7 and success, value2 is 15: 15 >> 1 is 7 and bit 0 is set.
QMEffectItemWindowBase* QMEffectsDialog::FindPanelForThreadResult(intptr_t item, intptr_t value2) const {
  const int serial = int(value2 >> 1);
  for (const auto& [panel, panelSerial] : serials_)
    if (reinterpret_cast<intptr_t>(&panel->GetEffectItem()) == item && panelSerial == serial)
      return const_cast<QMEffectItemWindowBase*>(panel);
  return nullptr;
}

int QMEffectsDialog::GetPanelSerial(const QMEffectItemWindowBase& panel) const {
  for (const auto& [known, serial] : serials_)
    if (known == &panel) return serial;
  // nextSerial_ starts at 1, which leaves 0 to mean that the panel is not listed.
  return 0;
}

// ---- Keeping the views in step ----

void QMEffectsDialog::tlnViewRegionChanged(unsigned int source) {
  if (working_ == nullptr || preview_ == nullptr) return;
  int start = 0, end = 0;
  if (source == kRuler) {
    ruler_.GetViewRegion(start, end);
    preview_->SetViewRegion(start, end);
  } else if (CanShowAnimation() && showKeyframes_) {
    preview_->GetViewRegion(start, end);
    ruler_.SetViewRegion(start, end);
    ruler_.Update();
  }
  viewRegionBar_.Update();
  strip_.RedrawWindow();
}

void QMEffectsDialog::tlnPositionChanged(unsigned int source) {
  if (working_ == nullptr || preview_ == nullptr) return;
  bool scrolled = false;
  if (source == kRuler) {
    int start = 0, end = 0;
    ruler_.GetViewRegion(start, end);
    preview_->SetViewRegion(start, end);
    // Set without notifying, so that the change does not come back here; the preview's own handler
    // is then called by hand to act on the new position.
    preview_->GetRuler().SetPositionNoNotify(ruler_.GetPosition(), false);
    preview_->tlnPositionChanged(0);
  } else {
    int start = 0, end = 0;
    // The region's end is read before the ruler moves, because moving it may scroll the region.
    // With a region of 0 to 500, position 500 counts as scrolled and the whole strip is redrawn;
    // at 499 only the cursor line moves.
    ruler_.GetViewRegion(start, end);
    // The ruler scrolls to a position at or past its region's end: the strip with it.
    scrolled = preview_->GetPosition() >= end;
    ruler_.SetPositionNoNotify(preview_->GetPosition(), true);
    ruler_.Update();
  }
  viewRegionBar_.Update();
  if (CanShowAnimation() && showKeyframes_) {
    if (scrolled)
      strip_.RedrawWindow();
    else
      strip_.UpdateCursorLine();
  }
  UiPositionChange();
}

// The bar's position is put into the ruler silently and then passed on as if the ruler had moved,
// which carries it to the preview and the panels.
void QMEffectsDialog::vrcnNewPosition(int position) {
  if (working_ == nullptr) return;
  ruler_.SetPositionNoNotify(position, true);
  tlnPositionChanged(kRuler);
}

void QMEffectsDialog::UiPositionChange() {
  for (int i = 0; i < GetPanelCount(); ++i) GetPanelAtIndex(i)->UiPositionChange();
}

void QMEffectsDialog::EffectItemChanged() {
  if (working_ == nullptr) return;
  UiPositionChange();
  for (int i = 0; i < GetPanelCount(); ++i) {
    // The selected keys are found before the controls are updated, since what is enabled can
    // depend on whether a key lies at the cursor.
    GetPanelAtIndex(i)->UpdateSelectedKeys();
    GetPanelAtIndex(i)->EnableControls();
  }
  if (!IsMaskActive()) ReloadSource();
  // ReloadSource sets this timer as well; setting it here covers the mask, for which the reload is
  // skipped.
  TimerSet(kTimerReplay, kReplayDelay);
}

bool QMEffectsDialog::IsMaskActive() {
  const QMEffectItemWindowBase* active = GetActivePanel();
  return active != nullptr && active->GetEffectItem().GetType() == kMaskType;
}

void QMEffectsDialog::EvPanelSelected(QMEffectItemWindowBase* panel) {
  if (working_ == nullptr) return;
  container_.RelayoutWindow();
  for (int i = 0; i < GetPanelCount(); ++i) {
    QMEffectItemWindowBase* each = GetPanelAtIndex(i);
    if (each->GetEffectItem().GetType() == kMaskType)
      each->GetTitleBar().SetTitleBarBitmap(each == panel ? kMaskTitleActive : kMaskTitle);
  }
  if (CanShowAnimation() && showKeyframes_) {
    strip_.UpdateKeyframeButtons();
    strip_.RedrawWindow();
  }
  // The order matters: the panel first gets its source and the widget is switched to the new
  // panel, and then the preview is reloaded, because its chain ends at the active effect.
  ReloadSourceForPanel(panel);
  if (video_) UpdateWidget();
  ReloadSource();
  EnableControls();
}

void QMEffectsDialog::ReloadSourceForPanel(QMEffectItemWindowBase* panel) {
  if (working_ == nullptr || panel == nullptr) return;
  const LEffectItem& stop = panel->GetEffectItem();
  if (stop.GetType() != kGreenScreenType && stop.GetType() != kCurvesType) return;
  LEffectChain before;
  for (const LEffectItem& effect : working_->GetEffectChain().effects) {
    // Compared by address, so the panel's item must be the one in the working chain. For a chain
    // A, curves, B, the curves panel's source gets A alone.
    if (&effect == &stop) break;
    before.AddEffectItem(LEffectCopy(effect));
  }
  std::unique_ptr<QMClip> clone(working_->Clone());
  clone->SetEffectChain(before);
  QMPlaybackSourceClipFlags flags;
  flags.useCache = flags.wholeClipCache = flags.cloneClip = true;
  flags.generateCache = false;
  const QMPlaybackSourceClip source(*clone, *previewProject_, services_, &flags);
  panel->SetPlaybackSource(source);
}

void QMEffectsDialog::ReloadSource() {
  if (working_ == nullptr || preview_ == nullptr) return;
  LEffectChain chain;
  // The cut is made on a copy, because the working chain must keep its later effects.
  chain.CopyFrom(working_->GetEffectChain());
  if (const QMEffectItemWindowBase* active = GetActivePanel()) {
    // Only the effects up to the active one; a crop or zoom is left out too, so that the
    // whole frame shows while its rectangle is edited.
    const LEffectItem* stop = &active->GetEffectItem();
    const bool keepStop = stop->GetType() != kCropType && stop->GetType() != kZoomType;
    LListIterator<LEffectItem> at(chain.effects);
    const LEffectItem* original = working_->GetEffectChain().effects.GetFirst();
    // The copy has other addresses, so both chains are walked in step until the original reaches
    // the active effect. In A, B, C with B active, the copy keeps A and B; if B is a crop or zoom,
    // only A.
    while (at.IsValid() && original != nullptr && original != stop) {
      at.Next();
      original = llist_detail::ItemOf<LEffectItem>(original->next);
    }
    if (at.IsValid()) {
      if (keepStop) at.Next();
      while (at.IsValid()) chain.effects.Delete(at);
    }
  }
  // Queued requests for the clip are cancelled before the preview project's copy gets its new
  // chain.
  if (engine_ != nullptr) engine_->CancelQueueItemsForClip(*working_, *previewProject_);
  uint32_t target = clipHandle_;
  if (IsShowingBackground()) {
    QMSequence* sequence = previewProject_->GetSequenceForTrackClip(clipHandle_);
    QMClip* trackClip = previewProject_->GetClip(clipHandle_);
    if (sequence == nullptr || trackClip == nullptr) return;
    trackClip->SetEffectChain(chain);
    const auto& placed = static_cast<const QMTrackClip&>(*trackClip);
    // With the background shown, the whole sequence is played instead of the clip, limited to the
    // stretch the clip covers.
    sequence->SetIn(placed.offset);
    sequence->SetOut(placed.GetOffsetEnd(true));
    target = sequence->handle;
  } else if (QMClip* clip = previewProject_->GetClip(clipHandle_); clip != nullptr) {
    clip->SetEffectChain(chain);
  } else {
    return;
  }
  LStringLongTemplate<char> text;
  chain.SaveToString(text, false, false);
  previewChain_ = text.GetString();
  // The timeline settings are saved under the clip's handle even when the sequence is open, so
  // switching the background on or off brings back the same view.
  if (preview_->GetActiveClip() != 0) preview_->SaveClipTimelineSettings(clipHandle_);
  if (preview_->GetActiveClip() == target) {
    preview_->ReloadSource(true);
  } else {
    preview_->OpenClip(target, true);
    preview_->LoadClipTimelineSettings(clipHandle_);
  }
  preview_->RedrawWindow();
  UpdateTimelineMarkRegions();
  TimerSet(kTimerReplay, kReplayDelay);
}

std::string QMEffectsDialog::GetPreviewChainText() const { return previewChain_; }

void QMEffectsDialog::UpdateWidget() {
  if (preview_ == nullptr) return;
  if (IsShowingTools()) {
    // IsShowingTools has established that there is an active panel with a widget, so neither needs
    // a null test here. If the panel has no widget, the branch below detaches the previous one.
    QMPaintControlOverlayHandler* widget = GetActivePanel()->GetWidget();
    if (widget == attached_) return;
    if (attached_ != nullptr) preview_->RemoveOverlayHandler(*attached_);
    attached_ = widget;
    preview_->AddOverlayHandler(*widget);
    preview_->InitOverlayHandlers();
    preview_->RedrawWindow();
  } else if (attached_ != nullptr) {
    preview_->RemoveOverlayHandler(*attached_);
    attached_ = nullptr;
    preview_->InitOverlayHandlers();
    preview_->RedrawWindow();
    preview_->ReloadSource(false);
  }
}

void QMEffectsDialog::UpdateTimelineMarkRegions() {
  if (preview_ != nullptr) preview_->UpdateTimelineMarkRegion();
}

void QMEffectsDialog::UpdateThumbFrames() {
  if (preview_ != nullptr) preview_->UpdateThumbFrames();
}

// ---- Playback, keyframes and the browser ----

void QMEffectsDialog::CmPlayPause() {
  if (preview_ == nullptr) return;
  if (preview_->IsPlayback())
    Pause();
  else
    Play();
}

void QMEffectsDialog::Play() {
  preview_->CmPlay();
  UpdateWidget();
}

void QMEffectsDialog::Pause() {
  preview_->CmStopPreview();
  UpdateWidget();
}

void QMEffectsDialog::CmShowAnimation(bool show) {
  // An unchanged state returns early, which spares the layout.
  if (show == showKeyframes_) return;
  showKeyframes_ = show;
  RelayoutControls(*this);
  if (show) strip_.UpdateKeyframeButtons();
}

void QMEffectsDialog::CmShowAnimation() {
  CmShowAnimation(!showKeyframes_);
  EnableControls();
  // The source 0 pulls the region and position from the preview, since the ruler does not follow
  // the preview's region while the strip is hidden.
  tlnViewRegionChanged(0);
  tlnPositionChanged(0);
}

void QMEffectsDialog::CmShowAddEffectMenu() {
  // Replaces an earlier browser. It opens below the toolbar button, and without bounds for that
  // button it is made but not opened.
  browser_ = std::make_unique<QMEffectsPopupWindow>(
      this, video_ ? QMEffectsPopupWindow::kDialogVideo : QMEffectsPopupWindow::kDialogSound, clipHandle_);
  RECT item{};
  if (!GetToolBarItemBounds(kCmAddEffect, item)) return;
  browser_->PopupOpen(*this, 0, item.left, item.bottom, true);
}

// ---- Queries ----

bool QMEffectsDialog::CanShowAnimation() const {
  return working_ != nullptr && !working_->GetEffectChain().effects.IsEmpty();
}

bool QMEffectsDialog::CanHaveTools() const {
  auto* self = const_cast<QMEffectsDialog*>(this);
  return working_ != nullptr && self->GetActivePanel() != nullptr && self->GetActivePanel()->GetWidget() != nullptr;
}

bool QMEffectsDialog::IsShowingTools() const { return CanHaveTools() && Setting("Tools", true); }

bool QMEffectsDialog::CanShowBackground() const {
  // The type test makes the cast to a track clip below valid; ReloadSource also relies on it for
  // its own cast.
  if (working_ == nullptr || working_->GetType() != kQMClipTrackClip) return false;
  const QMSequence* sequence = previewProject_->GetSequenceForTrackClip(clipHandle_);
  if (sequence == nullptr) return false;
  const auto& self = static_cast<const QMTrackClip&>(*working_);
  // Another clip counts when it overlaps this one in time, on whichever track. For a clip from 100
  // to 200, one from 150 to 250 counts, while one starting at 200 only touches it and does not.
  const int start = self.offset, end = self.GetOffsetEnd(true);
  for (const QMTrack& track : sequence->tracks)
    for (const QMTrackClip& other : track.clips)
      if (other.handle != clipHandle_ && other.offset < end && other.GetOffsetEnd(false) > start) return true;
  return false;
}

// Without a stored setting, the background is on for video and off for audio.
bool QMEffectsDialog::IsShowingBackground() const { return CanShowBackground() && Setting("Background", video_); }
