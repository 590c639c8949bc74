// QMPlaybackVideoNotify: what a preview's playback engine tells its owner, always on the
// main thread. Every owner of an engine implements the calls it wants; the rest do nothing.
#pragma once

#include <cstdint>

class QMPlaybackVideoNotify {
public:
  virtual ~QMPlaybackVideoNotify() = default;
  // The position shown changed (ms).
  virtual void qmntfTime(int position) { (void)position; }
  // A play run reached its end or its stop time, or another playback stopped it.
  virtual void qmntfEndOfStream() {}
  // Writing a frame to the main display failed during play.
  virtual void qmntfSinkError() {}
  virtual void qmntfPlay() {}
  // A play run ended at this position (ms).
  virtual void qmntfStop(int position) { (void)position; }
  // Declared for listeners; the engine never raises it.
  virtual void qmntfSoundPlayerError() {}
  // The same two reports with the number of the engine's seek, play or new source whose
  // position they give (QMPlaybackVideo::GetPlacing): an owner that asked for another since
  // can tell the report is late.
  virtual void qmntfPlacedTime(int position, uint32_t placing) {
    (void)placing;
    qmntfTime(position);
  }
  virtual void qmntfPlacedStop(int position, uint32_t placing) {
    (void)placing;
    qmntfStop(position);
  }
  // The video source is open; its length in ms.
  virtual void qmntfVideoSourceOpened(int length) { (void)length; }
};
