// The lengths a transition may take on a track: the room after its clip A (the clip's
// timeline length less its fade-in, doubled when clip B touches it and is long enough),
// and the halves fitted to both clips.
#pragma once

#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

// The next clip on the track when it starts exactly where the clip ends; null otherwise.
const QMTrackClip* QMTransitionClipB(const QMTrack& track, const QMTrackClip& clip);

// 2 x min(A - fade-in, B) with a touching clip B, else A - fade-in (the fade-in left out of
// both when withFadeIn is false). Timeline lengths, ms.
int QMTransitionRoom(const QMTrack& track, const QMTrackClip& clip, bool withFadeIn = true);

// The room of the track clip of the sequence; 0 when it has no track there.
int GetMaxTransitionDuration(const QMSequence& sequence, uint32_t trackClip);

// Each half of a two-sided transition of the total between the clips: the total held to
// twice the shorter clip, halved; 0 for a total of 0 or less.
int QMTransitionHalf(int total, const QMTrackClip& a, const QMTrackClip& b);
