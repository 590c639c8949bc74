#include "project/sequence_clip_index.h"

#include "project/sequence.h"

namespace {

QMTrackClip* NextOf(QMTrackClip* clip) { return static_cast<QMTrackClip*>(clip->next); }

}  // namespace

QMSequenceClipIndex::QMSequenceClipIndex(QMSequence& sequence) {
  for (QMTrack& track : sequence.tracks) {
    Read(track);
    if (!usable_) return;
  }
}

void QMSequenceClipIndex::Read(QMTrack& track) {
  bool ordered = true;
  QMTrackClip* previous = nullptr;
  for (QMTrackClip& clip : track.clips) {
    auto [at, added] = clips_.try_emplace(clip.handle, Entry{&clip, &track, previous});
    if (!added) {
      if (at->second.clip != &clip) {
        usable_ = false;
        return;
      }
      at->second.previous = previous;
    }
    if (previous && clip.offset < previous->offset) ordered = false;
    previous = &clip;
  }
  orders_[&track] = Order{ordered, nullptr};
}

QMTrackClip* QMSequenceClipIndex::Find(uint32_t handle) const {
  auto found = clips_.find(handle);
  return found != clips_.end() ? found->second.clip : nullptr;
}

QMTrack* QMSequenceClipIndex::TrackOf(uint32_t handle) const {
  auto found = clips_.find(handle);
  return found != clips_.end() ? found->second.track : nullptr;
}

QMTrackClip*& QMSequenceClipIndex::PreviousOf(QMTrackClip* clip) { return clips_.at(clip->handle).previous; }

void QMSequenceClipIndex::Moved(QMTrackClip& clip) {
  auto found = clips_.find(clip.handle);
  if (found == clips_.end() || found->second.clip != &clip) return;
  Order& order = orders_[found->second.track];
  if (!order.ordered || order.displaced == &clip) return;
  // A second clip moved: the order of the rest is no longer known (its neighbour may be the
  // clip out of place).
  if (order.displaced) {
    order.ordered = false;
    return;
  }
  const QMTrackClip* previous = found->second.previous;
  const QMTrackClip* next = NextOf(&clip);
  if ((previous && clip.offset < previous->offset) || (next && next->offset < clip.offset)) order.displaced = &clip;
}

// The rest of the track is in order, so a stable sort puts the clip after every clip before
// it that does not start later, and after every clip behind it that starts earlier.
void QMSequenceClipIndex::Reposition(QMTrack& track, QMTrackClip& clip) {
  QMTrackClip* previous = PreviousOf(&clip);
  QMTrackClip* next = NextOf(&clip);
  QMTrackClip* after = nullptr;
  if (previous && previous->offset > clip.offset) {
    after = PreviousOf(previous);
    while (after && after->offset > clip.offset) after = PreviousOf(after);
  } else if (next && next->offset < clip.offset) {
    after = next;
    while (NextOf(after) && NextOf(after)->offset < clip.offset) after = NextOf(after);
  } else {
    return;
  }
  // Out of the chain: the head through the list, any other through its neighbour (the list
  // walks on from a last item that is no longer last).
  if (!previous) {
    LListIterator<QMTrackClip> at(&clip);
    track.clips.Detach(at);
  } else {
    previous->next = clip.next;
  }
  if (next) PreviousOf(next) = previous;
  QMTrackClip* following = after ? NextOf(after) : track.clips.GetFirst();
  track.clips.AddAfter(&clip, LListIterator<QMTrackClip>(after));
  PreviousOf(&clip) = after;
  if (following) PreviousOf(following) = &clip;
}

void QMSequenceClipIndex::SortTrack(QMTrack& track) {
  Order& order = orders_[&track];
  if (order.ordered) {
    if (order.displaced) Reposition(track, *order.displaced);
    order.displaced = nullptr;
    return;
  }
  track.SortClips();
  Read(track);
}

void QMSequenceClipIndex::Forget(uint32_t handle) {
  auto found = clips_.find(handle);
  if (found == clips_.end()) return;
  QMTrackClip* clip = found->second.clip;
  if (QMTrackClip* next = NextOf(clip)) {
    auto after = clips_.find(next->handle);
    if (after != clips_.end()) after->second.previous = found->second.previous;
  }
  Order& order = orders_[found->second.track];
  if (order.displaced == clip) order.displaced = nullptr;
  clips_.erase(found);
}
