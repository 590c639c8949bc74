/*
 * Deletes, in each sequence, the empty video and audio tracks that come after the last filled one
 * of their type, and tells the caller whether a track went.
 */
#include <vector>

#include "project/project.h"
#include "project/sequence.h"

bool QMProject::RemoveEmptyTracks() {
  bool removed = false;
  QMHandleList sequences;
  GetSequenceHandles(sequences);
  for (const QMHandle& handle : sequences) {
    QMSequence* sequence = GetSequence(handle.handle);
    if (!sequence || sequence->handle != handle.handle) continue;
    for (int type : {int(kQMTrackVideo), int(kQMTrackAudio)}) {
      std::vector<uint32_t> ofType;
      size_t keep = 0;
      for (const QMTrack& track : sequence->tracks) {
        if (track.type != type) continue;
        ofType.push_back(track.handle);
        if (!track.IsEmpty()) keep = ofType.size() - 1;
      }
      // With tracks filled, empty, filled, empty, keep is 2 and index 3 goes; index 0 stays even
      // when empty.
      for (size_t i = keep + 1; i < ofType.size(); ++i) {
        sequence->DeleteTrack(ofType[i]);
        removed = true;
      }
    }
  }
  return removed;
}
