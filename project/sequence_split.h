// Cutting track clips in two at a time on the timeline: one track, or a list of tracks,
// with links, groups, transitions and the key frames of effects kept consistent. The
// insertion engine and the region delete use the same cut.
#pragma once

#include <cstdint>

#include "project/project.h"
#include "project/sequence.h"

// The clip's key frames (fractions of its length) split at x: the left chain keeps the
// keys before x, stretched to its length; the right chain those after x.
void SplitEffectKeys(LEffectChain& left, LEffectChain& right, double x);

// Cuts the clip of the unlocked track that covers the time (each piece keeps at least a
// millisecond, the right one two), its linked partner along with splitLinked when the
// partner spans the time too (reported in partnerTrack). The right piece's handle, 0 when
// nothing was cut.
uint32_t SplitTrack(QMProject& project, QMSequence& sequence, uint32_t track, uint32_t& partnerTrack, int time,
                    bool splitLinked);

// Each listed track at the time (nothing before 1 ms); groups that span it become two,
// the selection is taken again with its groups, the main selection first.
void SplitTracks(QMProject& project, QMSequence& sequence, const QMHandleList& tracks, bool splitLinked, int time);
// Then every clip of the listed tracks from the time on moves later by the shift, its
// group members on other tracks with it, each clip once.
void SplitTracks(QMProject& project, QMSequence& sequence, const QMHandleList& tracks, bool splitLinked, int time,
                 int shift);
// Every track of the sequence, in track order.
void GetAllTracks(const QMSequence& sequence, QMHandleList& tracks);

// Joins the second piece of a split onto the first: the first grows over the second, takes
// its transition, and the second goes. The partners are joined the same way only when both
// exist, come from the same bin clip, meet (the first's out at the second's in), the first
// has no transition and their effect chains are equal as text; otherwise every link among
// the four is removed. The joined clips win over what they now overlap. False, changing
// nothing, when a piece or the first's track is gone, or the two are no pieces of one clip
// that meet (a still's pieces always do).
bool UnsplitTrackClips(QMSequence& sequence, QMProject& project, uint32_t first, uint32_t second);

// A bin clip cut at the position (timeline ms within its region): it keeps the part before,
// a new clip of the bin (a name of its own there) the part after, with the key frames of
// the effects split to match; a linked clip is cut the same way and its new piece linked to
// the new clip. The new clip's handle, 0 when the position is not strictly inside.
uint32_t SplitProjectClip(QMProject& project, uint32_t clip, int position);
