// QMMainDialogHandlers: the editing handlers that the main window's frame calls (new
// sequences, the sequence's marked region, the timeline selection, empty tracks). The
// editing commands implement them; until then this base does the little the frame needs.
#pragma once

#include "project/project.h"

class QMMainDialogHandlers {
public:
  virtual ~QMMainDialogHandlers() = default;
  // A new sequence, selected.
  virtual void CmNewSequence(QMProject& project);
  virtual void ClearSequenceMarkedRegion() {}
  // The sequence's new main selection, handled as a timeline clip selection.
  virtual void EvTrackClipSelection() {}
  virtual void RemoveEmptyTracks() {}
  // Places the clips (newest first in the list) on the track of the current sequence from
  // the time on. This base lays them end to end in the order they were added.
  virtual void EvDropClipsToTrack(QMProject& project, uint32_t track, int time, const QMHandleList& clips);
};
