/*
 * Limits the drag of a clip edge and carries out the finished resize. The limits are one pair of
 * deltas for the whole set of clips, while ResizeTrackClips narrows the delta again clip by clip,
 * so it does not depend on the caller having asked for them. After the edges have moved and the
 * tracks are sorted, a ripple takes one of two ways: growth looks for the largest collision and
 * pushes clips on all tracks by it, and shrinking compares the gaps from before and after and
 * closes the new ones.
 */
#include "project/sequence_resize.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "project/sequence_gaps.h"

namespace {

// Offsets and lengths are added in 64 bits and held at the int limits here, so an extreme value
// stops at the end of the range instead of overflowing.
int Clamp64(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

bool IsStillTrackClip(const QMProject& project, const QMTrackClip* clip) {
  if (!clip) return false;
  // The shown clip decides. If the project does not find it, the track clip counts as not still
  // and the limits of its source apply.
  const QMClip* shown = project.GetProjectClip(clip->shownClip);
  return shown && shown->IsClipStill();
}

void SequenceResizeClipGetRealPositions(const QMProject& project, const QMSequence& sequence,
                                        const QMHandleList& clips, bool startEdge, int offset, int& deltaStart,
                                        int& deltaEnd) {
  int64_t shortest = INT64_MAX, firstIn = INT64_MAX, room = INT64_MAX;
  for (const QMHandle& handle : clips) {
    const QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    if (!clip) continue;
    // A 400 ms clip allows 401, one more than its length; ResizeTrackClips later cuts the delta
    // back so that a millisecond is left.
    shortest = std::min<int64_t>(shortest, int64_t(clip->GetDuration(true)) + 1);
    if (IsStillTrackClip(project, clip)) continue;
    firstIn = std::min<int64_t>(firstIn, clip->GetIn(true));
    room = std::min<int64_t>(room, int64_t(clip->GetMaxDuration(true)) - clip->GetOut(true));
  }
  deltaStart = deltaEnd = 0;
  if (shortest == INT64_MAX) return;  // none of them is there
  // With stills alone no in point was seen, and INT_MAX stands for no limit. The floor of 0 makes
  // an out point beyond the full length count as no room, not as a negative amount.
  firstIn = std::max<int64_t>(firstIn == INT64_MAX ? INT_MAX : firstIn, 0);
  room = std::max<int64_t>(room == INT64_MAX ? INT_MAX : room, 0);
  if (startEdge) {
    deltaStart = Clamp64(std::clamp<int64_t>(offset, -firstIn, shortest));
  } else {
    deltaEnd = Clamp64(std::clamp<int64_t>(offset, -shortest, room));
  }
}

bool GetResizeCollision(const QMSequence& sequence, const QMHandleList& resized, bool startEdge,
                        QMCollisionDescriptor& collision) {
  bool found = false;
  // The descriptor is written only for an accepted overlap, so the caller's value is untouched
  // when the function returns false.
  auto offer = [&](int64_t position, int64_t overlap) {
    if (overlap <= 0) return;
    if (found && overlap <= collision.overlap) return;
    collision.position = Clamp64(position);
    collision.overlap = Clamp64(overlap);
    found = true;
  };
  for (const QMHandle& handle : resized) {
    const QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    const QMTrack* track = clip ? sequence.GetTrack(sequence.GetTrackForClip(clip->handle)) : nullptr;
    if (!track) continue;
    const int64_t start = clip->offset, end = clip->GetOffsetEnd(true);
    bool hit = false;
    int64_t best = startEdge ? INT64_MIN : INT64_MAX;
    for (const QMTrackClip& other : track->clips) {
      if (resized.DoesExist(other.handle)) continue;
      if (startEdge) {
        const int64_t otherEnd = other.GetOffsetEnd(true);
        // For a start edge the neighbour reaching furthest right counts, for an end edge the one
        // starting first, since that gives the larger overlap. An end grown to 1300 over a
        // neighbour at 1000 overlaps by 300.
        if (otherEnd > start && otherEnd <= end && otherEnd > best) best = otherEnd, hit = true;
      } else {
        const int64_t otherStart = other.offset;
        if (otherStart >= start && otherStart < end && otherStart < best) best = otherStart, hit = true;
      }
    }
    if (hit) {
      offer(best, startEdge ? best - start : end - best);
    } else if (start < 0) {
      offer(0, -start);
    }
  }
  return found;
}

void PushAfterCollision(QMSequence& sequence, const QMHandleList& resized, bool startEdge,
                        const QMCollisionDescriptor& collision) {
  for (QMTrack& track : sequence.tracks) {
    bool moved = false;
    for (QMTrackClip& clip : track.clips) {
      const bool isResized = resized.DoesExist(clip.handle);
      bool push = false;
      if (isResized) {
        push = startEdge;
      } else {
        // A clip from 1000 to 1600 has its first half end at 1300: a collision at 1200 pushes it,
        // one at 1300 leaves it in place.
        const int64_t firstHalfEnd = int64_t(clip.offset) + clip.GetDuration(true) / 2;
        push = clip.offset >= collision.position ||
               (collision.position >= clip.offset && collision.position < firstHalfEnd);
      }
      if (!push) continue;
      clip.offset = Clamp64(int64_t(clip.offset) + collision.overlap);
      moved = true;
    }
    // Sorting waits until the walk over the track's clips has finished, as it may reorder the list
    // being walked.
    if (moved) track.SortClips();
  }
}

void ResizeTrackClips(QMProject& project, QMSequence& sequence, const QMHandleList& clips, bool startEdge,
                      int deltaStart, int deltaEnd, bool ripple) {
  project.ResolveAllTrackClipConflicts(&sequence);
  const bool growing = startEdge ? deltaStart < 0 : deltaEnd > 0;
  LList<QMSequenceGapDescriptor> gapsBefore;
  // Taken after the conflicts are resolved and before any edge moves, so only gaps made by this
  // resize show up as new.
  if (ripple) sequence.GetGaps(gapsBefore);

  QMHandleList resized;
  for (const QMHandle& handle : clips) {
    QMTrackClip* clip = sequence.GetTrackClip(handle.handle);
    if (!clip) continue;
    resized.AddBottom(new QMHandle(clip->handle));
    const bool still = IsStillTrackClip(project, clip);
    if (startEdge) {
      // Without ripple nothing would push the clip back from before the start.
      if (!ripple) deltaStart = std::max(deltaStart, -clip->offset);
      if (still) {
        // A still changes its length and not its in point: 3000 ms with a delta of 500 becomes
        // 2500, and the offset goes 500 later.
        deltaStart = std::min(deltaStart, clip->GetMaxDuration(true) - 1);
        clip->SetDuration(clip->GetMaxDuration(true) - deltaStart);
        clip->SetOut(clip->GetMaxDuration(true));
      } else {
        // With in 200 and out 800, a delta of 700 is cut to 599, leaving one millisecond; a delta
        // of -500 stops at -200, where the in point reaches 0.
        deltaStart = std::min(deltaStart, clip->GetOut(true) - clip->GetIn(true) - 1);
        deltaStart = std::max(deltaStart, -clip->GetIn(true));
        clip->SetIn(clip->GetIn(true) + deltaStart);
      }
      clip->offset = Clamp64(int64_t(clip->offset) + deltaStart);
    } else if (still) {
      deltaEnd = std::max(deltaEnd, 1 - clip->GetMaxDuration(true));
      clip->SetDuration(clip->GetMaxDuration(true) + deltaEnd);
      clip->SetOut(clip->GetOut(true) + deltaEnd);
    } else {
      deltaEnd = std::max(deltaEnd, clip->GetIn(true) + 1 - clip->GetOut(true));
      // The end cannot pass the source: with a full length of 10000 and out at 9900, a delta of
      // 500 becomes 100.
      deltaEnd = std::min(deltaEnd, clip->GetMaxDuration(true) - clip->GetOut(true));
      clip->SetOut(clip->GetOut(true) + deltaEnd);
    }
    clip->SetChanged(true);
  }
  for (QMTrack& track : sequence.tracks) track.SortClips();

  if (ripple && growing) {
    QMCollisionDescriptor collision;
    if (GetResizeCollision(sequence, resized, startEdge, collision)) {
      PushAfterCollision(sequence, resized, startEdge, collision);
    }
  } else if (ripple) {
    LList<QMSequenceGapDescriptor> gapsAfter, created;
    sequence.GetGaps(gapsAfter);
    GetNewGaps(gapsBefore, gapsAfter, created);
    CloseGaps(sequence, created);
  }
  project.ResolveTrackClipConflicts(resized, &sequence);
  project.ResolveAllTrackClipConflicts(&sequence);
  sequence.FixBrokenTransitions(nullptr);
  // The duration comes last because the steps before it can still move clips.
  sequence.UpdateDuration(true);
}
