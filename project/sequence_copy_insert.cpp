/*
 * Finds how far a set's picture or sound items reach on the first copied track of their kind,
 * adding in 64 bits and capping at INT32_MAX so that a late offset plus a long clip cannot wrap.
 */
#include "project/sequence_copy_insert.h"

#include <algorithm>

namespace {

int LatestEndOnFirstTrack(const LList<QMSequenceCopyInsertItem>& items, bool sound) {
  int64_t latest = 0;
  for (const QMSequenceCopyInsertItem& item : items) {
    if (item.trackIndex != 0 || item.sound != sound || !item.trackClip) continue;
    latest = std::max(latest, int64_t(item.offset) + item.trackClip->GetDuration(true));
  }
  return int(std::min<int64_t>(latest, INT32_MAX));
}

}  // namespace

int QMSequenceCopyInsertObject::GetVideoDurationOnFirstTrack() const { return LatestEndOnFirstTrack(items, false); }

int QMSequenceCopyInsertObject::GetSoundDurationOnFirstTrack() const { return LatestEndOnFirstTrack(items, true); }
