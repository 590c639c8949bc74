// The transitions of a track: attaching one after a clip, removing them, and the repair
// that fits them (and the clips' fade-ins) to the clips after an edit.
#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "llib/gen/rounding.h"
#include "project/handle_list.h"
#include "project/track.h"

void QMTrack::SetTransition(uint32_t clip, LPtr<QMTransitionBase>& transition) {
  QMTrackClip* first = GetClip(clip);
  if (!first || !transition) return;
  first->transition = transition->handle;
  transition->hclipa = clip;
  transition->hclipb = 0;
  auto* second = static_cast<QMTrackClip*>(first->next);
  if (second && second->offset == first->GetOffsetEnd(true)) transition->hclipb = second->handle;
  transitions.AddTop(transition.Detach());
}

void QMTrack::DeleteTransitionAt(LListIterator<QMTransitionBase>& at) {
  QMTrackClip* first = GetClip(at->hclipa);
  if (first && first->transition == at->handle) first->transition = 0;
  transitions.Delete(at);
}

void QMTrack::DeleteTransition(const QMTransitionBase& transition) {
  uint32_t handle = transition.handle;
  for (LListIterator<QMTransitionBase> at(transitions); at.IsValid(); at.Next()) {
    if (at->handle == handle) {
      DeleteTransitionAt(at);
      return;
    }
  }
}

void QMTrack::DeleteTransition(QMTrackClip& clip) {
  for (LListIterator<QMTransitionBase> at(transitions); at.IsValid(); at.Next()) {
    if (at->hclipa == clip.handle) {
      transitions.Delete(at);
      break;
    }
  }
  clip.transition = 0;
}

const QMTransitionBase* QMTrack::GetTransition(uint32_t handle) const { return QMFindByHandle(transitions, handle); }

QMTransitionBase* QMTrack::GetTransition(uint32_t handle) { return QMFindByHandle(transitions, handle); }

const QMTransitionBase* QMTrack::GetTransitionForClipB(uint32_t clip) const {
  for (const QMTransitionBase& transition : transitions) {
    if (transition.hclipb == clip) return &transition;
  }
  return nullptr;
}

QMTransitionBase* QMTrack::GetTransitionForClipB(uint32_t clip) {
  return const_cast<QMTransitionBase*>(static_cast<const QMTrack*>(this)->GetTransitionForClipB(clip));
}

namespace {

// The repair looks clips and transitions up by handle for every transition: indexes keep
// it linear in the track's length. The first of equal handles is the one found, as a walk
// of the list finds it.
using ClipIndex = std::unordered_map<uint32_t, QMTrackClip*>;

QMTrackClip* Find(const ClipIndex& clips, uint32_t handle) {
  auto at = clips.find(handle);
  return at == clips.end() || handle == 0 ? nullptr : at->second;
}

// Two transitions that share a middle clip are shortened to fit it, or dropped; false when
// one was dropped and the walk must start again, true when it ended.
bool FitAroundMiddleClips(QMTrack& track, const ClipIndex& clips, bool* changed) {
  std::unordered_map<uint32_t, QMTransitionBase*> byFirstClip;
  for (QMTransitionBase& transition : track.transitions) byFirstClip.emplace(transition.hclipa, &transition);
  for (QMTransitionBase& t : track.transitions) {
    if (t.hclipb == 0) continue;
    auto found = byFirstClip.find(t.hclipb);
    if (found == byFirstClip.end()) continue;
    QMTransitionBase& u = *found->second;
    if (&u == &t) continue;
    const QMTrackClip* middle = Find(clips, t.hclipb);
    if (!middle) return true;
    int64_t length = middle->GetDuration(true);
    int64_t need = int64_t(t.durationb) + u.durationa;
    if (length >= need) continue;
    if (changed) *changed = true;
    double x = double(need - length) * 0.5;
    int shortT = LTruncateToInt(t.durationb - x);
    int shortU = LTruncateToInt(u.durationa - x);
    if (shortT <= 0 || shortU <= 0) {
      QMTransitionBase* dropU = shortU <= 0 ? &u : nullptr;
      if (shortT <= 0) track.DeleteTransition(t);
      if (dropU) track.DeleteTransition(*dropU);
      return false;
    }
    t.durationa = t.durationb = shortT;
    u.durationa = shortU;
    if (u.durationb > 0) u.durationb = shortU;
  }
  return true;
}

}  // namespace

void QMTrack::FixBrokenTransitions(bool* changed) {
  ClipIndex byHandle;
  for (QMTrackClip& clip : clips) byHandle.emplace(clip.handle, &clip);

  // A transition into a clip takes the place of its fade-in; a clip that merely touches
  // the one before keeps it.
  const QMTrackClip* previous = nullptr;
  for (QMTrackClip& clip : clips) {
    clip.fadeInDuration = std::min(clip.fadeInDuration, clip.GetDuration(true));
    if (previous && previous->transition && previous->GetOffsetEnd(true) == clip.offset) clip.fadeInDuration = 0;
    previous = &clip;
  }

  for (LListIterator<QMTransitionBase> at(transitions); at.IsValid();) {
    QMTransitionBase& transition = *at;
    QMTrackClip* a = Find(byHandle, transition.hclipa);
    if (!a || a->transition != transition.handle) {
      transitions.Delete(at);
      continue;
    }
    int64_t room = int64_t(a->GetDuration(true)) - a->fadeInDuration;
    int64_t endA = int64_t(a->offset) + a->GetDuration(true);
    QMTrackClip* b = Find(byHandle, transition.hclipb);
    if (!b || b->offset != endA) {
      b = static_cast<QMTrackClip*>(a->next);
      if (b && b->offset != endA) b = nullptr;
    }
    int64_t total = int64_t(transition.durationa) + transition.durationb;
    // Nothing here is ever negative: a clip of no length leaves no room at all.
    if (!b) {
      transition.durationa = int(std::clamp<int64_t>(std::min(total, room), 0, INT32_MAX));
      transition.durationb = 0;
      transition.hclipb = 0;
    } else {
      int64_t d = std::min({room, total / 2, int64_t(b->GetDuration(true))});
      transition.durationa = transition.durationb = int(std::clamp<int64_t>(d, 0, INT32_MAX));
      transition.hclipb = b->handle;
      b->fadeInDuration = 0;
    }
    at.Next();
  }

  while (!FitAroundMiddleClips(*this, byHandle, changed)) {
  }
}
