// QMSequenceCopyInsertObject: the track clips copied out of a sequence to be pasted or
// moved back in, each with the transition that followed it, its offset from the earliest
// copied clip and its track's place among the copied tracks of its kind.
#pragma once

#include <cstdint>

#include "llib/effects/transition.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/owning_ptr.h"
#include "project/track_clip.h"

struct QMSequenceCopyInsertItem : LListable {
  QMSequenceCopyInsertItem() = default;
  QMSequenceCopyInsertItem(const QMSequenceCopyInsertItem&) = delete;
  QMSequenceCopyInsertItem& operator=(const QMSequenceCopyInsertItem&) = delete;

  LPtr<QMTrackClip> trackClip;
  LPtr<QMTransitionBase> transition;  // with a fresh handle
  int32_t offset = 0;      // ms after the earliest copied clip
  int32_t trackIndex = 0;  // 0 for the first copied track of the kind
  bool sound = false;      // from an audio track
};

struct QMSequenceCopyInsertObject {
  // The latest end (offset + timeline duration) of the items on the first copied track of
  // their kind: picture items, or sound items; 0 when there are none.
  int GetVideoDurationOnFirstTrack() const;
  int GetSoundDurationOnFirstTrack() const;

  LList<QMSequenceCopyInsertItem> items;
  int32_t videoLength = 0;
  int32_t soundLength = 0;
  int32_t length = 0;  // the larger of the two
  uint32_t firstVideoTrack = 0;
  uint32_t firstAudioTrack = 0;
  // Filled by copying clips out (paste then starts from the current track), not by a move
  // (which puts them back on the tracks they came from).
  bool copied = false;
};
