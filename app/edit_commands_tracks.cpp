// The track headers' and the Track menu's commands on one track of the current sequence,
// the live volume and pan sliders, and grouping timeline clips.
#include <algorithm>
#include <string>
#include <vector>

#include "app/edit_commands.h"

namespace {

// The first search settles empty and all-blank text, so the second is sure to find a character.
// For "  Dialogue  " first is 2 and the last letter is at 9, which gives a length of 8.
std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Places held to the ends of the track's kind: the model's move refuses a target past them.
int HeldPlaces(const QMSequence& sequence, const QMTrack& track, int places) {
  // The index counts within the track's own kind, so the allowed range runs from -index to count -
  // 1 - index. For the first of two tracks that is 0 to 1: 5 places become 1, and -1 becomes 0.
  // The track must belong to the sequence, since std::clamp needs its lower bound not to exceed
  // the upper one.
  const int index = sequence.GetTrackIndex(track.handle, track.type);
  const int count = sequence.GetTrackCount(track.type);
  return std::clamp(places, -index, count - 1 - index);
}

}  // namespace

// Selecting a track prepares no undo step and saves nothing; it only moves the sequence's current
// track and drops the bins' selection.
void QMEditCommands::EvTrackSelect(uint32_t track) {
  host_.ClearBinsSelection();
  Sequence().currentTrack = track;
  Views().Redraw();
  host_.UpdateToolbarAndMenu();
}

// setCaption names the step when the flag is set now, that is, when this call will clear it. An
// unknown track returns before any step is prepared.
void QMEditCommands::ToggleTrackFlag(uint32_t track, const char* setCaption, const char* clearCaption,
                                     bool QMTrack::*flag) {
  const QMTrack* before = Sequence().GetTrack(track);
  if (!before) return;
  PrepareUndo(before->*flag ? setCaption : clearCaption);
  // Looked up again by handle, so the change doesn't depend on the earlier pointer outliving
  // PrepareUndo. The flag must change after the step is prepared, or undo would bring back the new
  // value.
  QMTrack* live = Sequence().GetTrack(track);
  if (!live) return;
  live->*flag = !(live->*flag);
  host_.AutoSave();
  Views().Redraw();
  host_.ReloadSequencePreview();
}

void QMEditCommands::EvToggleTrackOutput(uint32_t track) {
  ToggleTrackFlag(track, "Hide Track", "Show Track", &QMTrack::output);
}

// Muting shares the output flag with hiding, turned round: output set means audible, so the
// caption for a set flag is "Mute Track".
void QMEditCommands::EvTrackMuteToggle(uint32_t track) {
  ToggleTrackFlag(track, "Mute Track", "Unmute Track", &QMTrack::output);
}

void QMEditCommands::EvToggleTrackMute(uint32_t track) { EvTrackMuteToggle(track); }

void QMEditCommands::EvToggleTrackSolo(uint32_t track) {
  ToggleTrackFlag(track, "Disable Solo", "Enable Solo", &QMTrack::solo);
}

void QMEditCommands::EvToggleTrackCollapsed(uint32_t track) {
  const QMTrack* before = Sequence().GetTrack(track);
  if (!before) return;
  // The tab is read once, so the caption and the change below concern the same entry of collapsed.
  const int tab = before->GetCurrentTab();
  PrepareUndo(before->collapsed[tab] ? "Expand Track" : "Collapse Track");
  QMTrack* live = Sequence().GetTrack(track);
  if (!live) return;
  live->collapsed[tab] = !live->collapsed[tab];
  host_.AutoSave();
  Views().ReloadTrackData();
  Views().Redraw();
  host_.UpdateToolbarAndMenu();
}

void QMEditCommands::EvToggleTrackLocked(uint32_t track) {
  const QMTrack* before = Sequence().GetTrack(track);
  if (!before) return;
  // The new state comes from the clicked track alone and is given to each related track. If the
  // clicked one is unlocked and a related one locked, both end up locked instead of swapping.
  const bool lock = !before->locked;
  QMHandleList tracks;
  tracks.AddHandle(track);
  // Widens the list in place from the one track to those tied to it. It holds handles, not
  // pointers, so it can be resolved again after PrepareUndo.
  Sequence().GetRelatedTracks(tracks);
  PrepareUndo(lock ? "Lock Track" : "Unlock Track");
  for (const QMHandle& each : tracks) {
    if (QMTrack* live = Sequence().GetTrack(each.handle)) live->locked = lock;
  }
  host_.UpdateToolbarAndMenu();
  host_.UpdatePreviewControls();
  Views().Redraw();
}

void QMEditCommands::EvTrackRename(uint32_t track) {
  // The step comes before the question, so a cancelled rename leaves a step with the name
  // unchanged.
  PrepareUndo("Rename Track");
  const QMTrack* current = Sequence().GetTrack(track);
  if (!current) return;
  std::string text = current->GetName();
  // A blank answer asks again, now with the trimmed, empty text as the suggestion; only a usable
  // name or a cancel ends the loop.
  do {
    if (!host_.AskText("Rename Track", "Enter a new track name:", "Rename", "addrename", text)) return;
    text = Trimmed(text);
  } while (text.empty());
  if (QMTrack* live = Sequence().GetTrack(track)) live->SetName(text.c_str());
  host_.UpdateGUI();
}

// The step is prepared before the move is tried, so a track already at its end still gets one.
// Audio track 1 of 0 to 1 moved up by 1 gives -1 and becomes the first.
void QMEditCommands::EvTrackMoveUp(uint32_t track, int places) {
  PrepareUndo("Move Track Up");
  const QMTrack* live = Sequence().GetTrack(track);
  if (!live) return;
  // Video tracks count upwards on the screen, audio tracks downwards.
  if (!Sequence().MoveTrack(track, HeldPlaces(Sequence(), *live, live->type == kQMTrackVideo ? places : -places)))
    return;
  host_.AutoSave();
  Views().ReloadTrackData();
  host_.ReloadSequencePreview();
}

// The mirror of EvTrackMoveUp, with the signs swapped: down lowers a video track's index and
// raises an audio track's.
void QMEditCommands::EvTrackMoveDown(uint32_t track, int places) {
  PrepareUndo("Move Track Down");
  const QMTrack* live = Sequence().GetTrack(track);
  if (!live) return;
  if (!Sequence().MoveTrack(track, HeldPlaces(Sequence(), *live, live->type == kQMTrackVideo ? -places : places)))
    return;
  host_.AutoSave();
  Views().ReloadTrackData();
  host_.ReloadSequencePreview();
}

// The parameter is wider than a handle so that -1 can stand for all empty tracks that aren't
// locked.
void QMEditCommands::EvDeleteTrack(int64_t track) {
  if (track == -1) {
    PrepareUndo("Delete Empty Tracks");
    QMSequence& sequence = Sequence();
    std::vector<uint32_t> empty;
    for (const QMTrack& each : sequence.tracks) {
      // Handles are gathered first, because deleting while walking sequence.tracks would change
      // the list under the loop.
      if (!each.locked && each.IsEmpty()) empty.push_back(each.handle);
    }
    for (uint32_t handle : empty) {
      const QMTrack* each = sequence.GetTrack(handle);
      // The count is taken afresh for each track: of two empty audio tracks the first sees 2 and
      // goes, the second sees 1 and stays.
      if (each && sequence.GetTrackCount(each->type) >= 2) sequence.DeleteTrack(handle);
    }
    Views().ReloadTrackData();
    host_.UpdateGUI();
    host_.AutoSave();
    return;
  }
  // Checked before narrowing, since a value above UINT32_MAX would wrap round to some other
  // track's handle.
  if (track <= 0 || track > int64_t(UINT32_MAX)) return;
  const uint32_t handle = uint32_t(track);
  const QMTrack* before = Sequence().GetTrack(handle);
  if (!before) return;
  // This check and the question below come before PrepareUndo, so a refusal or a cancel leaves no
  // step.
  if (Sequence().GetTrackCount(before->type) < 2) {
    host_.ShowWarning("You can't delete the last audio or video track.", "Can't Delete Track");
    return;
  }
  if (!before->IsEmpty() &&
      !host_.AskYesNo("Deleting this track will delete all clips on it.", "Delete Track", "Delete Clips", "Cancel"))
    return;
  PrepareUndo("Delete Track");
  QMSequence& sequence = Sequence();
  QMTrack* live = sequence.GetTrack(handle);
  if (!live) return;
  for (QMTrackClip& clip : live->clips) {
    // The partner may sit on a track that stays, so its link is cleared before the clip it names
    // is gone. The delete hook also runs while the clip still exists.
    if (QMTrackClip* partner = sequence.GetTrackClip(clip.GetLinkedClip())) partner->SetLinkedClip(0);
    clip.SetLinkedClip(0);
    CallTrackClipDeleteHook(clip.handle);
  }
  sequence.DeleteTrack(handle);
  // Groups and the selection forget the clips that went with it.
  ForgetDeletedTrackClips(sequence);
  Project().UpdateSequenceDuration(sequence.handle);
  Views().ReloadTrackData();
  host_.UpdateGUI();
  host_.AutoSave();
}

// Called while the slider moves, so it prepares no undo step; EvChangeTrackVolumeFinished does
// that once at the end. 35 percent is stored as 0.35.
void QMEditCommands::EvChangeTrackVolume(uint32_t track, int percent) {
  QMTrack* live = Sequence().GetTrack(track);
  if (!live) return;
  live->volume = percent / 100.0;
  host_.UpdateTrackSourceVolume(track);
}

void QMEditCommands::EvChangeTrackPan(uint32_t track, int percent) {
  QMTrack* live = Sequence().GetTrack(track);
  if (!live) return;
  live->pan = percent / 100.0;
  host_.UpdateTrackSourceVolume(track);
}

// The dragged value is already in the model: it is put back for the step to keep the
// value from before the drag, then set again.
void QMEditCommands::FinishTrackDrag(uint32_t track, int startPercent, double QMTrack::*value, const char* caption) {
  // With a start of 80 and a drag to 40, the model goes from 0.4 to 0.8, the step is taken, and
  // 0.4 returns.
  QMTrack* before = Sequence().GetTrack(track);
  if (!before) return;
  const double dragged = before->*value;
  before->*value = startPercent / 100.0;
  PrepareUndo(caption);
  if (QMTrack* live = Sequence().GetTrack(track)) live->*value = dragged;
  host_.UpdateGUI();
}

// Here percent is the value from before the drag, not the final one as in EvChangeTrackVolume.
void QMEditCommands::EvChangeTrackVolumeFinished(uint32_t track, int percent) {
  FinishTrackDrag(track, percent, &QMTrack::volume, "Change Track Volume");
}

void QMEditCommands::EvChangeTrackPanFinished(uint32_t track, int percent) {
  FinishTrackDrag(track, percent, &QMTrack::pan, "Change Track Pan");
}

void QMEditCommands::EvGroupSelectedTrackClips() {
  if (Sequence().GetSelectedClipsSize() < 2) return;
  PrepareUndo("Group Clips");
  // Passes false because the step above already covers both changes. Old groups of the selected
  // clips go entirely, so their unselected members end up ungrouped too.
  EvUnGroupSelectedTrackClips(false);
  QMSequence& sequence = Sequence();
  auto* group = new QMGroup;
  for (const QMHandle& selected : sequence.selection) {
    // Skips handles that no longer name a clip, and duplicates.
    if (sequence.GetTrackClip(selected.handle) && !group->ContainsClip(selected.handle))
      group->AddClip(selected.handle);
  }
  sequence.groups.AddBottom(group);
  Views().Redraw();
  host_.AutoSave();
}

void QMEditCommands::EvUnGroupSelectedTrackClips(bool withUndo) {
  if (Sequence().GetSelectedClipsSize() < 2) return;
  if (withUndo) PrepareUndo("Ungroup Clips");
  QMSequence& sequence = Sequence();
  std::vector<uint32_t> selected;
  // Copied so the removal below doesn't run while walking the selection itself.
  for (const QMHandle& each : sequence.selection) selected.push_back(each.handle);
  for (uint32_t handle : selected) sequence.RemoveGroupsWithTrackClip(handle);
  Views().Redraw();
  host_.AutoSave();
}

void QMEditCommands::EvRemoveFromGroup() {
  QMSequence& sequence = Sequence();
  const uint32_t main = sequence.GetMainSelection();
  const QMTrackClip* clip = sequence.GetTrackClip(main);
  QMGroup* group = sequence.GetGroupForTrackClip(main);
  if (!clip || !group) return;
  // Zero means the clip has no link, so the loop tests for it before comparing.
  const uint32_t partner = clip->GetLinkedClip();
  for (LListIterator<QMHandle> at(group->members); at.IsValid();) {
    if (at->handle == main || (partner != 0 && at->handle == partner)) {
      // No Next here: the loop counts on Delete leaving the iterator on the following member, and
      // a further step would skip one.
      group->members.Delete(at);
    } else {
      at.Next();
    }
  }
  // A group of one is no group.
  ForgetDeletedTrackClips(sequence);
  sequence.DeselectClipAndGroup(Project(), main);
  Views().Redraw();
}
