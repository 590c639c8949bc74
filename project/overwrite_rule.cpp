// The overwrite rule: a track clip placed over others on its track wins. A clip it covers
// is deleted, one it overlaps at the head or tail is cut back, and one it lies inside is
// split in two around it; the linked partner of a split clip (the sound of the same file)
// is split to match, keeping its material under the winner as a piece of its own.
#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "project/project.h"
#include "project/sequence.h"

namespace {

// Blank, image and text clips have no time axis: their length is cut, not their region.
bool IsStill(const QMProject& project, const QMTrackClip& clip) {
  const QMClip* shown = project.GetProjectClip(clip.shownClip);
  return shown && shown->IsClipStill();
}

// A still's length and out point together; the others' region.
void CutStillTo(QMTrackClip& clip, int length) {
  clip.SetDuration(length);
  clip.SetOut(clip.GetMaxDuration(true));
}

// Timeline values are stored at the clip's speed and rounded, so a cut can land a
// millisecond past the point it was made for and leave two clips overlapping. One stored
// step at a time brings the end back (a still's length with it).
void EndBy(QMTrackClip& clip, int64_t end, bool still) {
  for (int step = 0; step < 4 && clip.GetOffsetEnd(true) > end && clip.GetDuration(false) > 1; ++step) {
    clip.SetSourceOut(clip.GetOut(false) - 1);
    if (still) clip.SetSourceDuration(clip.GetOut(false));
  }
}

struct Winner {
  int start, end, duration;
};

// Splits K around the winner; the new pieces are left on their tracks at any place, the
// caller puts the tracks back into order.
void SplitAround(QMProject& project, QMSequence& sequence, QMTrack& track, QMTrackClip& k, const Winner& t,
                 std::vector<QMTrack*>& touched) {
  const QMClip* shown = project.GetProjectClip(k.shownClip);
  if (!shown) return;
  bool still = shown->IsClipStill();
  int kStart = k.offset;
  int kEnd = k.GetOffsetEnd(true);

  auto* n = new QMTrackClip(*shown, t.end);
  n->CopyFrom(k);
  if (still) {
    CutStillTo(k, t.start + k.GetIn(true) - kStart);
  } else {
    k.SetOut(t.start + k.GetIn(true) - kStart);
  }
  EndBy(k, t.start, still);
  n->offset = t.end;
  if (still) {
    CutStillTo(*n, n->GetMaxDuration(true) - t.duration - k.GetDuration(true));
  } else {
    n->SetIn(k.GetOut(true) + t.duration);
  }
  EndBy(*n, kEnd, still);
  track.AddClipOrdered(n);

  QMTrackClip* l = k.GetLinkedClip() ? sequence.GetTrackClip(k.GetLinkedClip()) : nullptr;
  const QMClip* shownByL = l ? project.GetProjectClip(l->shownClip) : nullptr;
  QMTrack* partnerTrack = l ? sequence.GetTrack(sequence.GetTrackForClip(l->handle)) : nullptr;
  // The partner is split to match only while it plays in step with K (the same source
  // moment at the same place, at the same speed): the pieces are placed where K's are,
  // which would drag a partner out of step onto its neighbours.
  bool inStep = l && l->GetEffectChain().speed == k.GetEffectChain().speed &&
                int64_t(l->offset) - l->GetIn(true) == int64_t(kStart) - k.GetIn(true);
  if (!l || l == &k || !shownByL || !partnerTrack || !inStep || l->offset >= t.start ||
      l->GetOffsetEnd(true) <= t.end) {
    // A partner belongs to one clip: the first piece keeps it, the second has none (a copy
    // of the link would outlive the partner when that is deleted through the first piece).
    n->SetLinkedClip(0);
    sequence.UpdateDuration(true);
    return;
  }
  int shift = k.GetIn(true) - l->GetIn(true);
  int lOut = l->GetOut(true);
  auto* n2 = new QMTrackClip(*shownByL, n->offset);
  n2->CopyFrom(*l);
  n2->offset = n->offset;
  n2->SetIn(n->GetIn(true));
  l->offset = k.offset;
  l->SetOut(k.GetOut(true));
  auto* x = new QMTrackClip(*n2);
  x->handle = QMHandle::New();
  x->offset = l->GetOffsetEnd(true);
  x->SetIn(l->GetOut(true));
  x->SetOut(x->GetIn(true) + t.duration);
  x->SetLinkedClip(0);
  l->offset -= shift;
  x->offset -= shift;
  EndBy(*n2, int64_t(n2->offset) + lOut - n2->GetIn(true), false);
  EndBy(*x, int64_t(x->offset) + t.duration, false);
  // The piece on the sound side draws its handle first.
  bool soundFirst = shown->GetType() == kQMClipSound;
  uint32_t first = QMHandle::New();
  uint32_t second = QMHandle::New();
  n->handle = soundFirst ? first : second;
  n2->handle = soundFirst ? second : first;
  n->SetLinkedClip(n2->handle);
  n2->SetLinkedClip(n->handle);
  partnerTrack->AddClipOrdered(n2);
  partnerTrack->AddClipOrdered(x);
  touched.push_back(partnerTrack);
  sequence.UpdateDuration(true);
}

// One clip K of the winner's track against the winner; false when they lie apart and
// nothing changed.
bool Resolve(QMProject& project, QMSequence& sequence, QMTrack& track, QMTrackClip& k, const Winner& t,
             std::vector<QMTrack*>& touched) {
  int kStart = k.offset;
  int kEnd = k.GetOffsetEnd(true);
  if (kStart >= t.start && kEnd <= t.end) {
    if (QMTrackClip* partner = k.GetLinkedClip() ? sequence.GetTrackClip(k.GetLinkedClip()) : nullptr) {
      partner->SetLinkedClip(0);
    }
    sequence.DeselectClip(k.handle);
    // Its transition goes with it: no transition may name a clip that is gone.
    track.DeleteTransition(k);
    track.DeleteClip(k.handle);
    return true;
  } else if (kStart >= t.start && kStart < t.start + t.duration) {
    int cut = t.start + t.duration - kStart;
    k.offset = t.start + t.duration;
    bool still = IsStill(project, k);
    if (still) {
      CutStillTo(k, k.GetMaxDuration(true) - cut);
    } else {
      k.SetIn(k.GetIn(true) + cut);
    }
    EndBy(k, kEnd, still);
    return true;
  } else if (kStart < t.start && t.start < kEnd && kEnd <= t.end) {
    bool still = IsStill(project, k);
    if (still) {
      CutStillTo(k, k.GetMaxDuration(true) + (t.start - kEnd));
    } else {
      k.SetOut(k.GetOut(true) - (kEnd - t.start));
    }
    EndBy(k, t.start, still);
    return true;
  } else if (kStart < t.start && kEnd > t.end) {
    SplitAround(project, sequence, track, k, t, touched);
    return true;
  }
  return false;
}

// Only a clip that touches the winner can lose to it.
bool MayTouch(int start, int end, const Winner& t) { return start > end || (start <= t.end && end >= t.start); }

// The winner against every clip of its track that touches it, found by a walk of the track.
void ResolveByWalk(QMProject& project, QMSequence& sequence, QMTrack& track, uint32_t handle) {
  QMTrackClip* winner = track.GetClip(handle);
  if (!winner) return;
  Winner t{winner->offset, winner->GetOffsetEnd(true), winner->GetDuration(true)};
  std::vector<uint32_t> others;
  for (const QMTrackClip& clip : track.clips) {
    if (&clip != winner && MayTouch(clip.offset, clip.GetOffsetEnd(true), t)) others.push_back(clip.handle);
  }
  std::vector<QMTrack*> touched{&track};
  for (uint32_t each : others) {
    if (QMTrackClip* k = track.GetClip(each)) Resolve(project, sequence, track, *k, t, touched);
  }
  for (QMTrack* each : touched) each->SortClips();
}

// Handles with what they name, sorted by handle: made at once for a whole track or
// sequence, they cost no node per clip as a hash map does, which for a sequence of 40,000
// clips was most of a pass.
template <class T>
using HandleTable = std::vector<std::pair<uint32_t, T*>>;

template <class T>
T* FindIn(const HandleTable<T>& table, uint32_t handle) {
  auto at = std::lower_bound(table.begin(), table.end(), handle,
                             [](const std::pair<uint32_t, T*>& entry, uint32_t key) { return entry.first < key; });
  return at != table.end() && at->first == handle ? at->second : nullptr;
}

struct ByHandle {
  template <class Entry>
  bool operator()(const Entry& a, const Entry& b) const {
    return a.first < b.first;
  }
};

// A track's clips in list order with what finds a winner's neighbours without a walk: their
// starts, the largest end over each stretch of them (a tree of maxima), each handle's clip.
// Usable when the clips are in offset order, none ends before it starts and no handle is
// there twice; it holds until the rule changes the track.
class TrackIndex {
public:
  explicit TrackIndex(QMTrack& track) {
    int previous = INT32_MIN;
    for (QMTrackClip& clip : track.clips) {
      const int start = clip.offset, end = clip.GetOffsetEnd(true);
      if (start < previous || start > end) {
        usable = false;
        return;
      }
      previous = start;
      clips_.push_back(&clip);
      starts_.push_back(start);
      byHandle_.emplace_back(clip.handle, &clip);
    }
    std::sort(byHandle_.begin(), byHandle_.end(), ByHandle());
    for (size_t i = 1; i < byHandle_.size(); ++i) {
      if (byHandle_[i - 1].first == byHandle_[i].first) {
        usable = false;
        return;
      }
    }
    leaves_ = 1;
    while (leaves_ < clips_.size()) leaves_ *= 2;
    maxEnd_.assign(2 * leaves_, INT32_MIN);
    for (size_t i = 0; i < clips_.size(); ++i) maxEnd_[leaves_ + i] = clips_[i]->GetOffsetEnd(true);
    for (size_t node = leaves_ - 1; node >= 1; --node) maxEnd_[node] = std::max(maxEnd_[2 * node], maxEnd_[2 * node + 1]);
  }

  QMTrackClip* Find(uint32_t handle) const { return FindIn(byHandle_, handle); }

  // The clips but the winner that start by its end and end at or after its start, in list order.
  void Touching(const QMTrackClip* winner, const Winner& t, std::vector<QMTrackClip*>& out) const {
    const size_t limit = size_t(std::upper_bound(starts_.begin(), starts_.end(), t.end) - starts_.begin());
    Collect(1, 0, leaves_, limit, winner, t.start, out);
  }

  bool usable = true;

private:
  void Collect(size_t node, size_t low, size_t high, size_t limit, const QMTrackClip* winner, int from,
               std::vector<QMTrackClip*>& out) const {
    if (low >= limit || maxEnd_[node] < from) return;
    if (high - low == 1) {
      if (clips_[low] != winner) out.push_back(clips_[low]);
      return;
    }
    const size_t middle = (low + high) / 2;
    Collect(2 * node, low, middle, limit, winner, from, out);
    Collect(2 * node + 1, middle, high, limit, winner, from, out);
  }

  std::vector<QMTrackClip*> clips_;
  std::vector<int> starts_;
  std::vector<int> maxEnd_;
  size_t leaves_ = 1;
  HandleTable<QMTrackClip> byHandle_;
};

}  // namespace

// The tracks are put back into offset order after each winner: the winner's, and the tracks
// where a partner was split, whose pieces would otherwise lie out of order. A pass over many
// clips finds each winner's neighbours through an index of its track, made again only after
// the rule changed that track: a walk of the track per winner cost the square of the clips.
void QMProject::ResolveTrackClipConflicts(const QMHandleList& list, QMSequence* sequence) {
  QMSequence& in = sequence ? *sequence : *GetSequence();
  if (list.GetCount() <= 1) {
    for (const QMHandle& node : list) {
      if (QMTrack* holder = in.GetTrack(in.GetTrackForClip(node.handle))) ResolveByWalk(*this, in, *holder, node.handle);
    }
    return;
  }
  // The track of each clip, read once: a clip keeps its track through the rule (a split's
  // pieces are new clips).
  // The first track of a handle there twice, as a map filled in track order keeps.
  HandleTable<QMTrack> trackOf;
  for (QMTrack& each : in.tracks) {
    for (const QMTrackClip& clip : each.clips) trackOf.emplace_back(clip.handle, &each);
  }
  std::stable_sort(trackOf.begin(), trackOf.end(), ByHandle());
  std::unordered_map<QMTrack*, std::unique_ptr<TrackIndex>> indexes;
  std::vector<QMTrackClip*> others;
  for (const QMHandle& node : list) {
    QMTrack* holder = FindIn(trackOf, node.handle);
    if (holder == nullptr) continue;
    QMTrack& track = *holder;
    std::unique_ptr<TrackIndex>& index = indexes[&track];
    if (!index) index = std::make_unique<TrackIndex>(track);
    if (!index->usable) {
      ResolveByWalk(*this, in, track, node.handle);
      index.reset();
      continue;
    }
    QMTrackClip* winner = index->Find(node.handle);
    if (!winner) continue;
    Winner t{winner->offset, winner->GetOffsetEnd(true), winner->GetDuration(true)};
    others.clear();
    index->Touching(winner, t, others);
    std::vector<QMTrack*> touched{&track};
    bool changed = false;
    // No clip but the one visited goes, so the others found stay valid through the walk.
    for (QMTrackClip* k : others) changed = Resolve(*this, in, track, *k, t, touched) || changed;
    // A track in order that nothing changed stays as it is.
    if (!changed) continue;
    for (QMTrack* each : touched) {
      each->SortClips();
      indexes.erase(each);
    }
  }
}

void QMProject::ResolveAllTrackClipConflicts(QMSequence* sequence) {
  QMSequence& in = sequence ? *sequence : *GetSequence();
  QMHandleList all;
  for (const QMTrack& track : in.tracks) {
    for (const QMTrackClip& clip : track.clips) all.AddHandle(clip.handle);
  }
  ResolveTrackClipConflicts(all, &in);
}
