// Snapping of drags, drops and resizes: the moving edges are pulled onto the nearest
// target (clip edges, the view region, the cursor, bookmarks) within the snap distance,
// the time that 10 pixels cover at the current zoom.
#pragma once

#include "llib/gen/arrays.h"
#include "project/sequence.h"

// The correction to add to the moving points, 0 without a target in reach (the chosen
// target then untouched). A target exactly the distance away still snaps; a later pair
// wins only when nearer than the current moving point is to the target chosen so far.
int PerformSnapping(const LSizedArray<int>& targets, const LSizedArray<int>& moving, int& chosen, int snapDistance);

// The edges of the selected clips, in selection order: with addOffset both shifted by the
// offset (the end only unless startOnly); without it and offset 0 both as they are;
// without it and another offset only one edge, shifted (the start with startOnly, else
// the end).
void GetSnapPointsFromSelectedClips(const QMSequence& sequence, LSizedArray<int>& out, bool startOnly, bool addOffset,
                                    int offset);
