// Clips' video and sound effects: one effect added (to the selected clips, or to one clip
// with the effects dialog on it), the dialog on a clip's chain, and all effects removed.
// The dialog's result becomes one undo step.
#include <cstdio>

#include "app/edit_commands.h"
#include "llib/effects/effect_catalogue.h"
#include "llib/sys/product_usage_counters.h"

namespace {

// The project clip whose media the clip is: itself, or a track clip's shown clip.
const QMClip* MediaOf(const QMProject& project, const QMClip& clip) {
  if (clip.GetType() != kQMClipTrackClip) return &clip;
  // Null when no project clip has the shown handle, so callers test the result before they ask for
  // its type.
  return project.GetProjectClip(static_cast<const QMTrackClip&>(clip).shownClip);
}

// Looks at the clip itself: a track clip that shows an empty sequence is a track clip by type and
// gives false.
bool IsEmptySequence(const QMClip& clip) {
  return clip.GetType() == kQMClipSequence && static_cast<const QMSequence&>(clip).IsEmpty();
}

}  // namespace

// True tells the caller to stop, and the user has then been told why. Callers therefore ask this
// before they take an undo step or open a dialog.
bool QMEditCommands::IsEffectEditRefused(const QMClip& clip) {
  if (clip.GetProcessingState() == 0) return false;
  host_.ShowWarning("Can't edit effects while clip is being processed.", "Clip Is Being Processed");
  return true;
}

// The handle is set only while the host's dialog runs. The commands that open the dialog return at
// once when it is not 0, so a second dialog can't start from within the first.
bool QMEditCommands::RunEffectsDialog(uint32_t clip, bool video, LEffectChain& result, bool& changed) {
  hEffectsDialogClip = clip;
  const bool applied = host_.RunEffectsDialog(clip, video, result, changed);
  hEffectsDialogClip = 0;
  return applied;
}

void QMEditCommands::AddVideoEffectAndOpenDialog(int type) { AddEffectAndOpenDialog(type, true); }

void QMEditCommands::AddAudioEffectAndOpenDialog(int type) { AddEffectAndOpenDialog(type, false); }

// Finds the clip of the right side, settles whether one clip or the whole selection is meant,
// takes one undo step and then adds the effect. For one clip the effect goes in before the dialog
// opens, so that the dialog already shows it; Cancel has to undo that step.
void QMEditCommands::AddEffectAndOpenDialog(int type, bool video) {
  QMAppUsageEffectType(type);
  if (hEffectsDialogClip != 0 || host_.IsEffectsDialogOpen()) return;
  const uint32_t main = GetMainSelectedClip();
  const QMClip* clip = Project().GetClip(main);
  if (clip == nullptr) return;
  if (!video && (GetMainSelectedClipEffectsFlag(main) & 16) == 0) return;
  if (!video && IsEffectEditRefused(*clip)) return;
  // The clip of the side asked for: a video's sound, a sound's video.
  const QMClip* media = MediaOf(Project(), *clip);
  if (media == nullptr) return;
  // True when the sides differ: a sound with a video effect asked for, or any other media with a
  // sound effect. The linked clip then takes the selected clip's place.
  if ((media->GetType() == kQMClipSound) == video) {
    clip = Project().GetClip(clip->GetLinkedClip());
    if (clip == nullptr) return;
  }
  // For video the state tested is that of the clip to be edited, after the switch; for sound it
  // was that of the selected clip.
  if (video && IsEffectEditRefused(*clip)) return;
  if (IsEmptySequence(*clip)) return;
  // A trial creation: a type that yields no effect ends here, before the question and the undo
  // step.
  if (!LEffectCreate(type)) return;
  // The handle outlives the undo snapshot, which replaces the clip objects; the pointer does not.
  const uint32_t handle = clip->handle;
  QMHandleList candidates;
  GetSelectedClips(candidates, clip->GetType() != kQMClipTrackClip, video);
  bool all = false;
  char text[400];
  if (candidates.GetCount() > 1) {
    std::snprintf(text, sizeof text, "Apply %s to %d selected clips or just one?", LEffectGetName(type),
                  int(candidates.GetCount()));
    const int choice = host_.AskChoice(text, "Apply Effect", "Apply to All", "Apply to One", "Cancel");
    // Any answer but 1 or 2 leaves before PrepareUndo, so Cancel leaves no step behind.
    if (choice != 1 && choice != 2) return;
    all = choice == 1;
  }
  std::snprintf(text, sizeof text, "Add %s", LEffectGetName(type));
  PrepareUndo(text);
  QMClip* edited = Project().GetClip(handle);
  if (edited == nullptr) return;
  if (all) {
    for (const QMHandle& item : candidates) {
      if (QMClip* each = Project().GetClip(item.handle)) {
        each->SetChanged(true);
        // Each clip gets an effect object of its own, so later edits to one clip's effect don't
        // reach the others.
        each->GetEffectChain().AddEffectItem(LEffectCreate(type));
      }
    }
  } else {
    edited->SetChanged(true);
    edited->GetEffectChain().AddEffectItem(LEffectCreate(type));
    LEffectChain chain;
    bool changed = false;
    // The changed flag is not read here, because the added effect is already a change. CmUndo
    // takes back the step made above, and the effect with it.
    if (!RunEffectsDialog(handle, video, chain, changed)) {
      CmUndo();
      return;
    }
    if ((edited = Project().GetClip(handle)) != nullptr) {
      edited->SetChanged(true);
      edited->GetEffectChain().CopyFrom(chain);
    }
  }
  // Compared with the selected clip, not the edited one: a sound effect added through a selected
  // video reloads the preview that shows the video.
  if (host_.GetClipPreviewClip() == main) host_.ReloadPreview(false);
  if (all) {
    for (const QMHandle& item : candidates) host_.ReloadThumbsForClip(item.handle);
  } else {
    host_.ReloadThumbsForClip(handle);
  }
  host_.UpdateGUI();
  host_.AutoSave();
  host_.SetDirty(true);
  host_.RefreshClipAndSequencePreviews(handle);
}

// Handle 0 stands for the selection: the bins' clip if exactly one is selected there, otherwise
// the timeline's main selection.
void QMEditCommands::CmEffectsDialog(bool video, uint32_t handle) {
  if (hEffectsDialogClip != 0 || host_.IsEffectsDialogOpen()) return;
  if (handle == 0) {
    QMHandleList items;
    host_.GetBinsSelection(items);
    const QMClip* chosen = items.GetCount() == 1 ? Project().GetProjectClip(items.GetFirst()->handle) : nullptr;
    handle = chosen != nullptr ? chosen->handle : Sequence().GetMainSelection();
  }
  const QMClip* clip = Project().GetClip(handle);
  if (clip == nullptr || IsEffectEditRefused(*clip)) return;
  const QMClip* media = MediaOf(Project(), *clip);
  if (media == nullptr) return;
  // Moves to the linked clip when the sides differ. With a video's handle and video false, the
  // dialog opens on its linked sound. Without a link, the test below ends the command.
  if ((media->GetType() != kQMClipSound) != video && clip->GetLinkedClip() != 0) {
    clip = Project().GetClip(clip->GetLinkedClip());
    media = clip != nullptr ? MediaOf(Project(), *clip) : nullptr;
    if (media == nullptr) return;
  }
  if ((media->GetType() != kQMClipSound) != video || IsEmptySequence(*clip)) return;
  handle = clip->handle;
  LEffectChain chain;
  bool changed = false;
  // The dialog fills a separate chain, so the step can wait until there is a change to keep.
  // PrepareUndo must come before CopyFrom, or the snapshot would hold the new chain.
  if (RunEffectsDialog(handle, video, chain, changed) && changed) {
    PrepareUndo("Edit Effects");
    if (QMClip* edited = Project().GetClip(handle)) {
      edited->SetChanged(true);
      edited->GetEffectChain().CopyFrom(chain);
    }
    host_.AutoSave();
    host_.SetDirty(true);
    host_.RefreshClipAndSequencePreviews(handle);
  }
  // Runs after Cancel and after an unchanged OK as well.
  if (host_.GetClipPreviewClip() == handle) host_.ReloadPreview(false);
  if (video) host_.ReloadThumbsForClip(handle);
  Navigation().UiUpdateSequence();
}

// The linked clip is opened for its sound. If the selection is itself the sound, its linked video
// leads CmEffectsDialog back to it.
void QMEditCommands::EvSelectedTrackClipEffect(bool linked) {
  const QMTrackClip* clip = Sequence().GetTrackClip(Sequence().GetMainSelection());
  const QMTrack* track = clip != nullptr ? Sequence().GetTrack(Sequence().GetTrackForClip(clip->handle)) : nullptr;
  if (track == nullptr) return;
  if (linked) {
    if (clip->GetLinkedClip() != 0) CmEffectsDialog(false, clip->GetLinkedClip());
  } else {
    CmEffectsDialog(track->type == kQMTrackVideo, clip->handle);
  }
}

void QMEditCommands::EvClipRemoveEffectsAndTransitions(uint32_t handle) {
  const QMClip* clip = Project().GetClip(handle);
  if (clip == nullptr || IsEffectEditRefused(*clip)) return;
  const char* text = "Are you sure that you want to remove all effects for this clip?";
  if (clip->GetType() == kQMClipTrackClip) {
    const QMClip* media = MediaOf(Project(), *clip);
    text = media != nullptr && media->GetType() == kQMClipSound
               ? "Are you sure that you want to remove all effects and fade points for this clip?"
               : "Are you sure that you want to remove all effects and transitions for this clip?";
  }
  if (!host_.AskYesNo(text, "Remove Effects", "Remove", "Don't Remove")) return;
  PrepareUndo("Remove Effects and Transitions");
  QMClip* edited = Project().GetClip(handle);
  if (edited == nullptr) return;
  edited->SetChanged(true);
  LEffectChain& chain = edited->GetEffectChain();
  chain.effects.Clear();
  if (edited->GetType() == kQMClipTrackClip) {
    if (QMTrack* track = Sequence().GetTrack(Sequence().GetTrackForClip(handle)))
      track->DeleteTransition(static_cast<QMTrackClip&>(*edited));
  }
  // Takes a second undo step if the clip takes fade points, and ends without one if not. That
  // snapshot replaces the clip objects, so edited and chain must not be used after this call.
  EvClearFadePoints(handle, true);
  if (host_.GetClipPreviewClip() == handle) host_.ReloadPreview(false);
  host_.ReloadThumbsForClip(handle);
  host_.UpdateGUI();
}

// The browser's pictures: video effects 0 to 51 (and 500 to 999 as one more), sound
// effects 1000 to 1010.
void QMEditCommands::EvEffectsPopupWindowApplyEffect(int number) {
  // Numbers outside the three ranges, such as 52, 499 or 1011, do nothing. In the middle range 500
  // goes on as type 499, and the trial creation in AddEffectAndOpenDialog decides whether such a
  // type exists.
  if (number >= 0 && number <= 51)
    AddVideoEffectAndOpenDialog(number);
  else if (number >= 500 && number <= 999)
    AddVideoEffectAndOpenDialog(number - 1);
  else if (number >= 1000 && number <= 1010)
    AddAudioEffectAndOpenDialog(number);
}
