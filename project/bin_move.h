// Where the editing commands put clips and bins: the audio track that takes the restored
// sound of a timeline video clip, and the rules of moving clips and bins into a bin, with
// the refusals of a bin of another kind and of a bin name already there.
#pragma once

#include <cstdint>

#include "project/handle_list.h"
#include "project/project.h"

// For a clip on the i-th video track: the i-th audio track, else the nearest lower one;
// 0 when the sequence has no audio track or the track is not one of its video tracks.
uint32_t QMAudioTrackForRestoredSound(QMSequence& sequence, uint32_t videoTrack);

// The target is a bin inside a bin and a bin other than it is among the items: bins hold
// no bins there, so their clips would move instead.
bool QMBinMoveTakesFolderContents(const QMProject& project, const QMHandleList& items, uint32_t target);

struct QMBinMoveResult {
  bool moved = false;        // anything changed bin
  bool typeFailure = false;  // a clip or bin left because the target holds another kind
  bool nameFailure = false;  // a bin left because the target holds one of its name
};

// Moves the project clips and bins of the list into the target bin. Clips already there,
// clips inside a listed bin and unknown handles are left out. A clip takes a name unique
// in the target, and a video's sound goes to the default sound bin. A bin dropped on a
// bin inside a bin gives it its clips and goes; on a top-level bin it becomes its child.
// A bin that holds bins stays where it is, since bins nest one level only.
QMBinMoveResult QMMoveItemsToBin(QMProject& project, const QMHandleList& items, uint32_t target);
