#include "project/sequence_presence.h"

#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

QMSequencePresence::QMSequencePresence(const QMProject& project) {
  const QMProjectData* data = project.GetCurrentData();
  if (data == nullptr) return;
  for (const QMClip& clip : data->clips) {
    if (clip.GetType() != kQMClipSequence) continue;
    for (const QMTrack& track : static_cast<const QMSequence&>(clip).tracks) {
      for (const QMTrackClip& placed : track.clips) {
        shown_.insert(placed.shownClip);
        placed_.insert(placed.handle);
      }
    }
  }
}

bool QMSequencePresence::IsOnAnySequence(const QMClip& clip, bool alsoLinked) const {
  if (shown_.count(clip.handle) != 0) return true;
  const uint32_t linked = alsoLinked ? clip.GetLinkedClip() : 0;
  return linked != 0 && placed_.count(linked) != 0;
}
