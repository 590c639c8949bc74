// Inserting and pasting clips into the current sequence: bin clips added at a place or
// dropped on a row, timeline clips pasted from the program's clipboard.
#include <algorithm>

#include "app/edit_commands.h"
#include "project/desktop_no_ops.h"
#include "project/folder.h"

namespace {

// Places clips from the bins or the clipboard into the current sequence as undoable steps. The
// entry points work out a time, tracks and a mode, test whether the set fits, prepare the undo
// step and then hand the set to the shared insertion, which also updates selection, preview and
// visible region. Storyboard pastes take a path of their own with a question about the place.
// Sequence references must be fetched again after the undo step is prepared, and the sequence's
// duration is updated after an insertion, before the timeline is redrawn.
constexpr char kSelfMessage[] = "You can not add a sequence to itself.";
constexpr char kNestedMessage[] =
    "You can not add a sequence to itself.\nMake sure this sequence does not appear as a track clip in a sequence you "
    "are attempting to add.";

}  // namespace

// The leading :: picks the free function; without it the name would find this member again. The
// same holds for the forwarding methods below.
bool QMEditCommands::CanClipBeAddedToSequence(unsigned int sequence, const QMClip* clip) {
  return ::CanClipBeAddedToSequence(Project(), sequence, clip);
}

bool QMEditCommands::CanFolderBeAddedToSequence(unsigned int sequence, const QMFolder* bin) {
  return ::CanFolderBeAddedToSequence(Project(), sequence, bin);
}

bool QMEditCommands::GetTracksToPasteTo(const QMSequenceCopyInsertObject& set, int time, QMSequenceAddClipsMode mode,
                                        int& video, int& audio) {
  return ::GetTracksToPasteTo(Project(), Sequence(), set, time, mode, hContextMenuTrack, video, audio);
}

// The callers in this file pass -1 for video and audio and name their tracks, if any, inside the
// set.
bool QMEditCommands::CanInsertClipsIntoSequence(const QMSequenceCopyInsertObject& set, int time,
                                                QMSequenceAddClipsMode mode, int video, int audio) {
  return ::CanInsertClipsIntoSequence(Project(), Sequence(), set, time, mode, video, audio, hContextMenuTrack);
}

bool QMEditCommands::WillInsertConflict(const QMSequenceCopyInsertObject& set, int time, QMSequenceAddClipsMode mode,
                                        int video, int audio) {
  return ::WillInsertConflict(Project(), Sequence(), set, time, mode, video, audio, hContextMenuTrack);
}

// Prepares no undo step itself, so the caller must do that first. On failure it returns false with
// the bins selection, preview and view region untouched.
bool QMEditCommands::InsertClipsIntoSequence(const QMSequenceCopyInsertObject& set, int time,
                                             QMSequenceAddClipsMode mode, bool retainHandles,
                                             QMHandleList* newHandles, bool makeVisible) {
  if (!::InsertClipsIntoSequence(Project(), Sequence(), set, time, mode, retainHandles, newHandles,
                                 hContextMenuTrack)) {
    return false;
  }
  host_.ClearBinsSelection();
  if (uint32_t main = Sequence().GetMainSelection()) host_.OpenInClipPreview(main, true);
  // The longer of picture and sound sets the end: a set of 4000 video and 5000 sound placed at
  // 1000 shows 1000 to 6000.
  if (makeVisible) EnsureRegionIsVisible(time, AddTimes(time, std::max(set.videoLength, set.soundLength)));
  return true;
}

// A time of -1 is worked out from position: 0 is the start, 1 and 3 the timeline position, 2 the
// sequence's end. Positions 3 and 4 also force an overlay on a timeline, though 4 gives way to a
// row. A row of 0 or more names the tracks by index, and null items mean the selection in the
// bins.
void QMEditCommands::AddSelectedClipsToSequence(int position, int row, int time, const QMHandleList* items) {
  Views().RemoveGhosts();
  QMHandleList chosen;
  if (items) {
    LListAppendCopy<QMHandle>(chosen, *items);
  } else {
    host_.GetBinsSelection(chosen);
  }
  QMProject& project = Project();
  const uint32_t current = project.GetSelectedSequence();
  // The whole choice is checked before anything changes, so one refused item stops all of them and
  // leaves no undo step.
  for (const QMHandle& item : chosen) {
    if (item.handle == current) {
      host_.ShowWarning(kSelfMessage, "Qumara");
      return;
    }
    const QMFolder* bin = project.GetFolder(item.handle);
    const QMClip* clip = project.GetProjectClip(item.handle);
    if ((bin && !CanFolderBeAddedToSequence(current, bin)) || (clip && !CanClipBeAddedToSequence(current, clip))) {
      host_.ShowWarning(kNestedMessage, "Qumara");
      return;
    }
  }
  QMSequence& before = Sequence();
  if (time == -1) {
    if (position == 2) time = before.GetMaxDuration(true);
    if (position == 1 || position == 3) time = before.GetTimelinePosition();
    if (position == 0) time = 0;
  }
  QMHandleList clips;
  // Clips chosen directly come first, in the order chosen; the contents of chosen bins follow
  // them.
  for (const QMHandle& item : chosen) {
    if (project.GetProjectClip(item.handle)) clips.AddBottom(new QMHandle(item.handle));
  }
  for (const QMHandle& item : chosen) {
    if (!project.GetFolder(item.handle)) continue;
    QMHandleList inBin;
    project.GetFolderClips(item.handle, inBin);
    LListAppendCopy<QMHandle>(clips, inBin);
  }
  QMSequenceCopyInsertObject set;
  if (!MakeSetFromClips(project, clips, set)) return;
  // Catches position 4, which leaves a time of -1 as it is, and any other negative time a caller
  // passes.
  if (time < 0) time = 0;

  PrepareUndo("Drop Clips to Track");
  // Fetched anew, since preparing the undo step may have replaced the sequence that before refers
  // to.
  QMSequence& sequence = Sequence();
  QMSequenceAddClipsMode mode = kQMAddInsert;
  if (Views().IsStoryboard()) {
    set.firstVideoTrack = sequence.GetTrackAtIndex(0, kQMTrackVideo, false);
    set.firstAudioTrack = sequence.GetTrackAtIndex(0, kQMTrackAudio, false);
  } else if (position == 3) {
    mode = kQMAddOverlay;
  } else {
    mode = CanRippleEdit() ? kQMAddInsert : kQMAddOverwrite;
    if (row >= 0) {
      set.firstVideoTrack = sequence.GetTrackAtIndex(unsigned(row), kQMTrackVideo, false);
      set.firstAudioTrack = sequence.GetTrackAtIndex(unsigned(row), kQMTrackAudio, false);
      // A row past the tracks: one new track of each kind the set needs.
      if (set.firstVideoTrack == 0 && set.videoLength > 0) set.firstVideoTrack = sequence.AddTrack(kQMTrackVideo);
      if (set.firstAudioTrack == 0 && set.soundLength > 0) set.firstAudioTrack = sequence.AddTrack(kQMTrackAudio);
      // The fallbacks go from insert to overwrite to overlay. A mode that fits passes both tests
      // unchanged.
      if (!CanInsertClipsIntoSequence(set, time, mode, -1, -1)) mode = kQMAddOverwrite;
      if (!CanInsertClipsIntoSequence(set, time, mode, -1, -1)) mode = kQMAddOverlay;
    } else if (position == 4) {
      mode = kQMAddOverlay;
    } else if (const QMTrack* selected = sequence.GetTrack(sequence.currentTrack)) {
      const int index = sequence.GetTrackIndex(selected->handle, selected->type);
      const int other = selected->type == kQMTrackVideo ? kQMTrackAudio : kQMTrackVideo;
      // The two references let one piece of code serve both kinds of track: own is the field for
      // the selected track's kind, partner the field for the other.
      uint32_t& own = selected->type == kQMTrackVideo ? set.firstVideoTrack : set.firstAudioTrack;
      uint32_t& partner = selected->type == kQMTrackVideo ? set.firstAudioTrack : set.firstVideoTrack;
      own = selected->handle;
      const bool hasOther = other == kQMTrackAudio ? set.soundLength > 0 : set.videoLength > 0;
      // The partner is asked for at the same index, so video track 1 is paired with audio track 1.
      // It stays 0 when the set holds nothing of that kind.
      partner = hasOther ? sequence.GetTrackAtIndex(unsigned(index), other, true) : 0;
    } else if (sequence.currentTrack != 0) {
      return;  // the selected track went: the step stays without change
    } else {
      set.firstVideoTrack = sequence.GetTrackAtIndex(0, kQMTrackVideo, true);
      set.firstAudioTrack = sequence.GetTrackAtIndex(0, kQMTrackAudio, true);
    }
  }
  // Last fallback for the branches that chose insert without testing it, the storyboard among
  // them.
  if (mode == kQMAddInsert && !CanInsertClipsIntoSequence(set, time, mode, -1, -1)) mode = kQMAddOverlay;
  QMHandleList added;
  InsertClipsIntoSequence(set, time, mode, false, &added, true);
  Project().UpdateSequenceDuration(Sequence().handle);
  // The bits are added with |= so that updates already pending are kept.
  host_.PendingViewUpdates() |= 0x02 | 0x08;
  host_.UpdateTimeline();
  // Again now that the timeline is as long as the sequence: before, a place past its old
  // end was held to it and the new clips stayed out of view.
  EnsureRegionIsVisible(time, AddTimes(time, std::max(set.videoLength, set.soundLength)));
  host_.EvClipsAdded();
}

// Returns 0 when nothing is selected, when the source is gone from the project, or when a sound's
// linked video is missing. A sound without a link stands for itself.
uint32_t QMEditCommands::GetMainSelectionSourceClip() {
  const QMTrackClip* placed = Sequence().GetTrackClip(Sequence().GetMainSelection());
  const QMClip* source = placed ? Project().GetProjectClip(placed->shownClip) : nullptr;
  if (!source) return 0;
  // A video's sound goes only with its video.
  if (source->GetType() == kQMClipSound && source->GetLinkedClip() != 0) {
    const QMClip* video = Project().GetProjectClip(source->GetLinkedClip());
    return video ? video->handle : 0;
  }
  return source->handle;
}

void QMEditCommands::EvAddSelectedClipsToSequence(int position) {
  QMHandleList chosen;
  host_.GetBinsSelection(chosen);
  // Nothing chosen in the bins while a timeline clip is selected: the clip it was made
  // from is placed again.
  if (chosen.IsEmpty()) {
    const uint32_t source = GetMainSelectionSourceClip();
    if (source == 0) return;
    chosen.AddHandle(source);
  }
  QMSequence& sequence = Sequence();
  // A negative position asks for a default: the timeline position on a storyboard, the start of an
  // empty sequence, otherwise an overlay at the timeline position.
  if (position < 0) position = Views().IsStoryboard() ? 1 : sequence.IsEmpty() ? 0 : 3;
  // An explicit 3 is turned into 0 as well, so the first clips of a timeline begin at 0 wherever
  // the cursor stands.
  if (position == 3 && sequence.IsEmpty()) position = 0;
  // The list is passed along explicitly, because the bins selection is empty when the source of a
  // timeline clip was taken instead.
  AddSelectedClipsToSequence(position, -1, -1, &chosen);
}

void QMEditCommands::CmPaste(QMSequenceAddClipsMode mode) {
  // The project paste also takes whatever the program did not put on the clipboard itself.
  if (host_.IsBinsFocused() || !clipboard_.HoldsOwnContent()) {
    CmPasteInProject();
  } else {
    CmPasteInSequence(mode);
  }
}

// A timeline paste that is refused gives the error sound. A storyboard accepts insert only and
// sounds the error for other modes, but the conditions checked inside its own paste end silently.
void QMEditCommands::CmPasteInSequence(QMSequenceAddClipsMode mode) {
  if (!clipboard_.HoldsOwnContent()) return;
  if (!Views().IsStoryboard()) {
    if (!CmPasteInTimelineSequence(mode)) QMPlayErrorSound();
    return;
  }
  if (mode != kQMAddInsert) {
    QMPlayErrorSound();
    return;
  }
  CmPasteInStoryboardSequence();
}

void QMEditCommands::CmPasteInStoryboardSequence() {
  const QMSequenceCopyInsertObject& set = clipboard_.timeline;
  if (set.items.IsEmpty() || !clipboard_.fromSequence) return;
  QMProject& project = Project();
  // Tested before the question below, so the user is not asked about a paste that can't happen.
  if (!CanPasteClipsInStoryboard(project, Sequence(), set)) return;
  int t = Sequence().GetTimelinePosition();
  const bool atEnd = t == Views().GetTimelineLength();
  // At 0 and at the ruler's end no question is asked.
  if (!atEnd && t != 0) {
    const QMTrack* first = Sequence().GetTrack(Sequence().GetTrackAtIndex(0, kQMTrackVideo, false));
    if (const QMTrackClip* under = first ? first->GetClipFromPosition(t) : nullptr) {
      const int start = under->offset;
      const int answer = host_.AskChoice(
          "The specified paste location contains a clip. Would you like to insert your pasted clips before this "
          "clip or at the timeline cursor position?",
          "Paste Conflict", "Before Clip", "Cursor Position", "Cancel");
      if (answer == 3) return;
      // With a clip starting at 4000 and the cursor at 5000, "Before Clip" pastes at 4000 and
      // "Cursor Position" at 5000. Cancel has already left, before the undo step.
      if (answer == 1) t = start;
    }
  }
  PrepareUndo("Paste");
  QMSequence& sequence = Sequence();  // the undo step may have replaced it
  QMHandleList added;
  if (!PasteClipsInStoryboard(Project(), sequence, set, t, atEnd, &added)) return;
  host_.ClearBinsSelection();
  if (uint32_t main = sequence.GetMainSelection()) host_.OpenInClipPreview(main, true);
  Project().UpdateSequenceDuration(sequence.handle);
  uint32_t last = 0;
  // Leaves the handle of the list's last clip, or 0 if the list is empty.
  for (const QMHandle& handle : added) last = handle.handle;
  Views().ScrollToClip(last);
  EnsureRegionIsVisible(t, AddTimes(t, GetStoryboardPasteLength(set)));
  host_.PendingViewUpdates() |= 0x02 | 0x04 | 0x08;
  host_.UpdateTimeline();
  host_.UpdateGUI();
  host_.UpdateViews();
  host_.AutoSave();
}

namespace {

// At the ruler's very end a paste lands a millisecond after it.
int PasteTime(const QMSequence& sequence, int rulerEnd) {
  int t = sequence.GetTimelinePosition();
  // With the ruler ending at 20000 and the cursor there, the paste goes to 20001; at 19999 it
  // stays put.
  return t == rulerEnd ? AddTimes(t, 1) : t;
}

}  // namespace

// Uses the same time and the same test as the timeline paste, so the answer agrees with what that
// paste accepts. It is set to false first, so that each early return after that means no.
void QMEditCommands::QyCanPasteInSequence(QMSequenceAddClipsMode mode, bool* answer) {
  if (!answer) return;
  *answer = false;
  if (clipboard_.timeline.items.IsEmpty() || !clipboard_.fromSequence) return;
  *answer = CanInsertClipsIntoSequence(clipboard_.timeline, PasteTime(Sequence(), Views().GetTimelineLength()), mode,
                                       -1, -1);
}

// False means nothing was touched and lets the caller sound the error. Once the undo step is
// prepared the result is true, even if the insertion then fails.
bool QMEditCommands::CmPasteInTimelineSequence(QMSequenceAddClipsMode mode) {
  if (clipboard_.timeline.items.IsEmpty() || !clipboard_.fromSequence) return false;
  const int t = PasteTime(Sequence(), Views().GetTimelineLength());
  if (!CanInsertClipsIntoSequence(clipboard_.timeline, t, mode, -1, -1)) return false;
  PrepareUndo("Paste");
  QMHandleList added;
  if (!InsertClipsIntoSequence(clipboard_.timeline, t, mode, false, &added, true)) return true;
  QMSequence& sequence = Sequence();
  // Moves the cursor to the end of the pasted clips, so that a repeated paste follows on: 3000 of
  // video and 2500 of sound pasted at 2000 leave it at 5000.
  sequence.SetTimelinePosition(
      AddTimes(t, std::max(clipboard_.timeline.videoLength, clipboard_.timeline.soundLength)));
  Project().UpdateSequenceDuration(sequence.handle);
  host_.PendingViewUpdates() |= 0x02 | 0x04 | 0x08;
  host_.UpdateTimeline();
  host_.UpdateGUI();
  host_.UpdateViews();
  host_.AutoSave();
  return true;
}
