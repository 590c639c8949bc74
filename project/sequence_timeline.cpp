// A sequence's length, bookmarks and display regions, and what the views ask of its
// timeline: gaps, snapping points and the automatic thumbnail.
#include <algorithm>
#include <climits>
#include <vector>

#include "project/sequence.h"

// Sets the length to the latest clip end on any track and returns it. With followEnd the play
// region is adjusted too; without it the region's start and end are not touched here.
int QMSequence::UpdateDuration(bool followEnd) {
  int64_t latest = 0;
  for (const QMTrack& track : tracks) {
    // Added in 64 bits because an offset near INT_MAX plus a duration would overflow an int. The
    // result is capped at INT_MAX below.
    for (const QMTrackClip& clip : track.clips) latest = std::max(latest, int64_t(clip.offset) + clip.GetDuration(true));
  }
  int length = int(std::min<int64_t>(latest, INT_MAX));
  // Has to run before SetDuration, as it compares the region's end with the old length. If the
  // length grows from 10000 to 12000, an end of 10000 would no longer match afterwards and would
  // stay behind.
  if (followEnd && (GetOut(false) == 0 || GetOut(false) == GetMaxDuration(false))) SetOut(length);
  SetDuration(length);
  if (followEnd) {
    SetOut(std::min(GetOut(true), GetMaxDuration(true)));
    SetIn(std::min(GetIn(true), GetMaxDuration(true)));
  }
  return length;
}

void QMSequence::AddBookmark(const char* name, int position, const LGuiColorRef& colour) {
  // Added at the top, so the list and the snap points taken from it run from the newest bookmark
  // to the oldest.
  bookmarks.AddTop(new LTimeLineBookmark(name, position, colour));
}

void QMSequence::SetViewRegion(int start, int end, bool storyboard) {
  // An empty or reversed region is dropped and the old one kept. The 64-bit difference cannot
  // overflow for any two ints.
  if (int64_t(end) - start <= 0) return;
  (storyboard ? storyboardStart_ : timelineStart_) = start;
  (storyboard ? storyboardEnd_ : timelineEnd_) = end;
}

void QMSequence::GetViewRegion(int& start, int& end, bool storyboard) const {
  start = storyboard ? storyboardStart_ : timelineStart_;
  end = storyboard ? storyboardEnd_ : timelineEnd_;
}

void QMSequence::GetGaps(LList<QMSequenceGapDescriptor>& gaps) const {
  QMHandleList none;
  GetGaps(gaps, none);
}

// A merge of all tracks in offset order; every clip that is excluded is stepped over.
void QMSequence::GetGaps(LList<QMSequenceGapDescriptor>& gaps, const QMHandleList& excluded) const {
  gaps.Clear();
  std::vector<const QMTrackClip*> cursors;
  // One cursor per track. Comparing just the clips under the cursors works because each track's
  // clips are in offset order.
  for (const QMTrack& track : tracks) cursors.push_back(track.clips.GetFirst());
  LListIterator<QMSequenceGapDescriptor> last;
  auto append = [&](int64_t from, int64_t to) {
    auto* gap = new QMSequenceGapDescriptor(int(from), int(to));
    gaps.AddAfter(gap, last);
    last.Set(gap);
  };
  int64_t end = 0;
  bool first = true;
  for (;;) {
    // Points at the cursor itself, not at the clip, so that the chosen track can be advanced at
    // the end of the round.
    const QMTrackClip** earliest = nullptr;
    for (const QMTrackClip*& cursor : cursors) {
      while (cursor && excluded.DoesExist(cursor->handle)) cursor = static_cast<const QMTrackClip*>(cursor->next);
      if (cursor && (!earliest || cursor->offset < (*earliest)->offset)) earliest = &cursor;
    }
    if (!earliest) break;
    const QMTrackClip* clip = *earliest;
    if (first ? clip->offset > 0 : end < clip->offset) append(first ? 0 : end, clip->offset);
    first = false;
    // A long clip may outlast later ones: after 0 to 5000 on one track, a clip from 1000 to 2000
    // on another must not pull the end back.
    end = std::max<int64_t>(end, clip->GetOffsetEnd(true));
    *earliest = static_cast<const QMTrackClip*>(clip->next);
  }
  if (end < GetDuration(false)) append(end, GetDuration(false));
}

void QMSequence::GetSnapPoints(LSizedArray<int>& points, const QMHandleList& excluded) const {
  std::vector<int> found = {0, timelineStart_, timelineEnd_, GetTimelinePosition()};
  for (const QMTrack& track : tracks) {
    for (const QMTrackClip& clip : track.clips) {
      if (excluded.DoesExist(clip.handle)) continue;
      found.push_back(clip.offset);
      found.push_back(clip.GetOffsetEnd(true));
    }
  }
  for (const LTimeLineBookmark& bookmark : bookmarks) found.push_back(bookmark.position);
  points.SetArrayCapacity(found.size());
  points.SetSize(found.size());
  std::copy(found.begin(), found.end(), points.GetData());
}

int QMSequence::GetThumbPosition() const {
  int stored = GetStoredThumbPosition();
  // -1 stands for no stored position. One at or past the end of the play region's duration is
  // ignored as well.
  if (stored != -1 && stored < GetDuration(true)) return stored;
  int longest = 0;
  for (const QMTrack& track : tracks) {
    if (track.type != kQMTrackAudio) longest = std::max(longest, track.GetDuration(false));
  }
  // The integer divisions round down to whole seconds. For 90000 the step is 4000 and the result
  // 45000 / 4000 * 4000 = 44000. Below 20000 the step is 0, which the next line catches before
  // dividing by it.
  int step = longest / 20 / 1000 * 1000;
  return step == 0 ? 0 : longest / 2 / step * step;
}
