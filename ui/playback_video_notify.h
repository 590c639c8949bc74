// QMPlaybackVideoNotify: what a preview's playback engine tells its owner, always on the
// main thread. Every owner of an engine implements the calls it wants; the rest do nothing.
#pragma once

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
  // The video source is open; its length in ms.
  virtual void qmntfVideoSourceOpened(int length) { (void)length; }
};
