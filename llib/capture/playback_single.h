// One playback at a time: every player that may sound registers here, and a player that
// starts stops all the others. The list's lock is let go while another player is told to
// stop, since stopping waits for that player's threads, which may be asking this list.
#pragma once

#include <pthread.h>

class QMPlaybackSingle {
public:
  QMPlaybackSingle() = default;
  virtual ~QMPlaybackSingle();
  QMPlaybackSingle(const QMPlaybackSingle&) = delete;
  QMPlaybackSingle& operator=(const QMPlaybackSingle&) = delete;

  // True on the recorded playback thread of any registered player.
  static bool IsCurrentThreadPlayback();

  void PlaybackSingleInit();
  void PlaybackSingleSetThread();
  // Calls EvSinglePlaybackStop of every other registered player on this thread.
  void PlaybackSingleStopAllExceptThis();
  // Leaves the list; waits for a stop being delivered to this player. Harmless twice.
  void PlaybackSingleDestroy();

protected:
  virtual void EvSinglePlaybackStop() = 0;
};
