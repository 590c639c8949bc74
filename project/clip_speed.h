// The model side of a clip's speed and length changes: the region mirrored when the play
// direction turns, the timeline length a change is measured by, the ripple of a changed
// length on the storyboard's first video track and on the timeline, and the sum of
// rotations.
#pragma once

#include <cstdint>

#include "project/project.h"
#include "project/sequence.h"

// In and out swapped around the full length, as timeline values at the present speed.
void QMMirrorClipRegion(QMClip& clip);
// The clip's speed and pitch flag; the region mirrored when the sign of the speed changed.
// True when it changed.
bool QMSetClipSpeed(QMClip& clip, double speed, bool pitchFollowsSpeed);
// Full length for a still, duration for anything else, as timeline values; never under
// 1 ms, so that nothing later divides by 0.
int QMTrackClipTimelineLength(const QMProject& project, const QMTrackClip& clip);
// A timeline sum held to the int range.
int QMClampedTime(int64_t time);
// Each listed clip moves by delta once, its group or linked partner with it; the tracks'
// orders follow.
void QMOffsetTrackClips(QMSequence& sequence, const QMHandleList& clips, int delta);
// Every other clip of the track whose stored end lies after the changed clip's offset
// moves by delta, with its group members on other tracks.
void QMRippleTrackAfter(QMSequence& sequence, uint32_t track, const QMTrackClip& changed, int delta);
// Every clip on every track whose middle lies after oldEnd moves by delta with its group
// members; the changed clip and sound track clips linked to a partner stay.
void QMRippleTimelineAfter(const QMProject& project, QMSequence& sequence, const QMTrackClip& changed, int oldEnd,
                           int delta);
// (rotation + angle) mod 360, keeping the sign of the sum.
int QMSumRotation(int rotation, int angle);
