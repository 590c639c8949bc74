// The selection of a sequence's track clips, its groups, and the moves that carry a
// clip's group or linked partner along.
#include <algorithm>

#include "project/project.h"
#include "project/sequence.h"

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

// The tracks of the clips moved here go back into offset order: a member moved past its
// neighbours would otherwise leave its track unsorted for every later look-up.
void QMSequence::OffsetGroupedClips(const QMTrackClip& clip, int delta, const QMHandleList& done,
                                    QMHandleList& moved) {
  const QMGroup* group = GetGroupForTrackClip(clip.handle);
  if (!group) {
    QMTrackClip* partner = const_cast<QMTrackClip*>(GetLinkedTrackClip(clip));
    if (!partner || done.DoesExist(partner->handle)) return;
    partner->offset += delta;
    moved.AddHandle(partner->handle);
    GetTrack(GetTrackForClip(partner->handle))->SortClips();
    return;
  }
  uint32_t ownTrack = GetTrackForClip(clip.handle);
  QMHandleList members;
  LListAppendCopy<QMHandle>(members, group->members);  // removing a clip below may not touch the walk
  for (const QMHandle& member : members) {
    uint32_t trackHandle = GetTrackForClip(member.handle);
    if (trackHandle == 0 || trackHandle == ownTrack || done.DoesExist(member.handle)) continue;
    QMTrackClip* other = GetTrackClip(member.handle);
    moved.AddHandle(member.handle);
    other->offset += delta;
    if (other->offset < 0) {
      other->SetIn(other->GetIn(true) - other->offset);
      other->offset = 0;
      if (other->GetDuration(true) <= 0) {
        RemoveTrackClip(member.handle);
        continue;
      }
    }
    GetTrack(trackHandle)->SortClips();
  }
  UpdateDuration(true);
}

void QMSequence::OffsetGroupedClips(const QMTrackClip& clip, int delta) {
  QMHandleList done, moved;
  OffsetGroupedClips(clip, delta, done, moved);
}

// Clips of one group on the closed track carry the group along once, not once each.
void QMSequence::CloseGap(QMTrack& track, int start, int end) {
  int delta = end - start;
  if (delta < 1) return;
  QMHandleList done;
  for (QMTrackClip& clip : track.clips) {
    if (clip.offset > start) done.AddHandle(clip.handle);
  }
  QMHandleList later;
  LListAppendCopy<QMHandle>(later, done);
  for (const QMHandle& handle : later) {
    QMTrackClip* clip = track.GetClip(handle.handle);
    if (!clip) continue;
    clip->offset -= delta;
    QMHandleList moved;
    OffsetGroupedClips(*clip, -delta, done, moved);
    LListAppendCopy<QMHandle>(done, moved);
  }
}
