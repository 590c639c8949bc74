// Resizing clips by their edges on the timeline or by the clip preview's in and out
// handles, and moving the sequence's own start and end markers: live feedback while the
// drag runs, one undo step at its end.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/edit_commands.h"
#include "project/sequence_resize.h"
#include "project/text_values.h"

namespace {

// The text is built in a local buffer and copied into the returned string before the buffer goes
// away.
std::string TimeText(int position) {
  char text[260];
  QMPositionToText(position, text);
  return text;
}

}  // namespace

// The leading :: is needed, because the member hides the free function of the same name.
bool QMEditCommands::IsStillTrackClip(const QMTrackClip* clip) { return ::IsStillTrackClip(Project(), clip); }

// Turns a drag from one time to another into changes of the clips' start and end. Snapping may
// first correct the target, then the shared resize function works out the deltas for the
// selection. It also shows the snap line and passes the new limits to the clip preview.
void QMEditCommands::SequenceResizeClipGetRealPositions(bool startEdge, int from, int to, int& deltaStart,
                                                        int& deltaEnd, bool snap) {
  QMSequence& sequence = Sequence();
  int chosen = -1;
  if (snap && !host_.IsKeyPressed(kShift)) {
    LSizedArray<int> targets, moving;
    sequence.GetSnapPoints(targets, sequence.selection);
    // The distance is formed in 64 bits, so negating the start can't overflow. If the snapping
    // correction is 20, a drag from 1000 to 1480 continues as one to 1500, with a distance of 500.
    GetSnapPointsFromSelectedClips(moving, startEdge, false, AddTimes(to, -int64_t(from)));
    to = AddTimes(to, PerformSnapping(targets, moving, chosen));
  }
  ::SequenceResizeClipGetRealPositions(Project(), sequence, sequence.selection, startEdge, AddTimes(to, -int64_t(from)),
                                       deltaStart, deltaEnd);
  // A choice still at -1 means that nothing snapped. The flag decides whether the tip mentions
  // Shift, and the same -1 removes the line.
  bResizeSnapped = chosen != -1;
  Views().SetSnapLine(chosen);
  Views().RedrawSimple();
  ClampPreviewToResize(deltaStart, deltaEnd);
}

// Has an effect only while the preview shows a clip of this sequence; for a bin clip the limits
// stay as they were.
void QMEditCommands::ClampPreviewToResize(int deltaStart, int deltaEnd) {
  if (const QMTrackClip* previewed = Sequence().GetTrackClip(host_.GetClipPreviewClip())) {
    host_.SetClipPreviewClamping(AddTimes(previewed->GetIn(true), deltaStart),
                                 AddTimes(previewed->GetOut(true), deltaEnd));
  }
}

void QMEditCommands::GetResizeDeltas(bool startEdge, int from, int to, bool fromPreview, const QMHandleList& clips,
                                     int& deltaStart, int& deltaEnd) {
  // A timeline drag works on the sequence's selection and can snap, and it ignores the list passed
  // in. A drag in the preview uses that list and doesn't snap.
  if (!fromPreview) {
    SequenceResizeClipGetRealPositions(startEdge, from, to, deltaStart, deltaEnd, true);
    return;
  }
  ::SequenceResizeClipGetRealPositions(Project(), Sequence(), clips, startEdge, AddTimes(to, -int64_t(from)),
                                       deltaStart, deltaEnd);
  ClampPreviewToResize(deltaStart, deltaEnd);
}

// Gives the edge's present position as the start of a preview drag, which has no stored start of
// its own. This works because the clip isn't changed until the drag ends. A track clip is looked
// for before a bin clip, and on false the reference is left untouched.
bool QMEditCommands::GetPreviewReference(bool startEdge, int& reference) {
  const uint32_t handle = host_.GetClipPreviewClip();
  const QMClip* clip = Sequence().GetTrackClip(handle);
  if (!clip) clip = Project().GetProjectClip(handle);
  if (!clip) return false;
  reference = startEdge ? clip->GetIn(true) : clip->GetOut(true);
  return true;
}

// Collects handles, not pointers, so the list can be made before the undo step and still be used
// after it. A preview drag takes the shown clip and its linked one, if that is in this sequence,
// whatever is selected.
void QMEditCommands::GetResizedClips(bool fromPreview, QMHandleList& clips) {
  QMSequence& sequence = Sequence();
  clips.Clear();
  if (!fromPreview) {
    for (const QMHandle& handle : sequence.selection) {
      if (sequence.GetTrackClip(handle.handle)) clips.AddBottom(new QMHandle(handle.handle));
    }
    return;
  }
  const QMTrackClip* previewed = sequence.GetTrackClip(host_.GetClipPreviewClip());
  if (!previewed) return;
  clips.AddBottom(new QMHandle(previewed->handle));
  if (sequence.GetTrackClip(previewed->GetLinkedClip())) clips.AddBottom(new QMHandle(previewed->GetLinkedClip()));
}

void QMEditCommands::EvResizeClipsBegin(bool, bool resetClamping) {
  // The range from 0 to INT32_MAX amounts to no limit.
  if (resetClamping) host_.SetClipPreviewClamping(0, INT32_MAX);
  host_.StartTemporarySeeks();
}

void QMEditCommands::EvResizeClipsBeginSequence(bool startEdge, intptr_t x) {
  iDragStartX = iResizeX = int(x);
  // The start is kept as a time, and both progress and end measure from it, so distances don't add
  // up from one mouse move to the next.
  vpDragStart = Views().GetPositionFromPixel(int(x));
  EvResizeClipsBegin(startEdge, false);
}

void QMEditCommands::EvResizeClipsProgressSequence(bool startEdge, intptr_t x) {
  iResizeX = int(x);
  EvResizeClipsProgress(startEdge, vpDragStart, Views().GetPositionFromPixel(int(x)), false);
}

void QMEditCommands::EvResizeClipsEndSequence(bool startEdge, intptr_t x) {
  iResizeX = int(x);
  EvResizeClipsEnd(startEdge, vpDragStart, Views().GetPositionFromPixel(int(x)), false);
}

void QMEditCommands::EvResizeClipsProgressClipPreview(bool startEdge, intptr_t position) {
  int reference = 0;
  if (!GetPreviewReference(startEdge, reference)) return;
  EvResizeClipsProgress(startEdge, reference, int(position), true);
}

void QMEditCommands::EvResizeClipsEndClipPreview(bool startEdge, intptr_t position) {
  int reference = 0;
  if (!GetPreviewReference(startEdge, reference)) return;
  EvResizeClipsEnd(startEdge, reference, int(position), true);
}

// Shows what the resize would do without touching the clips: seeks both previews, draws ghosts,
// and sets the overlap and lock flags. It can run any number of times, as each call starts again
// from the unchanged clips.
void QMEditCommands::EvResizeClipsProgress(bool startEdge, int from, int to, bool fromPreview) {
  QMSequence& sequence = Sequence();
  if (fromPreview) {
    int reference = 0;
    if (!GetPreviewReference(startEdge, reference)) return;
    host_.TemporarySeek(false, to);
    // A bin clip has no place on the timeline, so the seek is all the feedback it gets.
    if (!sequence.GetTrackClip(host_.GetClipPreviewClip())) return;
  }
  Views().RemoveGhosts();
  bResizeSnapped = false;
  QMHandleList clips;
  GetResizedClips(fromPreview, clips);
  int deltaStart = 0, deltaEnd = 0;
  // With a locked clip in the selection both deltas stay 0, and the ghosts remain where the clips
  // are.
  if (!IsAnySelectedClipLocked()) GetResizeDeltas(startEdge, from, to, fromPreview, clips, deltaStart, deltaEnd);
  const QMTrackClip* main = sequence.GetTrackClip(fromPreview ? host_.GetClipPreviewClip() : sequence.GetMainSelection());
  if (main) {
    // The first seek takes a time in the clip's source, the second a time on the sequence. For a
    // clip at offset 5000 with in point 1000, moving the start by 300 gives 1300 and 5300.
    host_.TemporarySeek(false, startEdge ? AddTimes(main->GetIn(true), deltaStart) : AddTimes(main->GetOut(true), deltaEnd));
    host_.TemporarySeek(true, startEdge ? AddTimes(main->offset, deltaStart)
                                        : AddTimes(main->GetOffsetEnd(true), deltaEnd));
  }

  bDragOverlaps = bDragTargetLocked = false;
  for (const QMHandle& handle : clips) {
    const QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    const QMTrack* track = clip ? sequence.GetTrack(sequence.GetTrackForClip(clip->handle)) : nullptr;
    if (!track) continue;
    if (track->locked) bDragTargetLocked = true;
    // A later start shortens the clip and a later end lengthens it: 4000 with a start delta of 500
    // gives 3500. When nothing would be left, no ghost is drawn.
    const int64_t length = int64_t(clip->GetDuration(true)) + deltaEnd - deltaStart;
    if (length <= 0) continue;
    QMGhostClip ghost(startEdge ? kQMGhostResizingStart : kQMGhostResizingEnd);
    ghost.clip = clip->handle;
    ghost.existing = 1;
    ghost.start = AddTimes(clip->offset, deltaStart);
    ghost.duration = AddTimes(length, 0);
    Views().AddGhost(ghost, track->type == kQMTrackAudio, sequence.GetTrackIndex(track->handle, track->type));
    for (const QMTrackClip& other : track->clips) {
      // Clips resized in the same drag are passed over, since their own edges are moving too.
      if (clips.DoesExist(other.handle)) continue;
      // Touching is not overlapping: a ghost from 1000 to 3000 is clear of a clip that starts at
      // 3000, but not of one at 2999.
      if (other.offset < AddTimes(ghost.start, ghost.duration) && ghost.start < other.GetOffsetEnd(true)) {
        bDragOverlaps = true;
      }
    }
  }

  if (main && !fromPreview) {
    const int length = AddTimes(int64_t(main->GetDuration(true)) + deltaEnd, -int64_t(deltaStart));
    const std::string hint = bResizeSnapped ? "\r\nHold Shift to disable snapping" : "";
    const bool still = IsStillTrackClip(main);
    std::string tip;
    // For a still the place on the timeline says more than a time in its source, so the tip shows
    // its offset instead of a start time.
    if (startEdge && still) {
      tip = "Offset: " + TimeText(AddTimes(main->offset, deltaStart)) + "\nDuration: " + TimeText(length) + hint;
    } else if (startEdge) {
      tip = "Start Time: " + TimeText(AddTimes(main->GetIn(true), deltaStart)) + "\r\nDuration: " + TimeText(length) +
            hint;
    } else if (still) {
      tip = "Duration: " + TimeText(AddTimes(main->GetOut(true), deltaEnd)) + hint;
    } else {
      tip = "End Time: " + TimeText(AddTimes(main->GetOut(true), deltaEnd)) + "\r\nDuration: " + TimeText(length) +
            hint;
    }
    Views().ShowTip(tip.c_str(), iResizeX + (bDragTipShown ? 20 : 40));
    bDragTipShown = true;
  }
  Views().SetDragCursor(bDragTargetLocked ? 18 : 0);
  ShowRippleInsertLine(startEdge);
  host_.PendingViewUpdates() |= 0x01;
  host_.UpdateViews();
}

void QMEditCommands::ResizeProjectClip(QMClip& clip, bool startEdge, int position) {
  const bool still = clip.IsClipStill();
  if (startEdge) {
    // At least 1 ms remains: with the out point at 3000, a position of 3500 becomes 2999. The
    // inner max keeps the range valid when the out point is 0.
    clip.SetIn(std::clamp(position, 0, std::max(0, clip.GetOut(true) - 1)));
  } else if (still) {
    // A still has no source to run out of: its length follows the out point.
    const int out = std::max(position, clip.GetIn(true) + 1);
    clip.SetDuration(out);
    clip.SetOut(out);
  } else {
    // With in point 1000 and a source of 5000, 500 becomes 1001 and 9000 becomes 5000. The inner
    // max is there because std::clamp needs a lower bound no higher than the upper.
    clip.SetOut(std::clamp(position, clip.GetIn(true) + 1, std::max(clip.GetIn(true) + 1, clip.GetMaxDuration(true))));
  }
  // The linked clip copies the points as limited above, not the raw position, so both cover the
  // same range.
  if (QMClip* linked = Project().GetProjectClip(clip.GetLinkedClip())) {
    linked->SetIn(clip.GetIn(true));
    linked->SetOut(clip.GetOut(true));
  }
}

// Clears the feedback first, so that the return for locked clips leaves no ghosts, tip or seeks
// behind. The lock test comes before the undo step, so a refused drag records nothing.
void QMEditCommands::EvResizeClipsEnd(bool startEdge, int from, int to, bool fromPreview) {
  bDragTipShown = false;
  Views().HideTip();
  Views().RemoveGhosts();
  Views().SetRippleInsertLine(-1);
  host_.SetClipPreviewClamping(0, INT32_MAX);
  host_.EndTemporarySeeks();
  if (IsAnySelectedClipLocked()) {
    Views().SetSnapLine(-1);
    bDragTargetLocked = false;
    host_.PendingViewUpdates() |= 0x01;
    host_.UpdateViews();
    return;
  }
  const uint32_t previewed = host_.GetClipPreviewClip();
  const bool binClip = fromPreview && !Sequence().GetTrackClip(previewed) && Project().GetProjectClip(previewed);
  QMHandleList clips;
  GetResizedClips(fromPreview, clips);
  PrepareUndo("Resize Clips");
  if (binClip) {
    // Looked up again by handle, as the undo step may have left the earlier object to the stored
    // state.
    if (QMClip* clip = Project().GetProjectClip(previewed)) ResizeProjectClip(*clip, startEdge, to);
    host_.ReloadPreview(false);
    host_.ReloadPreview(true);
    Views().Redraw();
    host_.UpdateGUI();
    return;
  }
  // The sequence looked up before the step belongs to the undo state now.
  QMSequence& sequence = Sequence();
  const bool ripple = CanRippleEdit();
  int deltaStart = 0, deltaEnd = 0;
  // Computed by the same function as during the drag, so the result matches the last ghosts shown.
  // For a timeline drag this sets the snap line again, which is why it is removed afterwards.
  GetResizeDeltas(startEdge, from, to, fromPreview, clips, deltaStart, deltaEnd);
  ResizeTrackClips(Project(), sequence, clips, startEdge, deltaStart, deltaEnd, ripple);
  Project().UpdateSequenceDuration(sequence.handle);
  Views().UpdateThumbnails(clips);
  Views().SetSnapLine(-1);
  host_.ReloadPreview(false);
  host_.UpdateGUI();
  host_.AutoSave();
}

// Plays a complete drag of the preview's out handle, with the duration as the position, so the
// same limits and undo step apply. It acts on the clip in the preview; the handle passed in isn't
// used.
void QMEditCommands::EvClipChangeDuration(uint32_t, int duration) {
  EvResizeClipsBegin(false, true);
  EvResizeClipsProgressClipPreview(false, duration);
  EvResizeClipsEndClipPreview(false, duration);
  host_.SetClipPreviewViewRegion(0, duration);
  host_.ReloadPreview(false);
}

void QMEditCommands::EvResizeSequenceBegin() {
  // A second begin during a drag must not replace the stored points with ones already moved.
  if (bSequenceResizing) return;
  bSequenceResizing = true;
  vpSequenceResizeIn = Sequence().GetIn(true);
  vpSequenceResizeOut = Sequence().GetOut(true);
}

// Unlike a clip resize, this changes the live sequence with every move. The stored points are what
// lets the end build a correct undo step.
void QMEditCommands::EvResizeSequenceProgress(bool startEdge, intptr_t position) {
  if (!bSequenceResizing) return;
  QMSequence& sequence = Sequence();
  const int length = sequence.GetMaxDuration(true);
  // Limited before it is narrowed to int, so a large position can't wrap around.
  const int p = int(std::clamp<intptr_t>(position, 0, length));
  if (startEdge) {
    sequence.SetIn(std::min(p, std::max(0, sequence.GetOut(true) - 1)));
  } else {
    // The end sticks to the sequence's length within 5 ms: with a length of 8000, 7995 becomes
    // 8000 and 7994 stays. It also keeps 1 ms after the in point, as far as the length allows.
    sequence.SetOut(std::max(std::abs(p - length) <= 5 ? length : p, std::min(sequence.GetIn(true) + 1, length)));
  }
  Views().Redraw();
}

void QMEditCommands::EvResizeSequenceEnd(bool startEdge) {
  if (!bSequenceResizing) return;
  // The dragged points are saved, swapped for the original ones while the step is recorded, and
  // then set again. Sequence() is called anew each time, because a reference taken before the step
  // would change the undo state.
  const int in = Sequence().GetIn(true), out = Sequence().GetOut(true);
  // The step must hold the points the drag began with.
  Sequence().SetIn(vpSequenceResizeIn);
  Sequence().SetOut(vpSequenceResizeOut);
  PrepareUndo(startEdge ? "Change Sequence Start" : "Change Sequence End");
  Sequence().SetIn(in);
  Sequence().SetOut(out);
  host_.ReloadPreview(true);
  Views().Redraw();
  host_.UpdateGUI();
  bSequenceResizing = false;
}
