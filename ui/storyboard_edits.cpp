/*
 * Edits the first video track for the storyboard: moves the selected clips to another block,
 * changes the length of a gap and applies clicks to the selection. A move notes the offsets and
 * transitions first, shifts the clips block by block, then carries grouped clips on other tracks
 * along by the same distance, under groups that stand in only for that time. Transitions are put
 * back last, when the order of the clips is final.
 */
#include "ui/storyboard_edits.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "llib/effects/transition.h"
#include "project/group.h"
#include "project/project.h"
#include "project/sequence.h"
#include "project/sequence_clip_index.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "ui/storyboard_blocks.h"

namespace {

QMTrack* FirstVideoTrack(QMSequence& sequence) {
  for (QMTrack& track : sequence.tracks) {
    if (track.type == kQMTrackVideo)
      return &track;
  }
  return nullptr;
}

// The blocks are built anew on each call, because a step can open or close a gap and so change the
// indexes. Gives -1 for a clip that is not on the first video track; gaps have a null clip and
// cannot match.
int BlockIndexOf(const QMSequence& sequence, const QMTrackClip& clip) {
  const QMStoryboardBlocks blocks(sequence);
  const auto& list = blocks.Blocks();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].clip == &clip)
      return int(i);
  }
  return -1;
}

// Replaces the sequence's groups while the clips move, and puts them back on every way out.
class TemporaryGroups {
public:
  // The sequence's own groups are moved out by the initialiser, before the body overwrites them.
  TemporaryGroups(QMSequence& sequence, LList<QMGroup>&& groups) : sequence_(sequence), own_(std::move(sequence.groups)) {
    sequence_.groups = std::move(groups);
  }
  ~TemporaryGroups() { sequence_.groups = std::move(own_); }
  TemporaryGroups(const TemporaryGroups&) = delete;
  TemporaryGroups& operator=(const TemporaryGroups&) = delete;

private:
  QMSequence& sequence_;
  LList<QMGroup> own_;
};

// Each clip of the track that is grouped leads a group of the members on other tracks that
// start under it; a member under none joins its anchor: the last clip of its group on the
// track starting at or before it, else the first one after it.
LList<QMGroup> BuildTemporaryGroups(QMSequence& sequence, const QMTrack& track) {
  LList<QMGroup> groups;
  std::unordered_map<uint32_t, QMGroup*> byLeader;
  std::unordered_set<uint32_t> placed;
  std::vector<uint32_t> waiting;
  const uint32_t own = track.handle;
  for (const QMTrackClip& clip : track.clips) {
    const QMGroup* group = sequence.GetGroupForTrackClip(clip.handle);
    if (group == nullptr)
      continue;
    // The list takes the group, and byLeader keeps a pointer to it for the members placed later.
    auto* temporary = new QMGroup;
    temporary->AddClip(clip.handle);
    groups.AddBottom(temporary);
    byLeader[clip.handle] = temporary;
    const int end = clip.GetOffsetEnd(true);
    for (const QMHandle& member : group->members) {
      const uint32_t memberTrack = sequence.GetTrackForClip(member.handle);
      // Members on this track are left out, as they lead groups of their own. A member already
      // placed stays with its first leader.
      if (memberTrack == 0 || memberTrack == own || placed.count(member.handle) != 0)
        continue;
      const QMTrackClip* other = sequence.GetTrackClip(member.handle);
      // The end is not included: under a clip 1000..3000 a member at 2500 is placed, one at 3000
      // waits.
      if (other->offset >= clip.offset && other->offset < end) {
        temporary->AddClip(member.handle);
        placed.insert(member.handle);
      } else {
        waiting.push_back(member.handle);
      }
    }
  }
  // A handle can be here more than once, or have been placed under a later clip after it was
  // added, so it is checked again.
  for (uint32_t handle : waiting) {
    if (placed.count(handle) != 0)
      continue;
    const QMTrackClip* member = sequence.GetTrackClip(handle);
    const QMGroup* group = sequence.GetGroupForTrackClip(handle);
    if (member == nullptr || group == nullptr)
      continue;
    // With group clips at 0 and 5000, a member at 4500 goes to the one at 0. A member that starts
    // before both goes to the first one met after it.
    const QMTrackClip* anchor = nullptr;
    for (const QMHandle& other : group->members) {
      const QMTrackClip* candidate = track.GetClip(other.handle);
      if (candidate == nullptr)
        continue;
      if (candidate->offset <= member->offset) {
        anchor = candidate;
      } else {
        if (anchor == nullptr)
          anchor = candidate;
        break;
      }
    }
    if (anchor == nullptr)
      continue;
    // The anchor is a grouped clip of this track, so the first loop has made its entry.
    byLeader[anchor->handle]->AddClip(handle);
    placed.insert(handle);
  }
  return groups;
}

void StepLeft(QMTrack& track, QMTrackClip& clip) {
  // A touching neighbour swaps places: clip 3000..4001 after one at 1000..3000 goes to 1000..2001,
  // and the other to 2001..4001. The clip's offset has to be set first, as its new end is where
  // the other one starts.
  QMTrackClip* before = clip.offset > 0 ? track.GetClipFromPosition(clip.offset - 1) : nullptr;
  if (before != nullptr && before != &clip) {
    clip.offset = before->offset;
    before->offset = clip.GetOffsetEnd(true);
  } else {
    // Over a gap the clip only closes up to the clip before, or to 0 when there is none. That
    // counts as one step.
    const QMTrackClip* previous = track.GetPreviousClip(clip);
    clip.offset = previous != nullptr ? previous->GetOffsetEnd(true) : 0;
  }
  // The next step looks for neighbours in the track, so its order has to match the new offsets.
  track.SortClips();
}

void StepRight(QMTrack& track, QMTrackClip& clip) {
  // The mirror of StepLeft: 1000..3000 followed by 3000..4001 becomes 2001..4001 behind
  // 1000..2001.
  QMTrackClip* after = track.GetClipFromPosition(clip.GetOffsetEnd(true) + 1);
  if (after != nullptr && after != &clip) {
    after->offset = clip.offset;
    clip.offset = after->GetOffsetEnd(true);
  } else if (const QMTrackClip* next = track.GetNextClip(clip.handle)) {
    // Before a gap the clip moves up against the next one: 3000..4001 with the next clip at 6000
    // starts at 6000 - 1001 = 4999. With no clip after it, it stays.
    clip.offset = next->offset - (clip.GetOffsetEnd(true) - clip.offset);
  }
  track.SortClips();
}

// The transitions stay at the joins between the blocks while the clips move through them:
// the one after the k-th clip of the track before the move goes after the k-th clip after
// it, joining it to the clip that now follows.
class TransitionsAtJoins {
public:
  explicit TransitionsAtJoins(const QMTrack& track) {
    for (const QMTrackClip& clip : track.clips) {
      const QMTransitionBase* transition = track.GetTransition(clip.transition);
      // One entry for each clip, 0 where none follows it. A transition counts only for the clip
      // that is its hclipa.
      joins_.push_back(transition != nullptr && transition->hclipa == clip.handle ? transition->handle : 0);
    }
  }

  // If A, B, C have a transition after A and A moves to the end, the order is B, C, A and the
  // transition now joins B to C.
  void PutBack(QMTrack& track) const {
    size_t k = 0;
    for (QMTrackClip& clip : track.clips) {
      const uint32_t handle = k < joins_.size() ? joins_[k] : 0;
      ++k;
      clip.transition = handle;
      QMTransitionBase* transition = track.GetTransition(handle);
      if (transition == nullptr) continue;
      transition->hclipa = clip.handle;
      const QMTrackClip* next = track.GetNextClip(clip.handle);
      // A gap after the clip leaves the second side at 0.
      transition->hclipb = next != nullptr && next->offset == clip.GetOffsetEnd(true) ? next->handle : 0;
    }
  }

private:
  std::vector<uint32_t> joins_;
};

}  // namespace

// Moves the selected clips of the first video track in front of the block at dropIndex. Returns
// false with nothing changed when there is no such track or no clip of it is selected; otherwise
// true, with the project set dirty even if the clips were already in place.
bool QMStoryboardMoveClips(QMProject& project, QMSequence& sequence, int dropIndex) {
  QMTrack* track = FirstVideoTrack(sequence);
  if (track == nullptr || sequence.selection.IsEmpty())
    return false;
  std::vector<uint32_t> moving;
  std::unordered_map<uint32_t, int> before;
  for (const QMTrackClip& clip : track->clips) {
    // The offsets of all clips are kept, not just the selected ones, since those stepped over move
    // too.
    before[clip.handle] = clip.offset;
    if (sequence.IsClipSelected(clip.handle))
      moving.push_back(clip.handle);
  }
  if (moving.empty())
    return false;
  // Has to be taken before the first step, while the joins are still in their old order.
  const TransitionsAtJoins joins(*track);
  {
    TemporaryGroups temporary(sequence, BuildTemporaryGroups(sequence, *track));
    int b = dropIndex;
    // The last clip goes first. Each earlier one then aims at the block of the clip just placed,
    // so the selection ends up together and in its old order.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
      QMTrackClip* clip = track->GetClip(*it);
      if (clip == nullptr)
        continue;
      const int k = BlockIndexOf(sequence, *clip);
      if (k < 0)
        continue;
      if (k != b) {
        // The target is the place in front of block b, so going right takes one step less: from
        // block 1 to 4 is two steps, from 3 to 1 is two as well.
        const int steps = std::abs(k - b) - (b > k ? 1 : 0);
        for (int i = 0; i < steps; ++i) {
          if (b > k)
            StepRight(*track, *clip);
          else
            StepLeft(*track, *clip);
        }
      }
      b = BlockIndexOf(sequence, *clip);
    }
    std::vector<std::pair<uint32_t, int>> moved;
    for (const QMTrackClip& clip : track->clips) {
      const auto was = before.find(clip.handle);
      // The distance is taken from where the clip ended up, so several steps of one clip reach its
      // group as one shift.
      if (was != before.end() && was->second != clip.offset)
        moved.emplace_back(clip.handle, clip.offset - was->second);
    }
    // Through one index of the sequence, not a walk of it per clip and per member; the
    // length is worked out once after all the groups moved.
    QMSequenceClipIndex index(sequence);
    const std::unordered_set<uint32_t> none;
    std::vector<uint32_t> carried;
    bool grouped = false;
    for (const auto& [handle, delta] : moved) {
      // If the index cannot be used, the clip is looked up in the track itself.
      const QMTrackClip* clip = index.IsUsable() ? (index.TrackOf(handle) == track ? index.Find(handle) : nullptr)
                                                 : track->GetClip(handle);
      if (clip == nullptr)
        continue;
      carried.clear();
      grouped |= sequence.OffsetGroupedClips(*clip, delta, none, carried, index);
    }
    if (grouped)
      sequence.UpdateDuration(true);
    QMHandleList firsts;
    for (const QMTrack& each : sequence.tracks) {
      const QMTrackClip* first = each.clips.GetFirst();
      // A track with fewer than two clips has nothing that could overlap.
      if (first != nullptr && first->next != nullptr)
        firsts.AddHandle(first->handle);
    }
    project.ResolveTrackClipConflicts(firsts, &sequence);
  }
  // Runs after the block, with the clips in their final places and the own groups back.
  joins.PutBack(*track);
  bool repaired = false;
  // Comes after the transitions were put back, as one may now have no clip on its second side.
  sequence.FixBrokenTransitions(&repaired);
  sequence.UpdateDuration(true);
  project.SetDirty(true);
  return true;
}

// Gives the gap from start to end a new length by shifting what comes after it. Gap 4001..6000 set
// to 500 ms is a shift of 500 - 1999 = -1499, so a clip at 6000 goes to 4501. Returns false
// without a video track or when the length is the same.
bool QMStoryboardResizeGap(QMSequence& sequence, int start, int end, int length) {
  QMTrack* track = FirstVideoTrack(sequence);
  const int delta = length - (end - start);
  if (track == nullptr || delta == 0)
    return false;
  std::vector<uint32_t> later;
  for (const QMTrackClip& clip : track->clips) {
    if (clip.GetOffsetEnd(false) > start)
      later.push_back(clip.handle);
  }
  // Starts with all clips the loop shifts itself and grows by the group members carried along, so
  // that a member grouped with several of them is moved once.
  std::unordered_set<uint32_t> done(later.begin(), later.end());
  QMSequenceClipIndex index(sequence);
  std::vector<uint32_t> moved;
  for (uint32_t handle : later) {
    QMTrackClip* clip = index.IsUsable() ? (index.TrackOf(handle) == track ? index.Find(handle) : nullptr)
                                         : track->GetClip(handle);
    if (clip == nullptr)
      continue;
    clip->offset += delta;
    // The index has to learn the new offset before it is used for the group.
    if (index.IsUsable())
      index.Moved(*clip);
    moved.clear();
    sequence.OffsetGroupedClips(*clip, delta, done, moved, index);
    done.insert(moved.begin(), moved.end());
  }
  track->SortClips();
  sequence.UpdateDuration(true);
  return true;
}

// A shift click selects a range, a command click switches the clip and its group, and a plain
// click selects them. An unknown handle changes nothing.
void QMStoryboardSelectClip(const QMProject& project, QMSequence& sequence, uint32_t handle, bool shift,
                            bool command) {
  const QMTrackClip* clicked = sequence.GetTrackClip(handle);
  if (clicked == nullptr)
    return;
  if (shift) {
    QMTrack* track = FirstVideoTrack(sequence);
    if (track == nullptr)
      return;
    // The range runs from the first selected clip to the last, stretched to the clicked one: with
    // 1000..3000 selected, a click on 6000..7000 gives 1000..7000 and takes in the clips between.
    // With nothing selected it is the clicked clip alone.
    int from = -1, to = -1;
    for (const QMTrackClip& clip : track->clips) {
      if (!sequence.IsClipSelected(clip.handle))
        continue;
      if (from < 0)
        from = clip.offset;
      to = clip.GetOffsetEnd(true);
    }
    from = from < 0 ? clicked->offset : std::min(from, clicked->offset);
    to = std::max(to, clicked->GetOffsetEnd(true));
    for (const QMTrackClip& clip : track->clips) {
      // Only clips lying wholly within the range are taken.
      if (clip.offset >= from && clip.GetOffsetEnd(true) <= to) {
        sequence.DeselectClipAndGroup(project, clip.handle);
        sequence.SelectClipAndGroup(project, clip.handle);
      }
    }
    // Also covers a clicked clip on another track, which the loop above does not reach.
    sequence.SelectClip(handle);
    return;
  }
  const bool selected = sequence.IsClipSelected(handle);
  if (command) {
    if (selected)
      sequence.DeselectClipAndGroup(project, handle);
    else
      sequence.SelectClipAndGroup(project, handle);
    return;
  }
  // A click on an unselected clip replaces the selection. On a selected one only this clip and its
  // group are taken out and added again, so the others stay selected.
  if (!selected)
    sequence.selection.Clear();
  else
    sequence.DeselectClipAndGroup(project, handle);
  sequence.SelectClipAndGroup(project, handle);
}
