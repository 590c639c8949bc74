// The selection of a sequence's track clips, its groups, and the moves that carry a
// clip's group or linked partner along.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "project/project.h"
#include "project/sequence.h"
#include "project/sequence_clip_index.h"

namespace {

void RemoveAll(QMHandleList& list, uint32_t handle) {
  for (LListIterator<QMHandle> at(list); at.IsValid();) {
    if (at->handle == handle) {
      list.Delete(at);
    } else {
      at.Next();
    }
  }
}

void RemoveFirst(QMHandleList& list, uint32_t handle) {
  for (LListIterator<QMHandle> at(list); at.IsValid(); at.Next()) {
    if (at->handle == handle) {
      list.Delete(at);
      return;
    }
  }
}

}  // namespace

void QMSequence::SelectClip(uint32_t handle) {
  RemoveAll(selection, handle);
  selection.AddHandle(handle);
}

void QMSequence::DeselectClip(uint32_t handle) { RemoveFirst(selection, handle); }

void QMSequence::SelectAll() {
  selection.Clear();
  for (const QMTrack& track : tracks) {
    for (const QMTrackClip& clip : track.clips) selection.AddHandle(clip.handle);
  }
}

void QMSequence::SelectClipAndGroup(const QMProject& project, uint32_t handle) {
  if (IsClipSelected(handle)) return;
  if (const QMGroup* group = GetGroupForTrackClip(handle)) {
    for (const QMHandle& member : group->members) {
      if (member.handle != handle) selection.AddHandle(member.handle);
    }
    selection.AddHandle(handle);
    return;
  }
  const QMTrackClip* clip = GetTrackClip(handle);
  if (!clip) return;
  if (clip->GetLinkedClip() != 0) {
    if (!project.GetClip(clip->GetLinkedClip())) return;
    selection.AddHandle(clip->GetLinkedClip());
  }
  selection.AddHandle(handle);
}

void QMSequence::DeselectClipAndGroup(const QMProject&, uint32_t handle) {
  if (const QMGroup* group = GetGroupForTrackClip(handle)) {
    for (const QMHandle& member : group->members) DeselectClip(member.handle);
    return;
  }
  DeselectClip(handle);
  const QMTrackClip* clip = GetTrackClip(handle);
  if (clip && clip->GetLinkedClip() != 0) DeselectClip(clip->GetLinkedClip());
}

uint32_t QMSequence::GetMainSelection() const {
  const QMHandle* head = selection.GetFirst();
  return head ? head->handle : 0;
}

bool QMSequence::IsSelectedClipLocked() const {
  for (const QMHandle& selected : selection) {
    if (IsTrackLocked(GetTrackForClip(selected.handle))) return true;
  }
  return false;
}

bool QMSequence::IsMainSelectedClipLocked() const { return IsTrackLocked(GetTrackForClip(GetMainSelection())); }

const QMGroup* QMSequence::GetGroupForTrackClip(uint32_t handle) const {
  for (const QMGroup& group : groups) {
    if (group.ContainsClip(handle)) return &group;
  }
  return nullptr;
}

QMGroup* QMSequence::GetGroupForTrackClip(uint32_t handle) {
  return const_cast<QMGroup*>(static_cast<const QMSequence*>(this)->GetGroupForTrackClip(handle));
}

void QMSequence::RemoveGroupsWithTrackClip(uint32_t handle) {
  for (LListIterator<QMGroup> at(groups); at.IsValid();) {
    if (at->ContainsClip(handle)) {
      groups.Delete(at);
    } else {
      at.Next();
    }
  }
}

bool QMSequence::GetGroupRegion(const QMGroup& group, int& start, int& end) const {
  if (group.members.IsEmpty()) return false;
  start = GetDuration(false);
  end = 0;
  for (const QMHandle& member : group.members) {
    if (const QMTrackClip* clip = GetTrackClip(member.handle)) {
      start = std::min(start, int(clip->offset));
      end = std::max(end, clip->GetOffsetEnd(true));
    }
  }
  return true;
}

const QMTrackClip* QMSequence::GetLinkedTrackClip(const QMTrackClip& clip) const {
  return clip.GetLinkedClip() != 0 ? GetTrackClip(clip.GetLinkedClip()) : nullptr;
}

namespace {

// The look-ups of a group move by walks of the sequence, with the caller's lists.
struct WalkedClips {
  QMSequence& sequence;
  const QMHandleList& done;
  QMHandleList& moved;

  QMTrackClip* Find(uint32_t handle) const { return sequence.GetTrackClip(handle); }
  uint32_t TrackOf(uint32_t handle) const { return sequence.GetTrackForClip(handle); }
  bool IsDone(uint32_t handle) const { return done.DoesExist(handle); }
  void Add(uint32_t handle) { moved.AddHandle(handle); }
  void Moved(QMTrackClip&) {}
  void Sort(uint32_t track) { sequence.GetTrack(track)->SortClips(); }
  void Forget(uint32_t) {}
};

// The same through an index and hashed sets, for passes that move many clips.
struct IndexedClips {
  QMSequence& sequence;
  const std::unordered_set<uint32_t>& done;
  std::vector<uint32_t>& moved;
  QMSequenceClipIndex& index;

  QMTrackClip* Find(uint32_t handle) const {
    return index.IsUsable() ? (handle != 0 ? index.Find(handle) : nullptr) : sequence.GetTrackClip(handle);
  }
  uint32_t TrackOf(uint32_t handle) const {
    if (!index.IsUsable()) return sequence.GetTrackForClip(handle);
    const QMTrack* track = index.TrackOf(handle);
    return track ? track->handle : 0;
  }
  bool IsDone(uint32_t handle) const { return done.count(handle) != 0; }
  void Add(uint32_t handle) { moved.push_back(handle); }
  void Moved(QMTrackClip& clip) {
    if (index.IsUsable()) index.Moved(clip);
  }
  void Sort(uint32_t track) {
    QMTrack* held = sequence.GetTrack(track);
    if (index.IsUsable()) {
      index.SortTrack(*held);
    } else {
      held->SortClips();
    }
  }
  void Forget(uint32_t handle) {
    if (index.IsUsable()) index.Forget(handle);
  }
};

// The tracks of the clips moved here go back into offset order: a member moved past its
// neighbours would otherwise leave its track unsorted for every later look-up.
// True when the clip's group moved, after which the sequence's length is worked out again.
template <class Clips>
bool OffsetGroup(QMSequence& sequence, const QMTrackClip& clip, int delta, Clips& clips) {
  const QMGroup* group = sequence.GetGroupForTrackClip(clip.handle);
  if (!group) {
    QMTrackClip* partner = clip.GetLinkedClip() != 0 ? clips.Find(clip.GetLinkedClip()) : nullptr;
    if (!partner || clips.IsDone(partner->handle)) return false;
    partner->offset += delta;
    clips.Add(partner->handle);
    clips.Moved(*partner);
    clips.Sort(clips.TrackOf(partner->handle));
    return false;
  }
  uint32_t ownTrack = clips.TrackOf(clip.handle);
  QMHandleList members;
  LListAppendCopy<QMHandle>(members, group->members);  // removing a clip below may not touch the walk
  for (const QMHandle& member : members) {
    uint32_t trackHandle = clips.TrackOf(member.handle);
    if (trackHandle == 0 || trackHandle == ownTrack || clips.IsDone(member.handle)) continue;
    QMTrackClip* other = clips.Find(member.handle);
    clips.Add(member.handle);
    other->offset += delta;
    if (other->offset < 0) {
      other->SetIn(other->GetIn(true) - other->offset);
      other->offset = 0;
      if (other->GetDuration(true) <= 0) {
        clips.Forget(member.handle);
        sequence.RemoveTrackClip(member.handle);
        continue;
      }
    }
    clips.Moved(*other);
    clips.Sort(trackHandle);
  }
  return true;
}

}  // namespace

void QMSequence::OffsetGroupedClips(const QMTrackClip& clip, int delta, const QMHandleList& done,
                                    QMHandleList& moved) {
  WalkedClips clips{*this, done, moved};
  if (OffsetGroup(*this, clip, delta, clips)) UpdateDuration(true);
}

bool QMSequence::OffsetGroupedClips(const QMTrackClip& clip, int delta, const std::unordered_set<uint32_t>& done,
                                    std::vector<uint32_t>& moved, QMSequenceClipIndex& index) {
  IndexedClips clips{*this, done, moved, index};
  return OffsetGroup(*this, clip, delta, clips);
}

void QMSequence::OffsetGroupedClips(const QMTrackClip& clip, int delta) {
  QMHandleList done, moved;
  OffsetGroupedClips(clip, delta, done, moved);
}

// Clips of one group on the closed track carry the group along once, not once each.
void QMSequence::CloseGap(QMTrack& track, int start, int end) {
  int delta = end - start;
  if (delta < 1) return;
  std::unordered_set<uint32_t> done;
  std::vector<uint32_t> later;
  for (QMTrackClip& clip : track.clips) {
    if (clip.offset > start) {
      done.insert(clip.handle);
      later.push_back(clip.handle);
    }
  }
  QMSequenceClipIndex index(*this);
  std::vector<uint32_t> moved;
  bool grouped = false;
  // From the last clip back, as the list of the clips after the start runs.
  for (auto at = later.rbegin(); at != later.rend(); ++at) {
    const uint32_t handle = *at;
    QMTrackClip* clip = index.IsUsable() ? index.Find(handle) : track.GetClip(handle);
    if (!clip) continue;
    clip->offset -= delta;
    if (index.IsUsable()) index.Moved(*clip);
    moved.clear();
    grouped |= OffsetGroupedClips(*clip, -delta, done, moved, index);
    done.insert(moved.begin(), moved.end());
  }
  // The clips only move left here: the length worked out once at the end is the one each
  // group's move would have left.
  if (grouped) UpdateDuration(true);
}
