// Dragging the start or end edge of track clips: how far the edges may go, and the edit
// at the end of the drag with its ripple (growing pushes the neighbours later, shrinking
// closes the gaps it left). Every clip keeps at least a millisecond.
#pragma once

#include <cstdint>

#include "project/collision_descriptor.h"
#include "project/project.h"
#include "project/sequence.h"

// Made from a blank, image or text clip: no source limits, only a duration. False for
// none.
bool IsStillTrackClip(const QMProject& project, const QMTrackClip* clip);

// The deltas of an edge moved by offset (timeline ms) over the clips: a start edge within
// [-smallest in point, smallest duration + 1], an end edge within [-(smallest duration + 1),
// smallest (full length - out)], in and out of the clips that are not stills only. The
// other delta is 0.
void SequenceResizeClipGetRealPositions(const QMProject& project, const QMSequence& sequence,
                                        const QMHandleList& clips, bool startEdge, int offset, int& deltaStart,
                                        int& deltaEnd);

// Where a growing edge of the resized clips now runs into a clip of its track that is not
// resized (the largest overlap, the first on ties; a start before 0 counts as one at 0).
// False when none does.
bool GetResizeCollision(const QMSequence& sequence, const QMHandleList& resized, bool startEdge,
                        QMCollisionDescriptor& collision);

// Every clip not resized that starts at or after the collision, or whose first half holds
// it, moves later by the overlap; with a start edge the resized clips move too.
void PushAfterCollision(QMSequence& sequence, const QMHandleList& resized, bool startEdge,
                        const QMCollisionDescriptor& collision);

// The edge of each clip, in list order, moved by its delta (deltaStart for a start edge,
// deltaEnd for an end edge), each clip keeping a millisecond and a correction holding for
// the clips after it; with ripple a grown edge pushes its neighbours and a shrunk one
// closes the gaps it made. Without ripple no start goes before 0. The conflicts are
// resolved, the transitions mended and the duration updated.
void ResizeTrackClips(QMProject& project, QMSequence& sequence, const QMHandleList& clips, bool startEdge,
                      int deltaStart, int deltaEnd, bool ripple);
