/*
 * Finds positions and bookmarks by scanning the sequence's tracks, selection or bookmarks, and
 * adjusts view regions through the caller's start and end. The functions keep no state and leave
 * the sequence unchanged. Sums that could leave the int range are made in 64 bits and then held to
 * it.
 */
#include "project/sequence_navigation.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int ClampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// The candidate replaces the best so far when none was found yet or it lies nearer.
void TakeNearer(int position, int candidate, int& best) {
  // Best equal to the position means none found yet, which works because callers pass only
  // candidates strictly beyond the position. At equal distance the earlier candidate stays.
  if (best == position || std::llabs(int64_t(candidate) - position) < std::llabs(int64_t(best) - position))
    best = candidate;
}

// The fallback loops rely on the clips being ordered by offset. The caller has ruled out the
// extreme positions at which the step of one would overflow.
const QMTrackClip* NeighbourClip(const QMTrack& track, int position, bool forward) {
  if (const QMTrackClip* at = track.GetClipFromPosition(forward ? position + 1 : position - 1)) return at;
  const QMTrackClip* found = nullptr;
  if (forward) {
    for (const QMTrackClip& clip : track.clips) {
      if (clip.offset > position) return &clip;
      found = &clip;  // none after: the last clip
    }
    return found;
  }
  for (const QMTrackClip& clip : track.clips) {
    if (clip.offset < position) found = &clip;
  }
  return found;
}

}  // namespace

int QMFindClipBorder(const QMSequence& sequence, int position, bool forward) {
  // One step off the position so that a border at the position itself is passed.
  if ((forward && position == INT_MAX) || (!forward && position == INT_MIN)) return position;
  int target = position;
  for (const QMTrack& track : sequence.tracks) {
    if (track.IsEmpty()) continue;
    const QMTrackClip* clip = NeighbourClip(track, position, forward);
    if (clip == nullptr) continue;
    const int start = clip->offset;
    const int end = ClampToInt(int64_t(start) + clip->GetOut(true) - clip->GetIn(true));
    // Forward, the clip may be the track's last one and lie wholly behind the position; then
    // neither branch applies and the track offers nothing.
    if (forward) {
      if (position < start)
        TakeNearer(position, start, target);
      else if (position < end)
        TakeNearer(position, end, target);
    } else if (start <= position) {
      // An end exactly at the position does not count, so the step goes on to the start: from 1000
      // with a clip at 0-1000 the result is 0.
      if (end < position)
        TakeNearer(position, end, target);
      else if (start < position)
        TakeNearer(position, start, target);
    }
  }
  return target;
}

int QMFindClipBoundary(const QMSequence& sequence, int cursor, bool forward, bool firstVideoTrackOnly) {
  int target = forward ? sequence.GetDuration(true) : 0;
  for (const QMTrack& track : sequence.tracks) {
    if (firstVideoTrackOnly && track.type != kQMTrackVideo) continue;
    for (const QMTrackClip& clip : track.clips) {
      const int start = clip.offset, end = clip.GetOffsetEnd(true);
      if (forward) {
        // Each track gives its first border after the cursor.
        if (cursor < start && start < target) {
          target = start;
          break;
        }
        if (cursor < end && end < target) {
          target = end;
          break;
        }
      } else {
        // No break here: later clips may lie nearer the cursor, so each border before it can still
        // raise the target.
        if (start < cursor && start > target) target = start;
        if (end < cursor && end > target) target = end;
      }
    }
    if (firstVideoTrackOnly) break;
  }
  return target;
}

void QMZoomToSelectionRegion(const QMSequence& sequence, int timelineEnd, int& start, int& end) {
  int first = INT_MAX, last = INT_MIN;
  for (const QMHandle& item : sequence.selection) {
    const QMTrackClip* clip = sequence.GetTrackClip(item.handle);
    if (clip == nullptr) continue;
    first = std::min(first, int(clip->offset));
    last = std::max(last, clip->GetOffsetEnd(true));
  }
  // The end comes first because the start depends on it: a clip at 3000-4000 with the timeline
  // ending at 3050 gives end 3050 and start 2950. With nothing selected, last is INT_MIN and first
  // INT_MAX, which gives 101 and 101 - 100 = 1.
  end = last <= 101 ? 101 : std::min(last, timelineEnd);
  start = first <= 0 ? 0 : std::min(first, ClampToInt(int64_t(end) - kQMMinimumViewSpanMs));
}

int QMClampFollowedPosition(const QMSequence& sequence, int position) {
  // A limit below 0 would put clamp's bounds in the wrong order, which is undefined.
  const int64_t limit = std::max<int64_t>(int64_t(sequence.GetMaxDuration(true)) + kQMFollowSlackMs, 0);
  return int(std::clamp<int64_t>(position, 0, limit));
}

bool QMShiftRegionToPosition(int position, int& start, int& end) {
  // Taken before either end is overwritten, and in 64 bits, as the span may exceed INT_MAX.
  const int64_t span = int64_t(end) - start;
  if (position < start) {
    start = position;
    end = ClampToInt(position + span);
    return true;
  }
  if (position > end) {
    start = ClampToInt(position - span);
    end = position;
    return true;
  }
  return false;
}

bool QMHoldMinimumSpan(int oldStart, int oldEnd, int& start, int& end) {
  if (int64_t(end) - start >= kQMMinimumViewSpanMs) return false;
  // Half of what the old region has beyond 100 ms comes off each side: 4000..6000 gives 950 and so
  // 4950..5050. An odd excess leaves 101 ms. An old region under 100 ms gives a negative or zero
  // shrink and is not narrowed.
  const int64_t shrink = (int64_t(oldEnd) - oldStart - kQMMinimumViewSpanMs) / 2;
  start = ClampToInt(oldStart + shrink);
  end = ClampToInt(oldEnd - shrink);
  return true;
}

// Scans the whole list, so the bookmarks need no order; of several at the same position the first
// in the list wins.
const LTimeLineBookmark* QMFindNeighbourBookmark(const QMSequence& sequence, int cursor, bool forward) {
  const LTimeLineBookmark* found = nullptr;
  for (const LTimeLineBookmark& mark : sequence.bookmarks) {
    if (forward ? mark.position > cursor && (found == nullptr || mark.position < found->position)
                : mark.position < cursor && (found == nullptr || mark.position > found->position))
      found = &mark;
  }
  return found;
}

bool QMBookmarksEqual(const LTimeLineBookmark& a, const LTimeLineBookmark& b) {
  return a.position == b.position && a.colour.red == b.colour.red && a.colour.green == b.colour.green &&
         a.colour.blue == b.colour.blue && std::strcmp(a.GetName(), b.GetName()) == 0;
}

LTimeLineBookmark* QMFindEqualBookmark(QMSequence& sequence, const LTimeLineBookmark& bookmark) {
  for (LTimeLineBookmark& mark : sequence.bookmarks) {
    if (QMBookmarksEqual(mark, bookmark)) return &mark;
  }
  return nullptr;
}

// Each draw is reduced to 0..254 before it is multiplied, so a channel is at most 254 * 256 =
// 65,024. The first remainder is taken before 255 is added, so INT_MAX does not overflow.
LGuiColorRef QMProposedBookmarkColour(int first, int second, int third) {
  // Negative draws (a source of the tests' own) stay within the channel too.
  auto channel = [](int value) { return uint16_t((((value % 255) + 255) % 255) * 256); };
  LGuiColorRef colour;
  colour.red = channel(third);
  colour.green = channel(second);
  colour.blue = channel(first);
  return colour;
}
