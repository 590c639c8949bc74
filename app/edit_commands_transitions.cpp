// Transitions between timeline clips: set from the menus, their lengths from the browser or
// a dragged edge, their properties dialogs, and their removal.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/user_setting_values.h"
#include "project/transition_edits.h"
#include "ui/effects_popup_window.h"

namespace {

// Sets, resizes and removes transitions and opens their dialogs on the current sequence. The
// shared state is hTransitionButtonClip: the clip whose button was pressed, or 0 when the
// selection is meant. A press stores it and opens the browser, whose Apply leads to
// CmTransitionSet; when the browser closes, a typed length is applied if browserActed_ is still
// false. GetTransitionClips turns that state into a list of clips, and FinishTransitionEdit
// repairs neighbours, refreshes, saves and clears it. Wherever PrepareUndo is called, clips,
// tracks and transitions are looked up after it.
constexpr int kLastTransitionType = 44;

// The length new transitions get; a stored 0 or less is not a length.
int DefaultTransitionLength() {
  const int stored = LUserSettingGetInt("Settings", "TransitionDuration", 1000, INT_MIN, INT_MAX);
  return stored > 0 ? stored : 1000;
}

}  // namespace

// The handle is stored first because the menu reads it; passing false keeps the menu from clearing
// it.
void QMEditCommands::EvTrackClipTransition(uint32_t trackClip) {
  hTransitionButtonClip = trackClip;
  TransitionSelectionMenu(false);
}

void QMEditCommands::TransitionSelectionMenu(bool underToolbar) {
  // The toolbar is no clip's button: a button clip left by a browser closed unapplied is
  // not what this browser acts on.
  if (underToolbar) hTransitionButtonClip = 0;
  const QMSequence& sequence = Sequence();
  const auto transitionOf = [&](uint32_t handle) -> const QMTransitionBase* {
    const QMTrackClip* clip = sequence.GetTrackClip(handle);
    return clip != nullptr ? sequence.GetTransition(clip->transition) : nullptr;
  };
  QMTransitionsBrowserRequest request;
  request.fromToolbar = underToolbar;
  if (hTransitionButtonClip != 0 && sequence.GetTrackClip(hTransitionButtonClip) != nullptr) {
    // A clip that exists but lies on no track opens no browser at all, and its handle is dropped.
    if (sequence.GetTrack(sequence.GetTrackForClip(hTransitionButtonClip)) == nullptr) {
      hTransitionButtonClip = 0;
      return;
    }
    const QMTransitionBase* transition = transitionOf(hTransitionButtonClip);
    request.type = transition != nullptr ? transition->GetType() : 0;
    request.length = transition != nullptr ? transition->durationa + transition->durationb : 0;
    request.lengthCommon = request.typeCommon = true;
    request.buttonClip = hTransitionButtonClip;
  } else {
    // This also catches a button handle whose clip is gone: the browser then falls back to the
    // selection.
    hTransitionButtonClip = 0;
    bool first = true;
    // Both flags start true, so a selection with no picture clip is shown as type 0 and length 0
    // in common.
    request.lengthCommon = request.typeCommon = true;
    for (const QMHandle& item : sequence.selection) {
      const QMTrack* track = sequence.GetTrack(sequence.GetTrackForClip(item.handle));
      if (track == nullptr || track->type == kQMTrackAudio || sequence.GetTrackClip(item.handle) == nullptr) continue;
      const QMTransitionBase* transition = transitionOf(item.handle);
      const int type = transition != nullptr ? transition->GetType() : 0;
      const int length = transition != nullptr ? transition->GetDuration() : 0;
      if (first) {
        request.type = type;
        request.length = length;
        first = false;
        continue;
      }
      // The flag is never set back to true. After types 1 and 2 the request holds 0, and a third
      // clip without a transition equals that 0, yet the result stays mixed.
      if (type != request.type) {
        request.type = 0;
        request.typeCommon = false;
      }
      if (length != request.length) request.lengthCommon = false;
    }
  }
  const uint32_t main = sequence.GetMainSelection();
  // The button's clip is named only if it has a transition; otherwise the main selection is named,
  // on the same condition. With neither, request.clip keeps its initial value.
  if (transitionOf(request.buttonClip) != nullptr)
    request.clip = request.buttonClip;
  else if (transitionOf(main) != nullptr)
    request.clip = main;
  if (request.lengthCommon && sequence.GetTrackClip(request.clip) != nullptr)
    request.maximumLength = GetMaxTransitionDuration(sequence, request.clip);
  // Reset before opening, so that an Apply made in an earlier browser does not stop a length typed
  // into this one from being applied.
  browserActed_ = false;
  // Nothing is left waiting for a browser that did not open.
  if (!host_.OpenTransitionsBrowser(request)) hTransitionButtonClip = 0;
}

// Fills clips and returns true if the command should go on; false means there was nothing to act
// on or the user cancelled. A button clip is returned without checking that it still exists, so
// callers must look up each handle themselves.
bool QMEditCommands::GetTransitionClips(std::vector<uint32_t>& clips) {
  clips.clear();
  if (hTransitionButtonClip != 0) {
    clips.push_back(hTransitionButtonClip);
    return true;
  }
  const QMSequence& sequence = Sequence();
  for (const QMHandle& item : sequence.selection) {
    const QMTrack* track = sequence.GetTrack(sequence.GetTrackForClip(item.handle));
    if (track != nullptr && track->type != kQMTrackAudio && sequence.GetTrackClip(item.handle) != nullptr)
      clips.push_back(item.handle);
  }
  if (clips.size() <= 1) return !clips.empty();
  const QMTrackClip* main = sequence.GetTrackClip(sequence.GetMainSelection());
  const QMTrack* track = main != nullptr ? sequence.GetTrack(sequence.GetTrackForClip(main->handle)) : nullptr;
  if (track == nullptr) return false;
  // An audio main selection stands for the clip it is linked to. If it has no linked clip there is
  // no single target to offer, so the whole list is used without asking.
  const uint32_t one = track->type == kQMTrackAudio ? main->GetLinkedClip() : main->handle;
  if (one == 0) return true;
  switch (host_.AskChoice("You have more than one clip selected. Do you want to apply this transition to all of "
                          "them or just the main selection?",
                          "Apply Transition", "Apply To All", "Apply To One", "Cancel")) {
    case 1: return true;
    case 2: clips.assign(1, one); return true;
    default: return false;
  }
}

// Repair and sorting come before the preview, the autosave and the view update, so these work on
// the corrected transitions. The warning comes last, when the edit is already complete, and only
// if the repair shortened something.
void QMEditCommands::FinishTransitionEdit(bool report) {
  bool shortened = false;
  Sequence().FixBrokenTransitions(&shortened);
  Project().SortTransitions();
  host_.UpdateSequencePreview();
  host_.AutoSave();
  Navigation().UiUpdateSequence();
  hTransitionButtonClip = 0;
  if (report && shortened) host_.ShowWarning("The duration of surrounding transitions has been shortened.", "Duration");
}

// Type 0 removes and 1 to 44 set. A non-zero length counts only from a clip that already has a
// transition; until then new ones take the default length.
void QMEditCommands::CmTransitionSet(int type, int length) {
  if (type < 0 || type > kLastTransitionType) return;
  QMAppUsageTransitionType(type);
  std::vector<uint32_t> clips;
  if (!GetTransitionClips(clips)) {
    hTransitionButtonClip = 0;
    return;
  }
  // What the first clip settles is reused for the later ones: settings holds the data confirmed in
  // its dialog, carried the total length, with 0 meaning not yet known.
  std::string settings;
  int carried = 0;
  bool stepTaken = false;
  for (const uint32_t handle : clips) {
    QMTrackClip* clip = Sequence().GetTrackClip(handle);
    QMTrack* track = clip != nullptr ? Sequence().GetTrack(Sequence().GetTrackForClip(handle)) : nullptr;
    if (track == nullptr) continue;
    // Takes the undo step at the first real change, so a cancelled dialog leaves none and one undo
    // reverts all the clips. The clip and track are fetched again after the step; false means they
    // are no longer there.
    const auto takeStep = [&] {
      if (stepTaken) return true;
      PrepareUndo("Set Transition");
      stepTaken = true;
      clip = Sequence().GetTrackClip(handle);
      track = clip != nullptr ? Sequence().GetTrack(Sequence().GetTrackForClip(handle)) : nullptr;
      return track != nullptr;
    };
    if (type == 0) {
      if (takeStep()) track->DeleteTransition(*clip);
      continue;
    }
    LPtr<QMTransitionBase> transition = QMTransitionCreate(type);
    if (!transition) continue;
    if (!settings.empty()) transition->SetCustomData(settings.c_str());
    const int room = QMTransitionRoom(*track, *clip);
    int wanted = carried != 0 ? carried : DefaultTransitionLength();
    // An old transition replaces what was carried so far. With length 0, an old 1500/1500 carries
    // 3000, so a following clip without a transition aims for 1500/1500 too.
    if (const QMTransitionBase* old = Sequence().GetTransition(clip->transition)) {
      if (length != 0) {
        carried = length;
      } else {
        carried = wanted = old->GetDuration();
      }
    }
    if (carried != 0) {
      transition->durationa = transition->durationb = carried / 2;
    } else if (transition->HasCustomDialog()) {
      // The dialog edits a transition that is not on the track yet, so Cancel leaves the clip as
      // it was and ends the loop for the remaining clips.
      transition->durationa = wanted;
      transition->durationb = 0;
      if (!transition->OpenPropertiesDialog(host_.GetDialogParent(), room)) break;
      settings = transition->GetCustomData();
    } else {
      // Each side gets half of the smaller value: a default of 1400 with room for 1200 gives 600
      // and 600.
      transition->durationa = transition->durationb = std::min(room, wanted) / 2;
    }
    if (!takeStep()) continue;
    // Noted before the next clip can shorten this transition, so the later clips start from the
    // length chosen here. A non-zero value also keeps them from opening the dialog again.
    if (clips.size() > 1 && carried == 0) carried = transition->GetDuration();
    if (const QMTrackClip* b = QMTransitionClipB(*track, *clip))
      transition->durationa = transition->durationb = QMTransitionHalf(transition->GetDuration(), *clip, *b);
    track->DeleteTransition(*clip);
    track->SetTransition(handle, transition);
  }
  FinishTransitionEdit(true);
}

// The clips are collected before the button clip is cleared, since GetTransitionClips reads it;
// clearing it at once covers the early return too. Clips without a transition are skipped, and
// 1600 gives 800/800.
void QMEditCommands::CmTransitionDurationSet(int length) {
  std::vector<uint32_t> clips;
  const bool any = GetTransitionClips(clips);
  hTransitionButtonClip = 0;
  if (!any || length <= 0) return;
  PrepareUndo("Change Transition Duration");
  for (const uint32_t handle : clips) {
    const QMTrackClip* clip = Sequence().GetTrackClip(handle);
    if (QMTransitionBase* transition = clip != nullptr ? Sequence().GetTransition(clip->transition) : nullptr)
      transition->durationa = transition->durationb = length / 2;
  }
  // This becomes the length DefaultTransitionLength returns for new transitions; the check above
  // has already ruled out 0 and less.
  LUserSettingSet<int>("Settings", "TransitionDuration", length);
  FinishTransitionEdit(true);
}

void QMEditCommands::CmTransitionProperties() {
  const uint32_t handle = hTransitionButtonClip != 0 ? hTransitionButtonClip : GetMainSelectedClip();
  const QMTrackClip* clip = Sequence().GetTrackClip(handle);
  QMTransitionBase* transition = clip != nullptr ? Sequence().GetTransition(clip->transition) : nullptr;
  if (transition == nullptr || Sequence().GetTrackForClip(handle) == 0 || transition->GetType() < 1 ||
      transition->GetType() > kLastTransitionType) {
    hTransitionButtonClip = 0;
    return;
  }
  // The dialog works on the transition in the sequence and no undo step is taken. Its answer is
  // not looked at, so the finishing work, which clears the button clip, follows a Cancel as well.
  transition->OpenPropertiesDialog(host_.GetDialogParent(), GetMaxTransitionDuration(Sequence(), handle));
  FinishTransitionEdit(true);
}

// A length typed into the browser is applied when it closes, unless one of its buttons
// already set the transition: that used the length and may have cleared the button clip,
// so a second change would reach the selection instead.
void QMEditCommands::EvTransitionPopupWindowClosed() {
  // A browser still open is a newer one: the message is of one it replaced.
  QMEffectsPopupWindow* browser = host_.GetTransitionsBrowser();
  if (browser != nullptr && browser->IsPopupOpen()) return;
  if (browser == nullptr) {
    hTransitionButtonClip = 0;
    return;
  }
  if (!browserActed_ && browser->WasApplied() && browser->GetTransitionDuration() != browser->GetOldTransitionDuration())
    CmTransitionDurationSet(browser->GetTransitionDuration());
  browserActed_ = false;
  // Closing without applying anything must also forget the clip, or the next menu command would
  // act on it instead of the selection.
  hTransitionButtonClip = 0;
}

void QMEditCommands::EvTrackClipTransitionDuration(uint32_t trackClip) {
  const QMTrackClip* clip = Sequence().GetTrackClip(trackClip);
  QMTransitionBase* transition = clip != nullptr ? Sequence().GetTransition(clip->transition) : nullptr;
  const QMTrack* track = Sequence().GetTrack(Sequence().GetTrackForClip(trackClip));
  if (transition == nullptr || track == nullptr) return;
  const int oldTotal = transition->GetDuration();
  if (!transition->OpenPropertiesDialog(host_.GetDialogParent(), QMTransitionRoom(*track, *clip, false))) return;
  // The dialog has already changed the transition in place. The new total is kept aside and the
  // old length put back, so that PrepareUndo records the state before the edit; the new total is
  // applied afterwards.
  const int total = transition->GetDuration();
  // The step keeps the old length, split evenly.
  transition->durationa = transition->durationb = oldTotal / 2;
  PrepareUndo("Change Transition Duration");
  clip = Sequence().GetTrackClip(trackClip);
  track = Sequence().GetTrack(Sequence().GetTrackForClip(trackClip));
  transition = clip != nullptr ? Sequence().GetTransition(clip->transition) : nullptr;
  if (transition == nullptr || track == nullptr) return;
  transition->durationa = transition->durationb = total / 2;
  if (const QMTrackClip* b = QMTransitionClipB(*track, *clip))
    transition->durationa = transition->durationb = QMTransitionHalf(total, *clip, *b);
  FinishTransitionEdit(true);
}

void QMEditCommands::EvTransitionDurationChanged(uint32_t trackClip, int length) {
  PrepareUndo(length > 0 ? "Change Transition Duration" : "Remove Transition");
  QMTrackClip* clip = Sequence().GetTrackClip(trackClip);
  QMTransitionBase* transition = clip != nullptr ? Sequence().GetTransition(clip->transition) : nullptr;
  if (transition == nullptr) return;
  if (length > 0) {
    if (transition->hclipb != 0) {
      // Raising the length to at least 2 keeps both halves above 0: 1 gives 1/1 and 1800 gives
      // 900/900. Without a second clip the whole length goes on one side, so 700 gives 700/0.
      transition->durationa = transition->durationb = std::max(length, 2) / 2;
    } else {
      transition->durationa = length;
      transition->durationb = 0;
    }
  } else if (QMTrack* track = Sequence().GetTrack(Sequence().GetTrackForClip(trackClip))) {
    track->DeleteTransition(*clip);
  }
  // Passing null means no warning about shortened neighbours, unlike FinishTransitionEdit, and the
  // button clip is left untouched here.
  Sequence().FixBrokenTransitions(nullptr);
  host_.AutoSave();
  host_.UpdateSequencePreview();
  host_.PendingViewUpdates() |= 0x02;
  host_.UpdateViews();
}

void QMEditCommands::EvEffectsPopupWindowApplyTransition(intptr_t popup) {
  const auto* browser = reinterpret_cast<const QMEffectsPopupWindow*>(popup);
  if (browser == nullptr) return;
  // Set before the command runs, so even a choice cancelled at its question counts as an action
  // and the closing browser applies no length.
  browserActed_ = true;
  CmTransitionSet(browser->GetSelectedTransition(), browser->GetTransitionDuration());
}
