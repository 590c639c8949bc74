// The loudness of a clip's sound: fade points (fade in, fade out, one point deleted, all
// cleared or replaced), the clip volume and mute flag through the dialog, the volume
// pop-up and its live changes, and the video fade-in from black of a timeline clip.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/edit_commands.h"
#include "llib/media/video_position_text.h"
#include "project/clip_fades.h"
#include "project/sequence.h"
#include "project/volume_percent.h"

namespace {

// Takes no undo step itself, so the caller decides which state the snapshot holds.
void SetVolumeAndMute(QMClip& clip, LdB<float> volume, bool mute) {
  clip.GetEffectChain().SetVolume(volume, volume);
  clip.GetEffectChain().SetMute(mute);
  clip.SetChanged(true);
}

}  // namespace

// The undo snapshot replaces every clip object: the clip is looked up again after it.
QMClip* QMEditCommands::FadeTarget(uint32_t handle, bool undo, const char* caption) {
  // Tested before PrepareUndo, so a clip that takes no fade points leaves no empty step. The
  // second test below covers the object found after the snapshot.
  if (!QMClipTakesFadePoints(Project().GetClip(handle))) return nullptr;
  if (undo) PrepareUndo(caption);
  QMClip* clip = Project().GetClip(handle);
  return QMClipTakesFadePoints(clip) ? clip : nullptr;
}

// A bin clip needs only the clip preview's points refreshed; a timeline clip also shows in the
// sequence's view and preview. The clip must be the object looked up after the snapshot.
void QMEditCommands::AfterFadePointsChanged(const QMClip& clip) {
  host_.UpdateClipPreviewFadePoints();
  if (clip.GetType() != kQMClipTrackClip) return;
  host_.UpdateViewForClip(clip.handle);
  host_.ReloadPreview(true);
}

void QMEditCommands::EvClipFadeIn() { EvClipFadeIn(host_.GetClipPreviewClip()); }
void QMEditCommands::EvClipFadeOut() { EvClipFadeOut(host_.GetClipPreviewClip()); }

// The handle may be that of a clip with sound attached: it is resolved to the clip that carries
// the fades, and 0 means there is none, so no length is asked for.
void QMEditCommands::EvClipFadeIn(uint32_t handle) {
  const uint32_t sound = QMResolveFadeSoundClip(Project(), handle);
  LSoundTime length;
  if (sound == 0 || !host_.AskSoundFadeLength(true, length)) return;
  // The 64-bit length is capped before the cast: 3000000000 becomes 2147483647 instead of wrapping
  // to a negative number. No step is taken while the effects dialog is open, because cancelling a
  // newly added effect undoes just one step, and that must be the effect's own.
  EvFadeIn(sound, int(std::min<int64_t>(length.GetTime(), INT_MAX)), !host_.IsEffectsDialogOpen());
}

void QMEditCommands::EvClipFadeOut(uint32_t handle) {
  const uint32_t sound = QMResolveFadeSoundClip(Project(), handle);
  LSoundTime length;
  if (sound == 0 || !host_.AskSoundFadeLength(false, length)) return;
  EvFadeOut(sound, int(std::min<int64_t>(length.GetTime(), INT_MAX)), !host_.IsEffectsDialogOpen());
}

// FadeTarget comes first, as it takes the snapshot and hands back the object that is valid after
// it; the fade is written to that object, then saved and shown.
void QMEditCommands::EvFadeIn(uint32_t handle, int length, bool undo) {
  QMClip* clip = FadeTarget(handle, undo, "Fade In");
  if (!clip) return;
  QMClipFadeIn(*clip, length);
  host_.AutoSave();
  AfterFadePointsChanged(*clip);
}

void QMEditCommands::EvFadeOut(uint32_t handle, int length, bool undo) {
  QMClip* clip = FadeTarget(handle, undo, "Fade Out");
  if (!clip) return;
  QMClipFadeOut(*clip, length);
  host_.AutoSave();
  AfterFadePointsChanged(*clip);
}

void QMEditCommands::EvTrackClipRemoveFadePoints() {
  EvClearFadePoints(host_.GetClipPreviewClip(), !host_.IsEffectsDialogOpen());
}

// Also the last part of removing a clip's effects, where it adds its own undo step. The step is
// taken before the list is looked at, so clearing an empty list counts as one too.
void QMEditCommands::EvClearFadePoints(uint32_t handle, bool undo) {
  QMClip* clip = FadeTarget(handle, undo, "Clear Fade Points");
  if (!clip) return;
  clip->GetFadeList().Clear();
  clip->SetChanged(true);
  host_.AutoSave();
  AfterFadePointsChanged(*clip);
}

// Here the number is the address of a fade point list, which must stay alive until the call
// returns; 0 means no list and changes nothing.
void QMEditCommands::EvUpdateSoundClip(uint32_t handle, intptr_t points, bool undo) {
  if (points == 0) return;
  EvUpdateSoundClip(handle, *reinterpret_cast<const LList<LSoundClipFadePoint>*>(points), undo);
}

// The drag's end in the wave view: that view shows the points already, and the drag's
// steps are autosaved with the next edit.
void QMEditCommands::EvUpdateSoundClip(uint32_t handle, const LList<LSoundClipFadePoint>& points, bool undo) {
  QMClip* clip = FadeTarget(handle, undo, "Edit Sound Clip");
  if (!clip) return;
  clip->CopyFadeList(points);
  clip->SetChanged(true);
  if (clip->GetType() == kQMClipTrackClip) {
    host_.UpdateViewForClip(handle);
    host_.ReloadPreview(true);
  }
  if (host_.GetClipPreviewClip() == handle) host_.UpdateClipPreviewFadePoints();
}

void QMEditCommands::EvDeleteFadePoint(uint32_t handle, int time, bool undo) {
  QMClip* clip = FadeTarget(handle, undo, "Delete Fade Point");
  // If nothing is deleted at that time, the command ends here without saving or refreshing.
  if (!clip || !QMClipDeleteFadePoint(*clip, int64_t(time))) return;
  host_.AutoSave();
  AfterFadePointsChanged(*clip);
}

void QMEditCommands::EvTrackClipFadeIn(uint32_t handle) {
  const QMTrackClip* clip = Project().GetTrackClip(handle);
  // The sequence is the one that holds the clip, which need not be the one on show.
  const QMSequence* sequence = clip ? Project().GetSequenceForTrackClip(*clip) : nullptr;
  if (!sequence) return;
  const int maximum = QMGetTrackClipFadeInMaximum(*sequence, *clip);
  // With no room for even the shortest fade, the question is not asked.
  if (maximum < 1) return;
  // Two separate buffers, because both texts are still needed when the question is asked.
  char current[260], longest[260], range[300];
  LVideoPositionToText(clip->fadeInDuration, current, true);
  std::snprintf(range, sizeof range, "Maximum fade in duration for this clip is %s",
                LVideoPositionToText(maximum, longest, true));
  int64_t duration = 0;
  if (!host_.AskTimeInRange("Fade In Duration", current, 0, maximum, range, duration)) return;
  PrepareUndo("Fade In Clip");
  // The snapshot has replaced the objects, so the clip read for the question must not be written
  // to.
  QMTrackClip* live = Project().GetTrackClip(handle);
  if (!live) return;
  // Clamped again whatever the host returned; as the maximum is an int, the cast can't overflow.
  live->fadeInDuration = int32_t(std::clamp<int64_t>(duration, 0, maximum));
  live->SetChanged(true);
  if (host_.GetClipPreviewClip() == handle) host_.ReloadPreview(false);
  host_.ReloadPreview(true);
  // Adds its bit to the updates already pending instead of overwriting them; UpdateViews must come
  // after it.
  host_.PendingViewUpdates() |= 0x02;
  host_.UpdateViews();
}

void QMEditCommands::EvTrackClipFadeInDurationChanged(uint32_t handle, int duration) {
  PrepareUndo(duration > 0 ? "Change Fade In Duration" : "Remove Fade In");
  QMTrackClip* clip = Sequence().GetTrackClip(handle);
  if (!clip) return;
  // A negative duration is stored as 0: -5 takes the caption "Remove Fade In" and leaves no fade.
  clip->fadeInDuration = std::max(duration, 0);
  clip->SetChanged(true);
  // Must follow the new duration, so that the transitions are checked against it.
  Sequence().FixBrokenTransitions(nullptr);
  host_.AutoSave();
  host_.UpdateSequencePreview();
  host_.PendingViewUpdates() |= 0x02;
  host_.UpdateViews();
}

void QMEditCommands::EvClipVolume(uint32_t handle) {
  if (Project().GetClip(handle)) EvClipVolume(handle, false);
}

// The volume may belong to another clip than the one given, so the dialog or pop-up works on the
// resolved clip. Only the dialog's way ends in a change here; the pop-up reports its changes
// through the live handlers and its closing.
void QMEditCommands::EvClipVolume(uint32_t handle, bool popup) {
  const QMClip* clip = QMResolveVolumeClip(Project(), Project().GetClip(handle));
  if (!clip) return;
  // Copies: the dialog edits these two, and on Cancel they are dropped with the clip untouched.
  LdB<float> volume = clip->GetEffectChain().GetVolume();
  bool mute = clip->GetEffectChain().IsMute();
  if (popup) {
    LRectangle button;
    // The button is looked for under the handle given, not the resolved clip's; without one the
    // pop-up gets no rectangle.
    const bool shown = host_.GetHitVolumeButtonRect(handle, button);
    host_.OpenVolumePopup(clip->handle, QMGetVolumePercentFromDB(volume), mute, shown ? &button : nullptr);
    return;
  }
  if (host_.AskClipVolume(volume, mute)) ChangeClipVolume(clip->handle, volume, mute);
}

void QMEditCommands::ChangeClipVolume(uint32_t handle, LdB<float> volume, bool mute) {
  PrepareUndo("Change Clip Volume");
  QMClip* clip = Project().GetClip(handle);
  if (!clip) return;
  SetVolumeAndMute(*clip, volume, mute);
  host_.AutoSave();
  if (host_.GetClipPreviewClip() == handle) host_.ReloadPreview(false);
  if (host_.GetSequencePreviewClip() == handle) host_.ReloadPreview(true);
  host_.UpdateGUI();
}

// The live changes took no step: the opening values go back first, so that the one step
// holds the state before the pop-up.
void QMEditCommands::EvVolumeSliderPopupWindowClosed() {
  const QMVolumePopupValues* popup = host_.GetVolumePopup();
  if (!popup) return;
  // Copied, so that the values no longer depend on the host's pop-up during the steps below.
  const QMVolumePopupValues values = *popup;
  // A slider moved away and back ends here as well. Opened at 1 and closed at 0.5, the clip goes
  // back to 1, the snapshot is taken and 0.5 is set again, so undo returns to 1.
  if (values.muted == values.openingMuted && values.volume == values.openingVolume) return;
  QMClip* clip = Project().GetClip(values.clip);
  if (!clip) return;
  SetVolumeAndMute(*clip, QMGetDBFromVolumePercent(values.openingVolume), values.openingMuted);
  PrepareUndo("Change Clip Volume");
  // The pointer from before the snapshot is no longer valid.
  clip = Project().GetClip(values.clip);
  if (!clip) return;
  SetVolumeAndMute(*clip, QMGetDBFromVolumePercent(values.volume), values.muted);
  host_.ReloadPreview(true);
  host_.PendingViewUpdates() |= 0x02;
  host_.UpdateViews();
}

// Called while the slider moves, so it takes no undo step and doesn't save; the pop-up's closing
// makes the one step. The mute flag stays as it is.
void QMEditCommands::EvTrackClipVolumeChanged(uint32_t handle, double fraction) {
  QMTrackClip* clip = Sequence().GetTrackClip(handle);
  if (!clip) return;
  const LdB<float> volume = QMGetDBFromVolumePercent(fraction);
  clip->GetEffectChain().SetVolume(volume, volume);
  clip->SetChanged(true);
  host_.UpdateTrackClipSourceVolume(true, *clip);
  host_.UpdateTrackClipSourceVolume(false, *clip);
}

// The mute counterpart of the live volume change, likewise without a step of its own.
void QMEditCommands::EvTrackClipMuted(uint32_t handle, bool muted) {
  QMTrackClip* clip = Sequence().GetTrackClip(handle);
  if (!clip) return;
  clip->GetEffectChain().SetMute(muted);
  clip->SetChanged(true);
  host_.UpdateTrackClipSourceMute(true, *clip);
  host_.UpdateTrackClipSourceMute(false, *clip);
}

// The sound is what gets muted: if the selected clip shows anything else, its linked clip is taken
// instead, and without one nothing happens.
void QMEditCommands::EvSelectedTrackClipMuteUnmute() {
  const QMTrackClip* clip = Sequence().GetTrackClip(Sequence().GetMainSelection());
  if (!clip) return;
  const QMClip* shown = Project().GetProjectClip(clip->shownClip);
  if (!shown) return;
  if (shown->GetType() != kQMClipSound) clip = Sequence().GetTrackClip(clip->GetLinkedClip());
  if (!clip) return;
  const uint32_t handle = clip->handle;
  // The caption is chosen from the state before the change, so a muted clip gives "Unmute Clip".
  PrepareUndo(clip->GetEffectChain().IsMute() ? "Unmute Clip" : "Mute Clip");
  QMTrackClip* live = Sequence().GetTrackClip(handle);
  if (!live) return;
  live->GetEffectChain().SetMute(!live->GetEffectChain().IsMute());
  live->SetChanged(true);
  host_.UpdateTrackClipSourceMute(false, *live);
  host_.UpdateTrackClipSourceMute(true, *live);
  host_.AutoSave();
  host_.PendingViewUpdates() |= 0x01;
  host_.UpdateViews();
}

// A timeline clip passes as it is, even one showing a video; the fade and volume commands resolve
// it further. Any other clip that is not a sound gives its linked clip, and 0 tells the callers to
// do nothing.
uint32_t QMEditCommands::BrowserSoundClip(uint32_t handle) {
  const QMClip* clip = Project().GetClip(handle);
  if (!clip) return 0;
  if (clip->GetType() == kQMClipSound || clip->GetType() == kQMClipTrackClip) return handle;
  return clip->GetLinkedClip();
}

void QMEditCommands::EvEffectsPopupWindowFadeIn(uint32_t handle) {
  if (const uint32_t sound = BrowserSoundClip(handle)) EvClipFadeIn(sound);
}

void QMEditCommands::EvEffectsPopupWindowFadeOut(uint32_t handle) {
  if (const uint32_t sound = BrowserSoundClip(handle)) EvClipFadeOut(sound);
}

void QMEditCommands::EvEffectsPopupWindowNoFade(uint32_t handle) {
  // No resolving on this way: a timeline clip reaches FadeTarget unchanged and is turned away
  // there if it takes no fade points.
  if (const uint32_t sound = BrowserSoundClip(handle)) EvClearFadePoints(sound, true);
}

void QMEditCommands::EvEffectsPopupWindowVolume(uint32_t handle) {
  if (const uint32_t sound = BrowserSoundClip(handle)) EvClipVolume(sound);
}
