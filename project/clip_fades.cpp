/*
 * Edits the fade points of a clip's sound and finds the clip that a fade or volume command applies
 * to. Each fade reads the curve's level at its inner end, removes the points it covers, then adds
 * two points for the ramp, so the curve meets the remaining points without a jump there. Times are
 * source times, and -1.0 is the level of silence. The edits mark the clip as changed; the lookups
 * change nothing.
 */
#include "project/clip_fades.h"

#include <algorithm>

#include "llib/effects/transition.h"
#include "project/sequence.h"

bool QMClipTakesFadePoints(const QMClip* clip) {
  return clip != nullptr && (clip->GetType() == kQMClipSound || clip->GetType() == kQMClipTrackClip);
}

namespace {

void AddPoint(LList<LSoundClipFadePoint>& list, int64_t time, double level) {
  list.AddOrdered(new LSoundClipFadePoint(LSoundTime(time), level, LSoundClipFadePoint::kFadeTypeDefault));
}

}  // namespace

void QMClipFadeIn(QMClip& clip, int length) {
  const int start = clip.GetIn(false);
  // Added in 64 bits so that a large length cannot overflow before it is limited. With in at 2000,
  // length 9000 and a source of 10000, the ramp ends at 10000.
  const int end = int(std::min<int64_t>(int64_t(start) + length, clip.GetMaxDuration(false)));
  // Taken first: the points that shape the curve there are about to go.
  const double level = clip.GetFadeAmplitudeAtPosition(end);
  LList<LSoundClipFadePoint>& list = clip.GetFadeList();
  while (!list.IsEmpty() && list.GetFirst()->position.GetTime() <= end) {
    LListIterator<LSoundClipFadePoint> head(list.GetFirst());
    list.Delete(head);
  }
  list.Sort();
  AddPoint(list, start, -1.0);
  AddPoint(list, end, level);
  list.Sort();
  clip.SetChanged(true);
}

void QMClipFadeOut(QMClip& clip, int length) {
  const int end = clip.GetOut(false);
  const int start = int(std::max<int64_t>(int64_t(end) - length, 0));
  // Read before the deletions, as in the fade in. Points of 0.5 at 5000 and 0.0 at 7000 give 0.25
  // at 6000.
  const double level = clip.GetFadeAmplitudeAtPosition(start);
  LList<LSoundClipFadePoint>& list = clip.GetFadeList();
  // The loop relies on Delete moving the iterator on to the following point, so only the other
  // branch steps.
  for (LListIterator<LSoundClipFadePoint> at(list); at.IsValid();) {
    if (at->position.GetTime() >= start)
      list.Delete(at);
    else
      at.Next();
  }
  AddPoint(list, start, level);
  AddPoint(list, end, -1.0);
  list.Sort();
  clip.SetChanged(true);
}

bool QMClipDeleteFadePoint(QMClip& clip, int64_t time) {
  LList<LSoundClipFadePoint>& list = clip.GetFadeList();
  for (LListIterator<LSoundClipFadePoint> at(list); at.IsValid(); at.Next()) {
    if (at->position.GetTime() != time) continue;
    list.Delete(at);
    clip.SetChanged(true);
    return true;
  }
  return false;
}

uint32_t QMResolveFadeSoundClip(const QMProject& project, uint32_t handle) {
  const QMClip* clip = project.GetClip(handle);
  if (clip == nullptr) return 0;
  const QMClip* shown = clip;
  if (clip->GetType() == kQMClipTrackClip) {
    shown = project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
    if (shown == nullptr) return 0;
  }
  // The answer is the handle of the placed clip, not of the project clip it shows; that one only
  // decides the type.
  return shown->GetType() == kQMClipSound ? clip->handle : clip->GetLinkedClip();
}

QMClip* QMResolveVolumeClip(QMProject& project, QMClip* clip) {
  if (clip == nullptr) return nullptr;
  if (clip->GetType() == kQMClipTrackClip) {
    const QMClip* shown = project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
    if (shown == nullptr) return nullptr;
    if (shown->GetType() == kQMClipSound) return clip;
    return clip->GetLinkedClip() != 0 ? project.GetClip(clip->GetLinkedClip()) : nullptr;
  }
  // Unlike the fade lookup, this does not follow the link of a project clip of pictures.
  return clip->GetType() == kQMClipSound ? clip : nullptr;
}

int QMGetTrackClipFadeInMaximum(const QMSequence& sequence, const QMTrackClip& clip) {
  int maximum = clip.GetDuration(true);
  if (clip.transition != 0) {
    // A transition handle that finds nothing takes nothing off. A clip of 3000 with durationa 1200
    // leaves 1800.
    if (const QMTransitionBase* transition = sequence.GetTransition(clip.transition))
      maximum -= transition->durationa;
  }
  return maximum;
}
