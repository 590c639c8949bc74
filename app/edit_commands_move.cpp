// Moving the selected clips by a drag: live feedback while it runs, one undo step at the
// end, and the snapping every drag uses.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/edit_commands.h"
#include "project/sequence_move.h"
#include "project/snapping.h"
#include "project/folder.h"
#include "project/text_values.h"
#include "ui/sequence_window.h"
#include "ui/track_window.h"

// Turns pointer movement into clip moves on the timeline. A drag of selected clips runs from
// EvMoveClipsBegin through repeated EvMoveClipsProgress calls to EvMoveClipsEnd or
// EvMoveClipsCancel; until the end it just draws ghosts and leaves the clips where they are. Clips
// dragged in from outside take another path: DragClipsOverTrack previews them and
// EvDropClipsToTrack places them. The paths share the snapping, the edge scrolling and the bDrag
// flags, which carry what one event learned to the next, so a drag that ends must clear them.
int QMEditCommands::GetSnapDistance() {
  // The difference of two pixel positions cancels the scroll offset, so the snap reach stays 10
  // pixels wide on screen whatever time that covers.
  return Views().GetPositionFromPixel(10) - Views().GetPositionFromPixel(0);
}

int QMEditCommands::PerformSnapping(const LSizedArray<int>& targets, const LSizedArray<int>& moving, int& chosen) {
  return ::PerformSnapping(targets, moving, chosen, GetSnapDistance());
}

void QMEditCommands::GetSnapPointsFromSelectedClips(LSizedArray<int>& out, bool startOnly, bool addOffset,
                                                    int offset) {
  ::GetSnapPointsFromSelectedClips(Sequence(), out, startOnly, addOffset, offset);
}

// One locked track anywhere in the sequence rules ripple out, even if the dragged clips never
// touch it.
bool QMEditCommands::CanRippleEdit() { return !host_.IsKeyPressed(kOption) && !Sequence().IsAnyTrackLocked(); }

void QMEditCommands::ShowRippleInsertLine(bool atStart) {
  (void)atStart;
  Views().SetRippleInsertLine(-1);
}

bool QMEditCommands::IsAnySelectedClipLocked() { return Sequence().IsSelectedClipLocked(); }

// Keeps the start twice: the pixel measures hand movement, the time position measures the clip
// offset. The view can scroll during the drag, so the pixel alone could not give the offset.
void QMEditCommands::EvMoveClipsBegin(int x) {
  iDragStartX = x;
  vpDragStart = Views().GetPositionFromPixel(x);
}

// Both edges of every selected clip, moved by the drag, against the sequence's targets.
int QMEditCommands::SnappedMoveOffset(int x, int& chosen) {
  // Stays -1 when Shift bypasses snapping, and callers read that as no snap.
  chosen = -1;
  int p = Views().GetPositionFromPixel(x);
  if (host_.IsKeyPressed(kShift)) return AddTimes(p, -int64_t(vpDragStart));
  LSizedArray<int> targets, moving;
  Sequence().GetSnapPoints(targets, Sequence().selection);
  GetSnapPointsFromSelectedClips(moving, false, true, AddTimes(p, -int64_t(vpDragStart)));
  int correction = PerformSnapping(targets, moving, chosen);
  // Example: start 1000, pointer 1480. An edge at 3000 is tested at 3480; a target at 3500, if
  // within reach, gives a correction of 20, so the result is 500 and the edge lands on 3500.
  return AddTimes(int64_t(p) + correction, -int64_t(vpDragStart));
}

// Draws a ghost for each selected clip that still resolves to a track, and leaves
// bDragTargetLocked and bDragOverlaps describing this pointer position alone. EvMoveClipsEnd later
// relies on the locked flag from the last call.
void QMEditCommands::MoveGhosts(int rows, int offset) {
  QMSequence& sequence = Sequence();
  int videoShift = 0, audioShift = 0;
  GetMoveRowShifts(sequence, rows, videoShift, audioShift);
  bDragTargetLocked = bDragOverlaps = false;
  int64_t first = INT64_MAX, last = INT64_MIN;
  for (const QMHandle& handle : sequence.selection) {
    const QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    const QMTrack* track = clip ? sequence.GetTrack(sequence.GetTrackForClip(clip->handle)) : nullptr;
    if (!track) continue;
    const bool audio = track->type == kQMTrackAudio;
    const int row = sequence.GetTrackIndex(track->handle, track->type) + (audio ? audioShift : videoShift);
    // The row is raised to 0 before the cast, since -1 would become a huge unsigned index. With no
    // track at that row, target is null and neither flag is set.
    const QMTrack* target = sequence.GetTrack(sequence.GetTrackAtIndex(unsigned(std::max(row, 0)), track->type, false));
    if (target && target->locked) bDragTargetLocked = true;
    QMGhostClip ghost(kQMGhostMoving);
    ghost.clip = clip->handle;
    ghost.existing = 1;
    ghost.start = AddTimes(clip->offset, offset);
    ghost.duration = clip->GetDuration(true);
    Views().AddGhost(ghost, audio, row);
    first = std::min<int64_t>(first, ghost.start);
    last = std::max<int64_t>(last, int64_t(ghost.start) + ghost.duration);
    if (target) {
      for (const QMTrackClip& other : target->clips) {
        // Selected clips travel with the drag, so their present places are no obstacle.
        if (sequence.IsClipSelected(other.handle)) continue;
        // Strict comparisons let clips touch: a ghost over 1000 to 3000 does not overlap a clip
        // that starts at 3000.
        if (other.offset < AddTimes(ghost.start, ghost.duration) && ghost.start < other.GetOffsetEnd(true)) {
          bDragOverlaps = true;
        }
      }
    }
  }
  // The line marks the earliest ghost start. Without an overlap, ripple or any ghost, -1 is passed
  // instead.
  Views().SetRippleInsertLine(bDragOverlaps && CanRippleEdit() && first != INT64_MAX ? int(first) : -1);
  (void)last;
}

void QMEditCommands::EvMoveClipsProgress(int rows, int x) {
  QMSequence& sequence = Sequence();
  const bool locked = IsAnySelectedClipLocked();
  if (!locked) {
    // Until the pointer leaves its start, bDragMoved stays false, which is how EvMoveClipsEnd
    // tells a click from a drag.
    if (Views().GetPositionFromPixel(x) == vpDragStart && rows == 0) return;
    bDragMoved = true;
    // Must come before the offset is computed, because scrolling changes which time lies under
    // pixel x.
    EvDragClipsScrollViewRegion(x);
  } else {
    // A locked selection still gets ghosts and a tip, but at its own place: zero rows here and
    // zero offset below.
    rows = 0;
  }
  Views().RemoveGhosts();
  int snapTarget = -1;
  const int offset = locked ? 0 : SnappedMoveOffset(x, snapTarget);
  const bool snapped = snapTarget != -1;
  Views().SetSnapLine(snapTarget);
  MoveGhosts(rows, offset);
  if (const QMTrackClip* main = sequence.GetTrackClip(sequence.GetMainSelection())) {
    char time[260];
    QMPositionToText(AddTimes(main->offset, offset), time);
    std::string tip = std::string("Offset: ") + time + (snapped ? "\r\nHold Shift to disable snapping" : "");
    Views().ShowTip(tip.c_str(), x + (bDragTipShown ? 20 : 40));
    bDragTipShown = true;
  }
  Views().SetDragCursor(bDragTargetLocked ? 18 : 0);
  host_.PendingViewUpdates() |= 0x01;
  Views().Redraw();
}

void QMEditCommands::EvMoveClipsEnd(int rows, int x) {
  bDragTipShown = false;
  Views().HideTip();
  const bool locked = IsAnySelectedClipLocked();
  // A click, a locked target track or a locked selection ends the drag before PrepareUndo, so no
  // undo step is left behind.
  if (!bDragMoved || bDragTargetLocked || locked) {
    Views().SetRippleInsertLine(-1);
    Views().RemoveGhosts();
    host_.PendingViewUpdates() |= 0x01;
    host_.UpdateViews();
    bDragTargetLocked = false;
    bDragMoved = false;
    return;
  }
  bDragMoved = bDragScrollLeft = bDragScrollRight = bDragFromOutside = false;
  Views().RemoveGhosts();
  Views().SetSnapLine(-1);
  Views().SetRippleInsertLine(-1);
  int snapTarget = -1;
  // Computed afresh from the release point, so the Shift key counts as it stands at the drop.
  const int offset = SnappedMoveOffset(x, snapTarget);
  // On the same row, a pixel of jitter counts as no move even when zoomed out so far that it spans
  // much time. A snap back to the old place gives offset 0 and ends here too.
  if ((rows == 0 && std::abs(x - iDragStartX) <= 1) || (offset == 0 && rows == 0)) {
    Views().Redraw();
    return;
  }
  const bool ripple = CanRippleEdit();
  PrepareUndo("Move Clips");
  // The sequence looked up before the step belongs to the undo state now.
  QMSequence& sequence = Sequence();
  MoveSelectedClips(Project(), sequence, offset, rows, ripple);
  Project().UpdateSequenceDuration(sequence.handle);
  host_.UpdateTimeline();
  host_.UpdateGUIAfterSequenceEdit();
  host_.AutoSave();
}

void QMEditCommands::EvMoveClipsCancel() {
  bDragMoved = bDragScrollLeft = bDragScrollRight = bDragFromOutside = bDragTipShown = false;
  Views().HideTip();
  Views().RemoveGhosts();
  Views().SetRippleInsertLine(-1);
  host_.UpdateTimeline();
  host_.UpdateGUI();
}

void QMEditCommands::EvDragClipsScrollViewRegion(int x) {
  // Shift disarms both directions, so the view holds still while the key is down.
  if (host_.IsKeyPressed(kShift)) {
    bDragScrollLeft = bDragScrollRight = false;
    return;
  }
  if (iDragStartX == -1) iDragStartX = x;
  if (bDragFromOutside) {
    bDragScrollLeft = bDragScrollRight = true;
  } else {
    // A side scrolls only after 20 pixels of travel towards it. A clip pressed at x 40, already
    // inside a left zone 100 wide, does not scroll at 30 but does at 20.
    if (x <= iDragStartX - 20) bDragScrollLeft = true;
    if (x >= iDragStartX + 20) bDragScrollRight = true;
  }
  const int w = Views().GetTrackAreaWidth() - 223;
  if (w <= 0) return;
  if (x < w / 2 ? !bDragScrollLeft : !bDragScrollRight) return;
  int start = 0, end = 1;
  Views().GetTimelineRegion(start, end);
  const int length = Views().GetTimelineLength();
  // The whole timeline is already in view.
  if (start < 1 && end >= length) return;
  const int zone = int(0.1 * w);
  if (zone <= 0) return;
  // Speed from -1 to about 1, growing towards the edge. With w 1000 the zones are 100 wide: x 50
  // gives -0.5, x 950 gives 0.5, and the middle stays 0. If a zone spans 2000 in time, 0.5 moves
  // the view by about 300 per call.
  double f = 0;
  if (x <= zone) {
    f = double(x) / zone - 1;
  } else if (x >= int(0.9 * w)) {
    f = double(x - int(0.9 * w)) / zone;
  }
  const int span = Views().GetPositionFromPixel(zone) - Views().GetPositionFromPixel(0);
  const int view = end - start;
  int newStart = AddTimes(start, int64_t(f * 0.3 * span));
  // Keeps the view's length and stops at either end. The inner max keeps the upper bound from
  // falling below 0, which clamp does not allow, when the timeline is shorter than the view.
  newStart = std::clamp(newStart, 0, std::max(0, length - view));
  if (newStart == start) return;
  Views().SetTimelineRegion(newStart, newStart + view);
  Sequence().SetViewRegion(newStart, newStart + view, Views().IsStoryboard());
  Views().Redraw();
}

void QMEditCommands::EvDropClipsToTrack(int row, int time, QMHandleList* items) {
  // With ripple the drop is capped at the sequence's length: at a limit of 8000, a drop at 9500
  // lands at 8000. INT32_MAX means no cap.
  const int limit = CanRippleEdit() ? Sequence().GetMaxDuration(true) : INT32_MAX;
  int t = time;
  if (host_.IsKeyPressed(kShift)) {
    t = std::min(time, limit);
  } else {
    // The single moving point is the drop time, so the clips' far ends do not snap. The cap is
    // applied after the snap, which therefore cannot push past it. DragClipsOverTrack repeats
    // these steps so that the preview agrees with the drop.
    LSizedArray<int> targets, moving(1);
    Sequence().GetSnapPoints(targets, QMHandleList());
    moving[0] = time;
    int chosen = -1;
    t = std::min(AddTimes(time, PerformSnapping(targets, moving, chosen)), limit);
    Views().SetSnapLine(chosen);
  }
  AddSelectedClipsToSequence(4, row, t, items);
}

void QMEditCommands::EvDragClipsOverTrack(QMTrackWindow* window, QMTrackWindowDragFilesData* data) {
  bDragFromOutside = true;
  if (!data) return;
  // Handle 0 is enough for an empty sequence, where the track is not looked up.
  DragClipsOverTrack(window ? window->GetTrackHandle() : 0, data->x, data->flag != 0);
}

void QMEditCommands::EvDragClipsOverTrackEnd() {
  bDragFromOutside = bDragScrollLeft = bDragScrollRight = false;
  host_.EndTemporarySeeks();
  Views().RemoveGhosts();
  Views().SetSnapLine(-1);
  Views().SetRippleInsertLine(-1);
  host_.PendingViewUpdates() |= 0x01;
  Views().Redraw();
}

void QMEditCommands::DragClipsOverTrack(uint32_t trackHandle, int x, bool files) {
  bDragFromOutside = true;
  QMSequence& sequence = Sequence();
  QMProject& project = Project();
  int row = 0;
  if (!sequence.IsEmpty()) {
    const QMTrack* track = sequence.GetTrack(trackHandle);
    if (!track) return;
    row = sequence.GetTrackIndex(track->handle, track->type);
  } else if (sequence.GetTrackAtIndex(0, kQMTrackVideo, false) == 0) {
    return;
  }
  EvDragClipsScrollViewRegion(x);
  // Caps the row at the number of tracks of that type, one past the last, then steps down over
  // locked ones. Row 5 over two audio tracks gives 2; row 1 with rows 1 and 2 locked gives 3.
  auto freeRow = [&](int type) {
    int r = std::min(row, sequence.GetTrackCount(type));
    while (sequence.IsTrackLocked(sequence.GetTrackAtIndex(unsigned(r), type, false))) ++r;
    return r;
  };
  const int videoRow = freeRow(kQMTrackVideo), audioRow = freeRow(kQMTrackAudio);
  Views().RemoveGhosts();
  int p = Views().GetTimelineLength() == 1 ? 0 : Views().GetPositionFromPixel(x);

  std::vector<const QMClip*> clips;
  if (!files) {
    QMHandleList items;
    host_.GetBinsSelection(items);
    std::vector<uint32_t> bins;
    for (const QMHandle& item : items) {
      if (project.GetFolder(item.handle)) {
        bins.push_back(item.handle);
        QMHandleList inBin;
        project.GetFolderClips(item.handle, inBin);
        for (const QMHandle& each : inBin) {
          if (const QMClip* clip = project.GetProjectClip(each.handle)) clips.push_back(clip);
        }
      } else if (const QMClip* clip = project.GetProjectClip(item.handle)) {
        // The clip already came in with its selected bin and would otherwise be laid out twice.
        if (std::find(bins.begin(), bins.end(), clip->GetFolder()) != bins.end()) continue;
        clips.push_back(clip);
      }
    }
    if (clips.empty()) return;
  }
  const int limit = CanRippleEdit() ? sequence.GetMaxDuration(true) : INT32_MAX;
  if (host_.IsKeyPressed(kShift)) {
    p = std::min(p, limit);
  } else {
    LSizedArray<int> targets, moving(1);
    sequence.GetSnapPoints(targets, QMHandleList());
    moving[0] = p;
    int chosen = -1;
    p = std::min(AddTimes(p, PerformSnapping(targets, moving, chosen)), limit);
    Views().SetSnapLine(chosen);
  }
  struct Placed {
    int64_t start, length;
    int row;
    bool audio;
  };
  std::vector<Placed> ghosts;
  // Draws a ghost and records it for the overlap test below. The record keeps 64-bit times, while
  // the drawn length is cut to fit an int.
  auto add = [&](uint32_t clip, int64_t start, int64_t length, bool audio) {
    QMGhostClip ghost(kQMGhostMoving);
    ghost.clip = clip;
    ghost.start = AddTimes(start, 0);
    ghost.duration = int(std::min<int64_t>(length, INT32_MAX));
    Views().AddGhost(ghost, audio, audio ? audioRow : videoRow);
    ghosts.push_back({start, length, audio ? audioRow : videoRow, audio});
  };
  if (files) {
    // Files have no project clip to ask for a length, so a mark of length 1 stands on both the
    // video and the audio row.
    add(0, p, 1, false);
    add(0, p, 1, true);
  } else {
    // Each kind fills its row end to end, and a linked pair starts level at the later cursor. From
    // 1000, a lone video of 3000 moves videoCursor to 4000; a pair of 2000 and 2500 then starts at
    // 4000 and moves both cursors to 6500.
    int64_t videoCursor = p, audioCursor = p;
    for (const QMClip* clip : clips) {
      // A clip the sequence cannot take (itself, a file gone missing) gets no outline.
      if (!CanClipBeAddedToSequence(sequence.handle, clip)) continue;
      const QMClip* linked = clip->GetLinkedClip() ? project.GetProjectClip(clip->GetLinkedClip()) : nullptr;
      if (clip->GetType() == kQMClipSound) {
        if (linked) continue;  // it comes with its video
        add(clip->handle, audioCursor, clip->GetDuration(true), true);
        audioCursor += clip->GetDuration(true);
      } else if (linked) {
        const int64_t at = std::max(audioCursor, videoCursor);
        add(clip->handle, at, clip->GetDuration(true), false);
        add(linked->handle, at, linked->GetDuration(true), true);
        videoCursor = audioCursor = at + std::max(clip->GetDuration(true), linked->GetDuration(true));
      } else {
        add(clip->handle, videoCursor, clip->GetDuration(true), false);
        videoCursor += clip->GetDuration(true);
      }
    }
  }
  bDragOverlaps = false;
  int64_t first = INT64_MAX, last = INT64_MIN;
  for (const Placed& ghost : ghosts) {
    first = std::min(first, ghost.start);
    last = std::max(last, ghost.start + ghost.length);
    // Looks at all tracks, not just the ghosts' rows, so a clip elsewhere at the same time also
    // counts as an overlap.
    for (const QMTrack& track : sequence.tracks) {
      if (!track.IsRegionEmpty(AddTimes(ghost.start, 0), AddTimes(ghost.start, ghost.length), 0)) bDragOverlaps = true;
    }
  }
  // The empty check matters: first would still be INT64_MAX and would not survive the cast to int.
  if (!ghosts.empty() && !files) EnsureRegionIsVisible(int(first), AddTimes(last, 0));
  Views().SetRippleInsertLine(bDragOverlaps && CanRippleEdit() && !ghosts.empty() ? int(first) : -1);
  host_.PendingViewUpdates() |= 0x01;
  Views().Redraw();
}
