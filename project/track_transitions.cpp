// The transitions of a track: attaching one after a clip, removing them, and the repair
// that fits them (and the clips' fade-ins) to the clips after an edit.
#include <algorithm>
#include <cstdint>

#include "llib/gen/rounding.h"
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

const QMTransitionBase* QMTrack::GetTransition(uint32_t handle) const {
  if (handle == 0) return nullptr;
  for (const QMTransitionBase& transition : transitions) {
    if (transition.handle == handle) return &transition;
  }
  return nullptr;
}

QMTransitionBase* QMTrack::GetTransition(uint32_t handle) {
  return const_cast<QMTransitionBase*>(static_cast<const QMTrack*>(this)->GetTransition(handle));
}

QMTransitionBase* QMTrack::GetTransitionForClipB(uint32_t clip) {
  for (QMTransitionBase& transition : transitions) {
    if (transition.hclipb == clip) return &transition;
  }
  return nullptr;
}

void QMTrack::FixBrokenTransitions(bool* changed) {
  const QMTrackClip* previous = nullptr;
  for (QMTrackClip& clip : clips) {
    clip.fadeInDuration = std::min(clip.fadeInDuration, clip.GetDuration(true));
    if (previous && clip.fadeInDuration > 0 && previous->GetOffsetEnd(true) == clip.offset) clip.fadeInDuration = 0;
    previous = &clip;
  }

  for (LListIterator<QMTransitionBase> at(transitions); at.IsValid();) {
    QMTransitionBase& transition = *at;
    QMTrackClip* a = GetClip(transition.hclipa);
    if (!a || a->transition != transition.handle) {
      transitions.Delete(at);
      continue;
    }
    int64_t room = int64_t(a->GetDuration(true)) - a->fadeInDuration;
    int64_t endA = int64_t(a->offset) + a->GetDuration(true);
    QMTrackClip* b = GetClip(transition.hclipb);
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

  while (!FitTransitionsAroundMiddleClips(changed)) {
  }
}

bool QMTrack::FitTransitionsAroundMiddleClips(bool* changed) {
  for (LListIterator<QMTransitionBase> t(transitions); t.IsValid(); t.Next()) {
    if (t->hclipb == 0) continue;
    LListIterator<QMTransitionBase> u(transitions);
    while (u.IsValid() && u->hclipa != t->hclipb) u.Next();
    if (!u.IsValid()) continue;
    const QMTrackClip* middle = GetClip(t->hclipb);
    if (!middle) return true;
    int64_t length = middle->GetDuration(true);
    int64_t need = int64_t(t->durationb) + u->durationa;
    if (length >= need) continue;
    if (changed) *changed = true;
    double x = double(need - length) * 0.5;
    int shortT = LTruncateToInt(t->durationb - x);
    int shortU = LTruncateToInt(u->durationa - x);
    if (shortT <= 0 || shortU <= 0) {
      // Deleting may move either iterator's item; remove by handle and walk again.
      uint32_t dropT = shortT <= 0 ? t->handle : 0;
      uint32_t dropU = shortU <= 0 ? u->handle : 0;
      for (uint32_t drop : {dropT, dropU}) {
        for (LListIterator<QMTransitionBase> at(transitions); drop && at.IsValid(); at.Next()) {
          if (at->handle == drop) {
            DeleteTransitionAt(at);
            break;
          }
        }
      }
      return false;
    }
    t->durationa = t->durationb = shortT;
    u->durationa = shortU;
    if (u->durationb > 0) u->durationb = shortU;
  }
  return true;
}
