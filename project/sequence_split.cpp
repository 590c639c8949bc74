/*
 * Cuts timeline clips in two by keeping the original object as the left piece and giving the rest
 * to a copy with a new handle. A cut on one track also carries over links, the following
 * transition, key frames and group membership. The pass over several tracks runs that cut on each,
 * then divides spanning groups and retakes the selection; the shifting pass runs it first and then
 * moves the later clips, sharing one set of done handles. Joining grows the first piece and
 * deletes the second. Bin clips share the key splitting but are cloned into the project.
 */
#include "project/sequence_split.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "project/sequence_clip_index.h"

void SplitEffectKeys(LEffectChain& left, LEffectChain& right, double x) {
  if (!(x > 0 && x < 1)) return;
  LEffectItem* r = right.effects.GetFirst();
  for (LEffectItem& l : left.effects) {
    if (!r) break;
    if (l.IsAnimated()) {
      // The split comes before the scaling because x is a fraction of the uncut length.
      l.SplitAnimationAtPosition(x, true);
      l.MultiplyAnimationPositions(1 / x);
      r->SplitAnimationAtPosition(x, false);
      r->OffsetAnimationPositions(-x);
      r->MultiplyAnimationPositions(1 / (1 - x));
    }
    r = static_cast<LEffectItem*>(r->next);
  }
}

namespace {

// The right piece of a clip cut c ms (timeline) after its start; the clip keeps the left.
QMTrackClip* CutPiece(QMTrackClip& clip, int c, bool still) {
  // The copy belongs to the caller until a track takes it. Its link and transition are cleared so
  // that two clips never claim the same ones; the caller hands them over. A clip at offset 3000
  // with region 0-2000, cut at c 500, keeps 0-500, and the piece gets offset 3500 and region
  // 500-2000.
  auto* right = new QMTrackClip(clip);
  right->handle = QMHandle::New();
  right->transition = 0;
  right->SetLinkedClip(0);
  right->fadeInDuration = 0;
  right->offset = clip.offset + c;
  if (still) {
    // A still has no source position to continue from, so its piece just gets the remaining
    // length. This has to be read before the clip's own out is shortened.
    right->SetOut(clip.GetOut(true) - c);
    right->SetDuration(right->GetOut(true));
    clip.SetOut(c);
    clip.SetDuration(clip.GetOut(true));
  } else {
    right->SetIn(clip.GetIn(true) + c);
    clip.SetOut(clip.GetIn(true) + c);
  }
  return right;
}

bool IsStill(const QMProject& project, const QMTrackClip& clip) {
  const QMClip* shown = project.GetProjectClip(clip.shownClip);
  return shown && shown->IsClipStill();
}

}  // namespace

uint32_t SplitTrack(QMProject& project, QMSequence& sequence, uint32_t trackHandle, uint32_t& partnerTrack, int time,
                    bool splitLinked) {
  partnerTrack = 0;
  QMTrack* track = sequence.GetTrack(trackHandle);
  if (!track || track->locked) return 0;
  QMTrackClip* clip = track->GetClipFromPosition(time);
  if (!clip) return 0;
  // From here c is the distance from the clip's start. For a clip at 3000 lasting 2000, times 3001
  // to 4998 cut and the rest return 0. The duration is read now because the cut shortens the clip,
  // and x below needs the old value.
  const int c = time - clip->offset;
  const int duration = clip->GetDuration(true);
  if (!(c > 0 && c < duration - 1)) return 0;

  QMTrackClip* partner = nullptr;
  bool splitPartner = false;
  if (clip->GetLinkedClip() != 0) {
    partner = sequence.GetTrackClip(clip->GetLinkedClip());
    if (!partner) return 0;
    if (splitLinked) {
      const int cp = time - partner->offset;
      splitPartner = cp > 0 && cp < partner->GetDuration(true) - 1;
    } else {
      // Without splitLinked both ends of the link are dropped, so neither piece keeps a partner.
      clip->SetLinkedClip(0);
      partner->SetLinkedClip(0);
    }
  }
  const QMClip* shown = project.GetProjectClip(clip->shownClip);
  if (!shown) return 0;

  QMTrackClip* right = CutPiece(*clip, c, shown->IsClipStill());
  QMTrackClip* partnerRight = nullptr;
  uint32_t partnerTrackHandle = 0;
  if (splitPartner) {
    partnerTrackHandle = sequence.GetTrackForClip(partner->handle);
    partnerRight = CutPiece(*partner, time - partner->offset, IsStill(project, *partner));
  }

  // Key frames live on the picture side: a sound clip's are split on its partner.
  const double x = double(c) / duration;
  if (shown->GetType() == kQMClipSound) {
    if (partnerRight) SplitEffectKeys(partner->GetEffectChain(), partnerRight->GetEffectChain(), x);
  } else {
    SplitEffectKeys(clip->GetEffectChain(), right->GetEffectChain(), x);
  }
  clip->SetChanged(true);
  right->SetChanged(true);

  track->AddClipOrdered(right);
  if (partnerRight) {
    if (!sequence.GetTrack(partnerTrackHandle)) {
      delete partnerRight;
      return 0;
    }
    sequence.GetTrack(partnerTrackHandle)->AddClipOrdered(partnerRight);
    partnerTrack = partnerTrackHandle;
    right->LinkClip(partnerRight);
    partnerRight->LinkClip(right);
  } else if (partner && splitLinked && partner->offset >= clip->GetOffsetEnd(true)) {
    partner->LinkClip(right);
    right->LinkClip(partner);
    clip->SetLinkedClip(0);
  }

  // The transition that followed the cut clip now follows its right piece.
  if (clip->transition != 0 && track->type != kQMTrackAudio) {
    if (QMTransitionBase* transition = track->GetTransition(clip->transition)) {
      transition->hclipa = right->handle;
      right->transition = transition->handle;
    }
    clip->transition = 0;
  }
  // The right piece joins its left piece's group. The partner's right piece joins too, provided
  // its own left piece is a member and it is not there yet.
  if (QMGroup* group = sequence.GetGroupForTrackClip(clip->handle)) {
    group->AddClip(right->handle);
    if (partnerRight && !group->ContainsClip(partnerRight->handle) && group->ContainsClip(partner->handle)) {
      group->AddClip(partnerRight->handle);
    }
  }
  return right->handle;
}

void GetAllTracks(const QMSequence& sequence, QMHandleList& tracks) {
  for (const QMTrack& track : sequence.tracks) tracks.AddBottom(new QMHandle(track.handle));
}

// Handles are saved rather than pointers, and the selection is cleared before the cuts. With no
// main selection it stays empty afterwards.
void SplitTracks(QMProject& project, QMSequence& sequence, const QMHandleList& tracks, bool splitLinked, int time) {
  if (time < 1) return;
  std::vector<uint32_t> selected;
  for (const QMHandle& handle : sequence.selection) selected.push_back(handle.handle);
  const uint32_t main = sequence.GetMainSelection();
  sequence.selection.Clear();

  QMHandleList done;
  std::vector<QMGroup*> groups;
  for (const QMHandle& track : tracks) {
    if (done.DoesExist(track.handle)) continue;
    uint32_t partnerTrack = 0;
    uint32_t right = SplitTrack(project, sequence, track.handle, partnerTrack, time, splitLinked);
    // The partner's track was cut through the link, so the loop passes over it if it is listed
    // later.
    if (partnerTrack != 0) done.AddHandle(partnerTrack);
    if (right == 0) continue;
    if (QMGroup* group = sequence.GetGroupForTrackClip(right)) {
      bool known = false;
      for (QMGroup* each : groups) known = known || each == group;
      if (!known) groups.push_back(group);
    }
  }
  for (QMGroup* group : groups) {
    int start = 0, end = 0;
    // The time must lie strictly inside the group's region. At 4000, a group with clips at
    // 3000-4000 and 4000-5000 becomes two, as members starting at 4000 or later go to the new one.
    // A member whose clip is not found stays in the old group.
    if (!sequence.GetGroupRegion(*group, start, end) || !(start < time && time < end)) continue;
    auto* later = new QMGroup;
    QMHandleList keep;
    for (const QMHandle& member : group->members) {
      const QMTrackClip* clip = sequence.GetTrackClip(member.handle);
      if (clip && clip->offset >= time) {
        later->members.AddBottom(new QMHandle(member.handle));
      } else {
        keep.AddBottom(new QMHandle(member.handle));
      }
    }
    // The old group is still untouched here, so a one-sided division can be dropped by deleting
    // the new one.
    if (later->members.IsEmpty() || keep.IsEmpty()) {
      delete later;
      continue;
    }
    group->members.Clear();
    LListAppendCopy<QMHandle>(group->members, keep);
    sequence.groups.AddBottom(later);
  }
  if (main != 0) {
    // Clips are retaken in reverse order and the main one last. Each is deselected first, since
    // selecting an earlier one with its group may already have brought it in.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      if (!sequence.GetTrackClip(*it)) continue;
      sequence.DeselectClipAndGroup(project, *it);
      sequence.SelectClipAndGroup(project, *it);
    }
    if (sequence.GetTrackClip(main)) {
      sequence.DeselectClipAndGroup(project, main);
      sequence.SelectClipAndGroup(project, main);
    }
  }
  sequence.FixBrokenTransitions(nullptr);
}

void SplitTracks(QMProject& project, QMSequence& sequence, const QMHandleList& tracks, bool splitLinked, int time,
                 int shift) {
  if (tracks.IsEmpty()) return;
  SplitTracks(project, sequence, tracks, splitLinked, time);
  std::unordered_set<uint32_t> done;
  // Built after the cuts, so that it covers the new right pieces.
  QMSequenceClipIndex index(sequence);
  std::vector<uint32_t> moved;
  for (const QMHandle& trackHandle : tracks) {
    QMTrack* track = sequence.GetTrack(trackHandle.handle);
    if (!track) continue;
    // The clips are collected before any moves, because moving changes offsets and carrying a
    // group can drop clips. The handle is kept beside the pointer so that done can be checked
    // without touching the clip.
    std::vector<std::pair<uint32_t, QMTrackClip*>> later;
    for (QMTrackClip& clip : track->clips) {
      if (clip.offset >= time && !done.count(clip.handle)) later.emplace_back(clip.handle, &clip);
    }
    for (auto [handle, clip] : later) {
      // What a group carried along (or dropped) is in done before it could go.
      if (done.count(handle)) continue;
      // The sum is taken in 64 bits and capped at INT32_MAX, so a late clip cannot wrap to a
      // negative offset.
      clip->offset = int(std::min<int64_t>(int64_t(clip->offset) + shift, INT32_MAX));
      if (index.IsUsable()) index.Moved(*clip);
      done.insert(handle);
      if (clip->GetLinkedClip() == 0 && !sequence.GetGroupForTrackClip(handle)) continue;
      // The list names group members that have already moved, here or on an earlier track, so they
      // are not shifted twice. A linked pair without a group needs no list: if the partner is
      // done, nothing is left to carry.
      std::unordered_set<uint32_t> doneList;
      if (const QMGroup* group = sequence.GetGroupForTrackClip(handle)) {
        for (const QMHandle& member : group->members) {
          if (done.count(member.handle)) doneList.insert(member.handle);
        }
      } else if (done.count(clip->GetLinkedClip())) {
        continue;
      }
      moved.clear();
      sequence.OffsetGroupedClips(*clip, shift, doneList, moved, index);
      done.insert(moved.begin(), moved.end());
    }
    if (index.IsUsable()) {
      index.SortTrack(*track);
    } else {
      track->SortClips();
    }
  }
  // Carried members may sit on tracks that were not listed, so all tracks are sorted. The length
  // is worked out once, after the last move, as the indexed group moves leave it alone.
  for (QMTrack& track : sequence.tracks) track.SortClips();
  sequence.UpdateDuration(true);
}

namespace {

std::string ChainText(const QMClip& clip) {
  LStringLongTemplate<char> text;
  clip.GetEffectChain().SaveToString(text, false, true);
  return text.GetString();
}

// A clip that goes leaves its groups, the selection and its partner's link.
void DeletePiece(QMSequence& sequence, QMTrack& track, QMTrackClip& clip) {
  // The handle is copied because it is still needed as the clip is taken apart. The partner's link
  // is cleared only if it points back here, so a partner already linked elsewhere keeps its link.
  const uint32_t handle = clip.handle;
  if (QMTrackClip* partner = sequence.GetTrackClip(clip.GetLinkedClip())) {
    if (partner->GetLinkedClip() == handle) partner->SetLinkedClip(0);
  }
  for (QMGroup& group : sequence.groups) {
    for (LListIterator<QMHandle> at(group.members); at.IsValid();) {
      if (at->handle == handle) {
        group.members.Delete(at);
      } else {
        at.Next();
      }
    }
  }
  sequence.DeselectClip(handle);
  track.DeleteTransition(clip);
  track.DeleteClip(handle);
}

// The first grows over the second, which goes; the second's transition follows the first.
void Join(QMSequence& sequence, QMTrack& firstTrack, QMTrackClip& first, QMTrackClip& second, bool still) {
  if (still) {
    // A still's lengths are added: 500 and 1500 give 2000. Other clips take the second's out, so
    // 0-500 and 500-2000 become 0-2000.
    first.SetDuration(first.GetMaxDuration(true) + second.GetMaxDuration(true));
    first.SetOut(first.GetMaxDuration(true));
  } else {
    first.SetOut(second.GetOut(true));
  }
  first.SetChanged(true);
  QMTrack* secondTrack = sequence.GetTrack(sequence.GetTrackForClip(second.handle));
  if (!secondTrack) return;
  if (second.transition != 0) {
    if (QMTransitionBase* transition = secondTrack->GetTransition(second.transition)) {
      // What joined the two pieces has nothing left to join.
      if (first.transition != 0) firstTrack.DeleteTransition(first);
      transition->hclipa = first.handle;
      first.transition = second.transition;
      // Cleared before DeletePiece, which deletes the transition of the clip it removes and would
      // otherwise take the one just handed to the first.
      second.transition = 0;
    }
  }
  DeletePiece(sequence, *secondTrack, second);
}

}  // namespace

bool UnsplitTrackClips(QMSequence& sequence, QMProject& project, uint32_t firstHandle, uint32_t secondHandle) {
  QMTrackClip* first = sequence.GetTrackClip(firstHandle);
  QMTrackClip* second = sequence.GetTrackClip(secondHandle);
  if (!first || !second || first == second) return false;
  QMTrack* track = sequence.GetTrack(sequence.GetTrackForClip(first->handle));
  if (!track) return false;
  // Only two pieces of one clip that meet can be one again.
  const bool still = IsStill(project, *first);
  // Other clips must continue in the source, the first's out being the second's in; their places
  // on the timeline are not compared. Stills skip that test.
  if (first->shownClip != second->shownClip || (!still && first->GetOut(true) != second->GetIn(true))) return false;
  QMTrackClip* firstPartner = sequence.GetTrackClip(first->GetLinkedClip());
  QMTrackClip* secondPartner = sequence.GetTrackClip(second->GetLinkedClip());
  QMTrack* partnerTrack = nullptr;
  if (firstPartner) {
    partnerTrack = sequence.GetTrack(sequence.GetTrackForClip(firstPartner->handle));
    if (!partnerTrack) return false;
  }
  const bool joinPartners = firstPartner && secondPartner && firstPartner != secondPartner &&
                            firstPartner->shownClip == secondPartner->shownClip &&
                            firstPartner->GetOut(true) == secondPartner->GetIn(true) && firstPartner->transition == 0 &&
                            ChainText(*firstPartner) == ChainText(*secondPartner);
  if (!joinPartners) {
    // The links go before the join, so a partner that is not joined does not stay tied to a single
    // piece.
    for (QMTrackClip* each : {first, second, firstPartner, secondPartner}) {
      if (each) each->SetLinkedClip(0);
    }
  }
  Join(sequence, *track, *first, *second, still);
  QMHandleList joined;
  joined.AddBottom(new QMHandle(firstHandle));
  // When the partners join too, the first piece and its partner keep their link, and deleting the
  // second pieces removes theirs.
  if (joinPartners) {
    joined.AddBottom(new QMHandle(firstPartner->handle));
    Join(sequence, *partnerTrack, *firstPartner, *secondPartner, IsStill(project, *firstPartner));
  }
  // A piece moved away from the other may now reach over clips between them.
  project.ResolveTrackClipConflicts(joined, &sequence);
  sequence.FixBrokenTransitions(nullptr);
  sequence.UpdateDuration(true);
  return true;
}

uint32_t SplitProjectClip(QMProject& project, uint32_t clipHandle, int position) {
  QMClip* clip = project.GetProjectClip(clipHandle);
  if (!clip || clip->GetType() == kQMClipSequence || clip->GetType() == kQMClipTrackClip) return 0;
  if (!(clip->GetIn(true) < position && position < clip->GetOut(true))) return 0;
  const int length = clip->GetMaxDuration(true);
  if (length <= 0) return 0;
  QMClip* linked = project.GetProjectClip(clip->GetLinkedClip());
  // A clip linked to itself counts as unlinked; otherwise it would be cut twice.
  if (linked == clip) linked = nullptr;
  std::unique_ptr<QMClip> linkedRight;
  if (linked) {
    // Both clones are made before any cut, so each starts with the full region and all key frames.
    linkedRight.reset(linked->Clone());
    linkedRight->handle = QMHandle::New();
  }
  std::unique_ptr<QMClip> right(clip->Clone());
  right->handle = QMHandle::New();

  // The fraction is of the whole length, not of the in-out region. With length 10000, region
  // 2000-8000 and position 5000, x is 0.5 and the parts are 2000-5000 and 5000-8000.
  const double x = double(position) / length;
  auto cut = [&](QMClip& left, QMClip& piece) {
    left.SetOut(position);
    piece.SetIn(position);
    SplitEffectKeys(left.GetEffectChain(), piece.GetEffectChain(), x);
  };
  cut(*clip, *right);
  char name[260];
  project.GetUniqueClipName(clip->GetName(), name, clip->GetFolder());
  right->SetName(name);
  const uint32_t rightHandle = right->handle;
  if (linkedRight) {
    cut(*linked, *linkedRight);
    right->LinkClip(linkedRight.get());
    linkedRight->LinkClip(right.get());
  } else {
    right->SetLinkedClip(0);
  }
  // The project takes ownership here; until then the unique pointers hold the new clips. The
  // handle was read earlier because release leaves the pointer null.
  project.AddClip(right.release());
  if (linkedRight) project.AddClip(linkedRight.release());
  return rightHandle;
}
