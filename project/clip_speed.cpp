/*
 * Changes a clip's speed and shifts the track clips affected by the new length. The two ripple
 * functions only choose which clips move; QMOffsetTrackClips then moves them with their groups and
 * sorts the tracks.
 */
#include "project/clip_speed.h"

#include <algorithm>
#include <climits>

#include "project/sequence_resize.h"

// With a full length of 10000, the region 1000..4000 becomes 6000..9000. The old in point is read
// first because SetIn overwrites it.
void QMMirrorClipRegion(QMClip& clip) {
  const int full = clip.GetMaxDuration(true);
  const int in = clip.GetIn(true);
  clip.SetIn(full - clip.GetOut(true));
  clip.SetOut(full - in);
}

bool QMSetClipSpeed(QMClip& clip, double speed, bool pitchFollowsSpeed) {
  LEffectChain& chain = clip.GetEffectChain();
  // Compared before the new speed is stored; a speed of 0 counts as forward.
  const bool turned = (chain.speed < 0) != (speed < 0);
  chain.speed = speed;
  chain.audioPitchChange = pitchFollowsSpeed;
  clip.SetChanged(true);
  if (turned) QMMirrorClipRegion(clip);
  return turned;
}

int QMTrackClipTimelineLength(const QMProject& project, const QMTrackClip& clip) {
  const int length = IsStillTrackClip(project, &clip) ? clip.GetMaxDuration(true) : clip.GetDuration(true);
  return std::max(1, length);
}

int QMClampedTime(int64_t time) { return int(std::clamp<int64_t>(time, INT_MIN, INT_MAX)); }

void QMOffsetTrackClips(QMSequence& sequence, const QMHandleList& clips, int delta) {
  QMHandleList moved;
  for (const QMHandle& h : clips) {
    QMTrackClip* clip = sequence.GetTrackClip(h.handle);
    // A clip already moved along with its group must not move a second time.
    if (!clip || moved.DoesExist(h.handle)) continue;
    clip->offset = QMClampedTime(int64_t(clip->offset) + delta);
    clip->SetChanged(true);
    moved.AddBottom(new QMHandle(h.handle));
    sequence.OffsetGroupedClips(*clip, delta, clips, moved);
  }
  // Sorted once at the end, when all offsets are final.
  for (QMTrack& track : sequence.tracks) track.SortClips();
}

void QMRippleTrackAfter(QMSequence& sequence, uint32_t track, const QMTrackClip& changed, int delta) {
  const QMTrack* t = sequence.GetTrack(track);
  if (!t || delta == 0) return;
  // Handles are collected first, so the track is not reordered while it is being walked.
  QMHandleList later;
  for (const QMTrackClip& clip : t->clips)
    if (clip.handle != changed.handle && clip.GetOffsetEnd(false) > changed.offset)
      later.AddBottom(new QMHandle(clip.handle));
  QMOffsetTrackClips(sequence, later, delta);
}

void QMRippleTimelineAfter(const QMProject& project, QMSequence& sequence, const QMTrackClip& changed, int oldEnd,
                           int delta) {
  if (delta == 0) return;
  QMHandleList later;
  for (const QMTrack& track : sequence.tracks)
    for (const QMTrackClip& clip : track.clips) {
      if (clip.handle == changed.handle) continue;
      const QMClip* shown = project.GetClip(clip.shownClip);
      if (shown && shown->GetType() == kQMClipSound && clip.GetLinkedClip() != 0) continue;
      // A clip at 1000 lasting 4000 has its middle at 3000: it moves for an oldEnd of 2999 and
      // stays for 3000.
      if (int64_t(clip.offset) + clip.GetDuration(true) / 2 > oldEnd) later.AddBottom(new QMHandle(clip.handle));
    }
  QMOffsetTrackClips(sequence, later, delta);
}

// 270 + 180 gives 90, and -90 - 300 gives -30. The sum is taken in 64 bits so that it cannot
// overflow.
int QMSumRotation(int rotation, int angle) { return int((int64_t(rotation) + angle) % 360); }
