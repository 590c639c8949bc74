// The edits of a clip's sound fade points and the clip look-ups of the fade and volume
// commands: which clip a command's handle stands for, fades at the in and out points,
// deleting one point, and how long a timeline clip's video fade-in may be.
#pragma once

#include <cstdint>

#include "project/project.h"
#include "project/track_clip.h"

// Sound clips and track clips carry the fade points the commands edit.
bool QMClipTakesFadePoints(const QMClip* clip);

// A ramp from silence at the in point up to the curve's level at in + length (held to the
// full source length); the points at or before that end go, later ones stay.
void QMClipFadeIn(QMClip& clip, int length);
// A ramp from the curve's level at out - length (at least 0) down to silence at the out
// point; every point from that start on goes.
void QMClipFadeOut(QMClip& clip, int length);
// Removes the first point at exactly that time; true when one was there.
bool QMClipDeleteFadePoint(QMClip& clip, int64_t time);

// The clip whose sound a fade command on the handle edits: the clip itself (a track clip
// of sound too), or for a clip of pictures its linked partner; 0 when none.
uint32_t QMResolveFadeSoundClip(const QMProject& project, uint32_t handle);
// The clip whose volume a volume command on the clip edits: a sound clip, the track clip
// of a sound clip, or for a track clip of pictures its linked partner; null when none.
QMClip* QMResolveVolumeClip(QMProject& project, QMClip* clip);
// The longest video fade-in the track clip takes: its timeline length, less the first
// half of the transition that starts at it.
int QMGetTrackClipFadeInMaximum(const QMSequence& sequence, const QMTrackClip& clip);
