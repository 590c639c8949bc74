/*
 * Gathers the handles of the shown clips and of the track clips in one walk over every sequence,
 * then answers queries by binary search. Without current project data both lists stay empty and
 * every answer is false.
 */
#include "project/sequence_presence.h"

#include <algorithm>

#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

QMSequencePresence::QMSequencePresence(const QMProject& project) {
  const QMProjectData* data = project.GetCurrentData();
  if (data == nullptr) return;
  for (const QMClip* clip : data->clips.GetSequences()) {
    for (const QMTrack& track : static_cast<const QMSequence*>(clip)->tracks) {
      for (const QMTrackClip& placed : track.clips) {
        shown_.push_back(placed.shownClip);
        placed_.push_back(placed.handle);
      }
    }
  }
  // Sorted first, because unique drops only adjacent repeats.
  std::sort(shown_.begin(), shown_.end());
  shown_.erase(std::unique(shown_.begin(), shown_.end()), shown_.end());
  std::sort(placed_.begin(), placed_.end());
}

bool QMSequencePresence::IsOnAnySequence(const QMClip& clip, bool alsoLinked) const {
  if (std::binary_search(shown_.begin(), shown_.end(), clip.handle)) return true;
  // 0 means no link and is not searched for.
  const uint32_t linked = alsoLinked ? clip.GetLinkedClip() : 0;
  return linked != 0 && std::binary_search(placed_.begin(), placed_.end(), linked);
}
