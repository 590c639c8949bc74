// The edits the storyboard makes to a sequence itself: reordering the selected clips of
// the first video track by blocks, resizing a gap of that track, and the selection a
// click makes. Everything else the storyboard only reports to the editor.
#pragma once

#include <cstdint>

class QMProject;
class QMSequence;

// Moves the selected clips of the first video track, last first, block by block to the
// drop index: a step exchanges places with the neighbouring clip or closes the gap in
// front. Clips grouped with them on other tracks follow; overlaps there are resolved. Each
// transition stays at its join between two blocks and joins the clips that meet there now
// (repaired to fit them). The sequence's own groups are back on return. False when nothing
// was selected on the track.
bool QMStoryboardMoveClips(QMProject& project, QMSequence& sequence, int dropIndex);

// Every clip of the first video track ending after the gap's start moves by the change of
// the gap's length, with its group. False without the track or with no change.
bool QMStoryboardResizeGap(QMSequence& sequence, int start, int end, int length);

// A click's selection: with shift the span over the first video track joins the clicked
// clip (the main selection); with command the clip and its group toggle; otherwise a
// selected clip becomes the main selection and an unselected one replaces the selection.
// An unknown handle changes nothing.
void QMStoryboardSelectClip(const QMProject& project, QMSequence& sequence, uint32_t handle, bool shift,
                            bool command);
