// Deleting timeline clips (plain or ripple), a marked region of the whole sequence,
// closing gaps on one track or across the sequence, and removing bin items from the
// project together with the track clips that show them.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "project/folder.h"
#include "project/sequence_split.h"

namespace {

// The delete test compares this text word for word, so both have to change together.
const char kLockedNote[] =
    "Can't delete because one or more selected clips is on a locked track. Unlock the track before deleting.";

// Inner sequences first, so that an outer one measures the new length of what it shows.
void UpdateDurationsInnerFirst(QMProject& project) {
  QMHandleList handles;
  project.GetSequenceHandles(handles);
  std::vector<uint32_t> order;
  std::set<uint32_t> seen;
  // Depth first: a sequence joins the order after all sequences its tracks show. Its handle goes
  // into seen before the descent, so a sequence shown in several places is visited once and a
  // circle of sequences can't recurse for ever. Clips of other types return at once. If outer
  // shows m1 and m1 shows inner, the order is inner, m1, outer, whichever of them the project
  // lists first.
  std::function<void(uint32_t)> visit = [&](uint32_t handle) {
    const QMClip* clip = project.GetProjectClip(handle);
    if (!clip || clip->GetType() != kQMClipSequence || !seen.insert(handle).second) return;
    for (const QMTrack& track : static_cast<const QMSequence*>(clip)->tracks) {
      for (const QMTrackClip& placed : track.clips) visit(placed.shownClip);
    }
    order.push_back(handle);
  };
  for (const QMHandle& handle : handles) visit(handle.handle);
  for (uint32_t handle : order) project.UpdateSequenceDuration(handle);
}

// A linked handle of 0 means that the item has no partner. Without that test a track clip whose
// shownClip is 0 would match each item that has no link.
bool IsShownBy(const QMTrackClip& placed, uint32_t clip, uint32_t linked) {
  return placed.shownClip == clip || (linked != 0 && placed.shownClip == linked);
}

}  // namespace

// The focus decides what is deleted. With the bins focused, leaveGap plays no part.
void QMEditCommands::CmDelete(bool leaveGap) {
  if (host_.IsBinsFocused()) {
    host_.BinsDeleteSelected();
  } else {
    CmDeleteInSequence(leaveGap);
  }
}

void QMEditCommands::CmDeleteInSequence(bool leaveGap) {
  int start = 0, end = 0;
  // A marked region wins over the selected clips and leaveGap is then ignored. If the region
  // delete refuses because of a locked track, the selected clips are not tried instead.
  if (Views().GetMarkedRegion(start, end) && start < end) {
    EvDeleteSelectedSequenceRegion();
  } else {
    EvDeleteSelectedTrackClips(leaveGap);
  }
  host_.BinsChangeApply();
  host_.AutoSave();
}

void QMEditCommands::EvDeleteSelectedTrackClips(bool leaveGap) {
  if (Sequence().selection.IsEmpty()) return;
  // This comes before PrepareUndo, so a refused delete adds no undo step.
  if (Sequence().IsSelectedClipLocked()) {
    host_.ShowInfoBarNote(kLockedNote, "Okay");
    // Remembers that the note on show came from here, so that the next delete that gets past the
    // lock check takes it away.
    bDeleteLockedInfoShown = true;
    return;
  }
  if (bDeleteLockedInfoShown) {
    host_.HideInfoBarNote();
    bDeleteLockedInfoShown = false;
  }
  // The undo step has to be opened before the first change. The sequence is fetched after it, not
  // carried across it.
  PrepareUndo("Delete");
  QMSequence& sequence = Sequence();
  if (Views().IsStoryboard()) {
    // A storyboard has no gaps: every clip's own place closes behind it, except a sound
    // whose picture partner closes it (known before any partner goes).
    std::set<uint32_t> partnered;
    for (const QMTrack& track : sequence.tracks) {
      if (track.type != kQMTrackAudio) continue;
      for (const QMTrackClip& clip : track.clips) {
        // Partnered means that the linked clip is still found in the sequence. Asked later, after
        // the picture had been removed, the lookup would find nothing and the sound would pass for
        // one on its own.
        if (sequence.IsClipSelected(clip.handle) && sequence.GetTrackClip(clip.GetLinkedClip()))
          partnered.insert(clip.handle);
      }
    }
    for (QMTrack& track : sequence.tracks) {
      // The handles are gathered first because the loop below removes clips from the very list
      // that is walked here.
      std::vector<uint32_t> selected;
      for (const QMTrackClip& clip : track.clips) {
        if (sequence.IsClipSelected(clip.handle)) selected.push_back(clip.handle);
      }
      for (uint32_t handle : selected) {
        // The clip is looked up afresh in each round because closing an earlier place may have
        // moved it. With 0-1000 and 1000-2000 both selected, the second has to close the place it
        // holds by then, not the one it had at the start.
        const QMTrackClip* clip = track.GetClip(handle);
        if (!clip) continue;
        if (!partnered.count(handle)) sequence.CloseGap(track, clip->offset, clip->GetOffsetEnd(true));
        // The hook runs while the handle can still be looked up. The other removals in this file
        // keep the same order.
        CallTrackClipDeleteHook(handle);
        sequence.RemoveTrackClip(handle);
      }
      track.SortClips();
    }
    ForgetDeletedTrackClips(sequence);
  } else {
    // The gap stays if the caller asks for that or if CanRippleEdit refuses, as the tests expect
    // with the Option key held or with another track locked.
    const bool ripple = !leaveGap && CanRippleEdit();
    LList<QMSequenceGapDescriptor> before, after, fresh;
    // Gaps are listed before and after the removal and only those that are new get closed, so gaps
    // the user left on purpose survive. With 0-1000, 1000-3000 and 3000-3500 on one track and a
    // partner at 1000-1500 on another, deleting the middle clip makes the gap 1500-3000, and the
    // last clip moves to 1500.
    if (ripple) sequence.GetGaps(before);
    QMSequenceCopyInsertObject scratch;
    // This call does the deleting: it cuts the selected clips into a scratch object that is
    // dropped at the end of the block, so what the user has on the clipboard stays.
    CopyClipsFromSequence(scratch, true);
    if (ripple) {
      sequence.GetGaps(after);
      GetNewGaps(before, after, fresh);
      CloseGaps(fresh);
    }
  }
  FinishTrackClipDelete();
}

// The common end of the clip delete and the region delete. It must run after the gaps are closed,
// because the duration is measured from where the clips finally lie.
void QMEditCommands::FinishTrackClipDelete() {
  QMSequence& sequence = Sequence();
  // The selection would otherwise still name clips that are gone.
  sequence.selection.Clear();
  sequence.FixBrokenTransitions(nullptr);
  Project().SortTransitions();
  Project().UpdateSequenceDuration(sequence.handle);
  host_.UpdateTimeline();
  host_.CloseClipPreview();
  host_.AutoSave();
  host_.UpdateGUI();
}

void QMEditCommands::EvDeleteSelectedSequenceRegion() {
  // One locked track is enough to stop the whole region delete, since the cuts and the closing
  // touch all tracks. It ends here without a note or an undo step.
  if (Sequence().IsAnyTrackLocked()) return;
  int start = 0, end = 0;
  if (!Views().GetMarkedRegion(start, end) || start >= end) return;
  PrepareUndo("Delete");
  // The region can be cleared now because start and end are already held in local variables.
  Views().ClearMarkedRegion();
  QMSequence& sequence = Sequence();
  QMHandleList tracks;
  GetAllTracks(sequence, tracks);
  // At 0 nothing lies before the region, so there is nothing to cut apart.
  if (start > 0) SplitTracks(Project(), sequence, tracks, true, start);
  // No cut where nothing lies beyond; a clip reaching past the ruler is still cut, or the
  // closing would slide its head over the clips before the region.
  if (end < std::max(Views().GetTimelineLength(), sequence.GetMaxDuration(false)))
    SplitTracks(Project(), sequence, tracks, true, end);
  // After the cuts a clip within the region has both ends inside it. Clips at 0-1000 and 1000-3000
  // with 500-1500 marked become 0-500, 500-1000, 1000-1500 and 1500-3000. The middle two go and
  // the last one moves to 500.
  std::vector<uint32_t> inside;
  for (const QMTrack& track : sequence.tracks) {
    for (const QMTrackClip& clip : track.clips) {
      if (clip.offset >= start && clip.GetOffsetEnd(true) <= end) inside.push_back(clip.handle);
    }
  }
  for (uint32_t handle : inside) {
    QMTrackClip* clip = sequence.GetTrackClip(handle);
    if (!clip) continue;
    // The link is undone on both sides before the removal, so each clip goes only because it lies
    // in the region itself, and a partner outside isn't left pointing at a clip that is gone.
    if (QMTrackClip* partner = sequence.GetTrackClip(clip->GetLinkedClip())) partner->SetLinkedClip(0);
    clip->SetLinkedClip(0);
    CallTrackClipDeleteHook(handle);
    sequence.RemoveTrackClip(handle);
  }
  ForgetDeletedTrackClips(sequence);
  LList<QMSequenceGapDescriptor> gaps;
  // The marked range is closed as one gap across the sequence, without comparing gaps before and
  // after as the clip delete does.
  gaps.AddBottom(new QMSequenceGapDescriptor(start, end));
  CloseGaps(gaps);
  sequence.SetTimelinePosition(start);
  FinishTrackClipDelete();
}

void QMEditCommands::EvCloseTrackGap(uint32_t handle, intptr_t time) {
  // The upper limit is one below INT32_MAX so that t + 1 below can't overflow.
  const int t = int(std::clamp<intptr_t>(time, 0, INT32_MAX - 1));
  const QMTrack* track = Sequence().GetTrack(handle);
  if (!track || track->IsEmpty()) return;
  // A time on the edge of a gap counts too, so the unit after t and the unit before it are both
  // tried. With a gap at 1000-2000, t = 1000 passes by the first test and t = 2000 by the second.
  // At t = 500, inside a clip, both fail.
  if (!track->IsRegionEmpty(t, t + 1, 0) && !track->IsRegionEmpty(t - 1, t, 0)) return;
  PrepareUndo("Close Gap");
  QMSequence& sequence = Sequence();
  // The track is looked up again by its handle, so the pointer from before PrepareUndo isn't
  // relied on.
  QMTrack* live = sequence.GetTrack(handle);
  if (!live) return;
  const QMTrackClip* next = nullptr;
  // Stopping at the first match relies on the clips being in order of offset.
  for (const QMTrackClip& clip : live->clips) {
    if (clip.offset >= t) {
      next = &clip;
      break;
    }
  }
  if (!next) return;
  const QMTrackClip* previous = live->GetPreviousClip(*next);
  // Before the first clip the gap begins at 0.
  const int gapStart = previous ? previous->GetOffsetEnd(true) : 0;
  if (gapStart >= next->offset) return;
  // With clips at 0-1000, 2000-3000 and 5000-6000 and t = 1500, the range is 1000-2000. The later
  // two move to 1000 and 4000, and the second gap keeps its length.
  sequence.CloseGap(*live, gapStart, next->offset);
  for (QMTrack& each : sequence.tracks) each.SortClips();
  sequence.FixBrokenTransitions(nullptr);
  Project().ResolveAllTrackClipConflicts(&sequence);
  Project().UpdateSequenceDuration(sequence.handle);
  host_.AutoSave();
  host_.SetDirty(true);
  host_.UpdateGUI();
}

void QMEditCommands::EvCloseSequenceGap(intptr_t time) {
  LList<QMSequenceGapDescriptor> gaps;
  Sequence().GetGaps(gaps);
  for (const QMSequenceGapDescriptor& gap : gaps) {
    // Both ends count as inside the gap. The break below means that at most one gap is closed for
    // each call.
    if (gap.start > time || time > gap.end) continue;
    LList<QMSequenceGapDescriptor> one;
    one.AddBottom(new QMSequenceGapDescriptor(gap));
    // Opened only once a gap is found, so a click inside a clip leaves no undo step.
    PrepareUndo("Close Gap");
    CloseGaps(one);
    Project().UpdateSequenceDuration(Sequence().handle);
    break;
  }
  host_.ReloadSequencePreview();
  host_.UpdateGUI();
}

// Removes one bin item and returns whether it went. The three references carry state through a
// batch: the answer, whether it holds for all the rest, and whether the undo step exists. The
// caller starts them all as false.
bool QMEditCommands::EvRemoveItem(unsigned int item, bool& sameForAll, bool& confirmed, bool& undoOpened) {
  // The step is opened by the first real change and shared by the rest of the batch. Two clips
  // removed together give one step, and a batch that is cancelled throughout gives none.
  auto openStep = [&] {
    if (undoOpened) return;
    PrepareUndo("Delete");
    undoOpened = true;
  };
  const QMClip* clip = Project().GetProjectClip(item);
  if (!clip) {
    if (!Project().GetFolder(item)) return false;
    // No question for a bin: EvRemoveItems passes one on only when nothing is left in it.
    openStep();
    Project().DeleteFolder(item);
    return true;
  }
  const std::string name = clip->GetName();
  if (clip->GetType() == kQMClipSequence) {
    if (Project().GetSequenceCount() <= 1 ||
        (host_.GetSequenceTabCount() == 2 && Project().GetSelectedSequence() == item)) {
      const std::string message =
          "Could not delete sequence \"" + name + "\" because it is the last sequence in the project.";
      host_.ShowWarning(message.c_str(), "Delete");
      return false;
    }
    if (!static_cast<const QMSequence*>(clip)->IsEmpty()) {
      const std::string question = "The sequence '" + name + "' is not empty. Are you sure you want to delete it?";
      if (!host_.AskYesNo(question.c_str(), "Sequence Is Not Empty", "Delete", "Don't Delete")) return false;
    }
  }
  // Read before the undo step is opened. After that the clip is reached only through the handles
  // item and linked.
  const uint32_t linked = clip->GetLinkedClip();

  std::vector<uint32_t> listed;
  std::string names;
  QMHandleList sequences;
  Project().GetSequenceHandles(sequences);
  for (const QMHandle& each : sequences) {
    const QMSequence* sequence = Project().GetSequence(each.handle);
    // The handle is compared too, so that a lookup giving back some other sequence isn't taken for
    // this one.
    if (!sequence || sequence->handle != each.handle) continue;
    QMHandleList derived;
    sequence->GetDerivedClips(item, derived);
    if (linked) sequence->GetDerivedClips(linked, derived);
    if (derived.IsEmpty()) continue;
    listed.push_back(each.handle);
    names += (names.empty() ? "" : ", ") + std::string(sequence->GetName());
  }
  if (!listed.empty()) {
    // Once the box is ticked, confirmed keeps the earlier answer. That holds for Cancel as well:
    // the remaining items in use are then all kept without a question.
    if (!sameForAll) {
      const std::string message = "Removing Item:\n" + name +
                                  "\n\nThere are instances of this item in the following sequences:\n" + names +
                                  "\n\nThese instances will be deleted if you remove this clip from the project.";
      confirmed = host_.AskOkCancelWithCheckBox(message.c_str(), "Please Confirm", "Do the same for all items",
                                                sameForAll, "Delete", "Cancel");
    }
    if (!confirmed) return false;
    openStep();
    const bool storyboard = Views().IsStoryboard();
    // Copied clips that show the item leave the clipboard as well, or a later paste would bring
    // back a clip whose source is gone. Next is called only for an item that stays, because Delete
    // works on the iterator itself.
    for (LListIterator<QMSequenceCopyInsertItem> at(clipboard_.timeline.items); at.IsValid();) {
      if (at->trackClip && IsShownBy(*at->trackClip, item, linked)) {
        clipboard_.timeline.items.Delete(at);
      } else {
        at.Next();
      }
    }
    for (uint32_t handle : listed) {
      QMSequence* sequence = Project().GetSequence(handle);
      if (!sequence || sequence->handle != handle) continue;
      QMHandleList derived;
      sequence->GetDerivedClips(item, derived);
      if (linked) sequence->GetDerivedClips(linked, derived);
      // Removes one track clip; in a storyboard its place closes.
      auto remove = [&](uint32_t placed, bool closeRange) {
        const QMTrackClip* clip = sequence->GetTrackClip(placed);
        QMTrack* track = sequence->GetTrack(sequence->GetTrackForClip(placed));
        if (!clip || !track) return;
        // Both ends are read before the removal, after which clip must not be used.
        const int start = clip->offset, end = clip->GetOffsetEnd(true);
        CallTrackClipDeleteHook(placed);
        sequence->RemoveTrackClip(placed);
        if (storyboard && closeRange) sequence->CloseGap(*track, start, end);
        track->FixBrokenTransitions(nullptr);
      };
      for (const QMHandle& each : derived) {
        QMTrackClip* placed = sequence->GetTrackClip(each.handle);
        if (!placed) continue;  // gone as the partner of an earlier one
        const uint32_t partnerHandle = placed->GetLinkedClip();
        QMTrackClip* partner = sequence->GetTrackClip(partnerHandle);
        // A linked pair is separated and then removed in two calls, of which only the first may
        // close the place. Without that, a pair in a storyboard would be closed twice.
        if (partner) {
          partner->SetLinkedClip(0);
          placed->SetLinkedClip(0);
          remove(partnerHandle, true);
        }
        remove(each.handle, partner == nullptr);
      }
      for (QMTrack& track : sequence->tracks) track.SortClips();
      ForgetDeletedTrackClips(*sequence);
      Project().UpdateSequenceDuration(handle);
    }
  }
  // Needed for an item that no sequence uses, which skips the block above. Otherwise the step is
  // already open and this does nothing.
  openStep();
  const uint32_t previewed = host_.GetClipPreviewClip();
  Project().DeleteProjectClip(item);
  if (linked) Project().DeleteProjectClip(linked);
  // The test for 0 matters because linked is 0 for an item without a partner, and an empty preview
  // would then match it.
  if (previewed != 0 && (previewed == item || previewed == linked)) host_.CloseClipPreview();
  if (!listed.empty()) host_.ReloadSequencePreview();
  host_.PendingViewUpdates() |= 0x02 | 0x08;
  host_.UpdateViews();
  return true;
}

void QMEditCommands::EvRemoveItems() {
  QMHandleList none;
  EvRemoveItems(none);
}

void QMEditCommands::EvRemoveItems(QMHandleList& items) {
  QMHandleList chosen;
  // An empty list stands for the bin selection, so a caller with nothing to remove must not call
  // this.
  if (items.IsEmpty()) {
    host_.GetBinsSelection(chosen);
  } else {
    LListAppendCopy<QMHandle>(chosen, items);
  }
  // A bin after everything in it.
  std::vector<uint32_t> order;
  std::set<uint32_t> seen;
  // A bin's items are listed before the bin itself: for a bin B holding a and b the order is a, b,
  // B. An item chosen both directly and through its bin is listed once.
  std::function<void(uint32_t)> expand = [&](uint32_t handle) {
    if (!seen.insert(handle).second) return;
    if (Project().GetFolder(handle)) {
      QMHandleList inside;
      Project().GetFolderItems(handle, inside);
      for (const QMHandle& each : inside) expand(each.handle);
    }
    order.push_back(handle);
  };
  for (const QMHandle& each : chosen) expand(each.handle);

  bool sameForAll = false, confirmed = false, undoOpened = false;
  for (uint32_t handle : order) {
    if (Project().GetFolder(handle)) {
      QMHandleList left;
      Project().GetFolderItems(handle, left);
      if (!left.IsEmpty()) continue;  // something in it stayed
    } else if (!Project().GetProjectClip(handle)) {
      continue;  // went with its linked clip
    }
    EvRemoveItem(handle, sameForAll, confirmed, undoOpened);
  }
  // Nothing removed, nothing else changes either.
  if (!undoOpened) return;
  // Judged by what the project no longer holds, so a chosen item that went along with its partner
  // is included and a refused one is not.
  QMHandleList removed;
  for (uint32_t handle : order) {
    if (!Project().GetFolder(handle) && !Project().GetProjectClip(handle)) removed.AddBottom(new QMHandle(handle));
  }
  host_.BinsRemoveItemsFromList(removed);
  // The first pass shortens the sequences, which shows which nested ones are now empty. Taking out
  // the track clips that show those changes the outer sequences again, hence the second pass.
  UpdateDurationsInnerFirst(Project());
  RemoveEmptySequenceTrackClips();
  UpdateDurationsInnerFirst(Project());
  host_.SyncLockFiles();
  host_.AutoSave();
  host_.SetDirty(true);
  RemoveEmptyTracks();
  host_.BinsChangeApply();
  host_.RebuildSequenceTabs();
  host_.UpdateToolbarAndMenu();
  host_.UpdateGUI();
}

void QMEditCommands::RemoveEmptySequenceTrackClips() {
  if (Project().RemoveEmptySequenceTrackClips()) Views().ReloadTrackData();
}

// Goes through EvRemoveItems, so the question and the guard for the last sequence apply here too.
// The list holds one handle, so it can't fall back to the bin selection.
void QMEditCommands::DeleteSequence(uint32_t sequence) {
  const QMClip* clip = Project().GetProjectClip(sequence);
  if (!clip || clip->GetType() != kQMClipSequence) return;
  QMHandleList one;
  one.AddHandle(sequence);
  EvRemoveItems(one);
}

void QMEditCommands::CmSequenceDeleteSequence() {
  host_.FocusTimeline();
  QMHandleList items;
  host_.GetBinsSelection(items);
  // The first sequence in the bin selection is taken and the others are left. Without one, the
  // selected sequence is meant.
  for (const QMHandle& item : items) {
    const QMClip* clip = Project().GetProjectClip(item.handle);
    if (clip && clip->GetType() == kQMClipSequence) {
      DeleteSequence(item.handle);
      return;
    }
  }
  DeleteSequence(Project().GetSelectedSequence());
}

// Closing a tab deletes the sequence from the project, not just its view.
void QMEditCommands::EvSequenceTabBarTabCloseRequested(uint32_t sequence) {
  host_.FocusTimeline();
  DeleteSequence(sequence);
}
