/*
 * Moves the selected clips in time and across tracks by cutting them into a set and inserting that
 * set again under the same handles. Gaps, source tracks and the main selection are recorded before
 * the cut, which takes the clips out and empties the selection. If the insertion is refused,
 * copies go back to the tracks they came from; if it succeeds, a ripple move closes newly opened
 * gaps, and conflicts, transitions and the selection are then put in order.
 */
#include "project/sequence_move.h"

#include <algorithm>
#include <vector>

#include "llib/effects/transition_catalogue.h"
#include "project/sequence_gaps.h"
#include "project/sequence_insert.h"

namespace {

// INT32_MAX is left for a kind with no selected clip, so callers must test for it before doing
// arithmetic.
void SmallestSelectedRows(const QMSequence& sequence, int& video, int& audio) {
  video = audio = INT32_MAX;
  for (const QMHandle& handle : sequence.selection) {
    const QMTrack* track = sequence.GetTrack(sequence.GetTrackForClip(handle.handle));
    if (!track) continue;
    int& smallest = track->type == kQMTrackAudio ? audio : video;
    smallest = std::min(smallest, sequence.GetTrackIndex(track->handle, track->type));
  }
}

bool SameGap(const QMSequenceGapDescriptor& a, int64_t start, int64_t end) { return a.start == start && a.end == end; }

}  // namespace

// Each kind is limited by itself so that its smallest row stops at 0: with rows -3, video from row
// 1 shifts by -1 and audio from row 0 by 0. There is no upper limit, as the move adds tracks.
void GetMoveRowShifts(const QMSequence& sequence, int rows, int& videoShift, int& audioShift) {
  int video = 0, audio = 0;
  SmallestSelectedRows(sequence, video, audio);
  videoShift = video == INT32_MAX ? rows : std::max(rows, -video);
  audioShift = audio == INT32_MAX ? rows : std::max(rows, -audio);
}

bool MoveSelectedClips(QMProject& project, QMSequence& sequence, int offset, int rows, bool ripple) {
  int videoShift = 0, audioShift = 0;
  GetMoveRowShifts(sequence, rows, videoShift, audioShift);
  int64_t earliest = INT64_MAX, latest = INT64_MIN;
  for (const QMHandle& handle : sequence.selection) {
    const QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    if (!clip) continue;
    earliest = std::min<int64_t>(earliest, clip->offset);
    latest = std::max<int64_t>(latest, clip->GetOffsetEnd(true));
  }
  if (earliest == INT64_MAX) return false;

  int64_t moveBy = offset;
  // With the earliest clip at 1000 and an offset of -1500, e is 500. If a track is locked the move
  // shrinks to -1000; otherwise all clips shift 500 later and the block goes from 1500 to 0.
  if (earliest + moveBy < 0) {
    const int64_t e = -(earliest + moveBy);
    if (sequence.IsAnyTrackLocked()) {
      moveBy += e;
    } else {
      // Nothing may start before 0: everything else makes room instead.
      for (QMTrack& track : sequence.tracks) {
        for (QMTrackClip& clip : track.clips) clip.offset = AddTimes(clip.offset, e);
      }
      earliest += e;
      latest += e;
      sequence.UpdateDuration(true);
    }
  }
  const uint32_t main = sequence.GetMainSelection();
  const int newStart = AddTimes(earliest, moveBy);

  LList<QMSequenceGapDescriptor> before, blockGaps;
  {
    LList<QMSequenceGapDescriptor> all;
    sequence.GetGaps(all);
    for (const QMSequenceGapDescriptor& gap : all) {
      if (gap.end > earliest && gap.start < latest) continue;  // overlaps the block
      before.AddBottom(new QMSequenceGapDescriptor(gap));
    }
    // The block's own gaps: the stretches between the selected clips alone.
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const QMHandle& handle : sequence.selection) {
      if (const QMTrackClip* clip = sequence.GetTrackClip(handle.handle)) {
        spans.emplace_back(clip->offset, clip->GetOffsetEnd(true));
      }
    }
    // Sorted by start so one sweep finds the holes: spans 1000-2000, 1500-3000 and 4000-5000 give
    // gaps 0-1000 and 3000-4000.
    std::sort(spans.begin(), spans.end());
    int64_t covered = 0;
    for (const auto& [start, end] : spans) {
      if (start > covered) blockGaps.AddBottom(new QMSequenceGapDescriptor(int(covered), int(start)));
      covered = std::max(covered, end);
    }
  }

  // Where each clip was, to put it back when the target refuses the set.
  struct Origin {
    uint32_t clip, track;
  };
  std::vector<Origin> origins;
  for (const QMHandle& handle : sequence.selection) {
    origins.push_back({handle.handle, sequence.GetTrackForClip(handle.handle)});
  }

  QMSequenceCopyInsertObject set;
  CopyClipsFromSequence(project, sequence, set, true);
  // A move keeps the clips' own tracks, shifted by the rows.
  auto shifted = [&](uint32_t track, int type, int shift) -> uint32_t {
    int index = sequence.GetTrackIndex(track, type);
    if (index < 0) return 0;
    // From row 1 of two tracks, a shift of 2 gives target 3, and two tracks are added to reach it.
    int target = std::max(0, index + shift);
    while (sequence.GetTrackCount(type) <= target) sequence.AddTrack(type);
    return sequence.GetTrackAtIndex(unsigned(target), type, false);
  };
  set.firstVideoTrack = shifted(set.firstVideoTrack, kQMTrackVideo, videoShift);
  set.firstAudioTrack = shifted(set.firstAudioTrack, kQMTrackAudio, audioShift);
  // A copied set may start from the sequence's current track; without the mark, the tracks chosen
  // above count.
  set.copied = false;

  if (!InsertClipsIntoSequence(project, sequence, set, newStart, ripple ? kQMAddInsert : kQMAddOverwrite, true,
                               nullptr, 0)) {
    for (QMSequenceCopyInsertItem& item : set.items) {
      if (!item.trackClip) continue;
      for (const Origin& origin : origins) {
        if (origin.clip != item.trackClip->handle) continue;
        auto* clip = new QMTrackClip(*item.trackClip);
        clip->transition = 0;
        // The track takes the clip over only on success, so a failed add has to delete it here.
        if (!sequence.AddClipToTrack(clip, origin.track)) {
          delete clip;
          break;
        }
        if (item.transition) {
          LPtr<QMTransitionBase> transition = QMTransitionCopy(*item.transition);
          if (transition) sequence.GetTrack(origin.track)->SetTransition(clip->handle, transition);
        }
        sequence.SelectClip(clip->handle);
        break;
      }
    }
    if (sequence.GetTrackClip(main)) sequence.SelectClip(main);
    sequence.FixBrokenTransitions(nullptr);
    project.SortTransitions();
    sequence.UpdateDuration(true);
    return false;
  }

  if (ripple) {
    LList<QMSequenceGapDescriptor> now, fresh, closing;
    sequence.GetGaps(now);
    GetNewGaps(before, now, fresh);
    const int64_t distance = int64_t(newStart) - earliest;
    const int length = sequence.GetMaxDuration(false);
    for (const QMSequenceGapDescriptor& gap : fresh) {
      bool inside = false;
      for (const QMSequenceGapDescriptor& own : blockGaps) {
        // Gaps inside the block travel with it and stay open: 3000-4000 moved by 2000 is
        // recognised as 5000-6000. The stretch from 0 lies before the block, not in it.
        if (own.start == 0 || own.end >= length) continue;
        inside = inside || SameGap(gap, own.start + distance, own.end + distance);
      }
      if (!inside) closing.AddBottom(new QMSequenceGapDescriptor(gap));
    }
    CloseGaps(sequence, closing);
  }

  project.UpdateSequenceDuration(sequence.handle);
  QMHandleList moved;
  LListAppendCopy<QMHandle>(moved, sequence.selection);
  project.ResolveTrackClipConflicts(moved, &sequence);
  sequence.FixBrokenTransitions(nullptr);
  project.SortTransitions();
  ForgetDeletedTrackClips(sequence);
  // Selecting it afresh makes it the main selection again, since the clip selected last is the
  // main one.
  if (sequence.GetTrackClip(main)) {
    sequence.DeselectClip(main);
    sequence.SelectClip(main);
  }
  sequence.UpdateDuration(true);
  return true;
}
