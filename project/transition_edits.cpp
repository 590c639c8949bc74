/*
 * Works out how long a transition after a clip may be: the touching neighbour is found first, the
 * room follows from both lengths, and the lookup by handle ends in that same room.
 */
#include "project/transition_edits.h"

#include <algorithm>

const QMTrackClip* QMTransitionClipB(const QMTrack& track, const QMTrackClip& clip) {
  const QMTrackClip* next = track.GetNextClip(clip.handle);
  return next != nullptr && next->offset == clip.GetOffsetEnd(true) ? next : nullptr;
}

int QMTransitionRoom(const QMTrack& track, const QMTrackClip& clip, bool withFadeIn) {
  // Only A's fade-in is subtracted; B's is not, since FixBrokenTransitions sets it to 0 under a
  // transition.
  const int own = clip.GetDuration(true) - (withFadeIn ? clip.fadeInDuration : 0);
  if (const QMTrackClip* b = QMTransitionClipB(track, clip)) return 2 * std::min(own, b->GetDuration(true));
  return own;
}

int GetMaxTransitionDuration(const QMSequence& sequence, uint32_t trackClip) {
  const QMTrackClip* clip = sequence.GetTrackClip(trackClip);
  const QMTrack* track = clip != nullptr ? sequence.GetTrack(sequence.GetTrackForClip(trackClip)) : nullptr;
  return track != nullptr ? QMTransitionRoom(*track, *clip) : 0;
}

int QMTransitionHalf(int total, const QMTrackClip& a, const QMTrackClip& b) {
  if (total <= 0) return 0;
  // Clips of 3000 and 1500 hold a total of 20001 to 3000, so each half is 1500.
  return std::min(total, 2 * std::min(b.GetDuration(true), a.GetDuration(true))) / 2;
}
