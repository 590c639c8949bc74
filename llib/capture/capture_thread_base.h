// LCaptureThreadBase: what the capture dialogs ask of a running capture thread (is it
// active, stop, resume after a pause, the sound handling), and the sender through which
// the thread reports to the main thread. The controlling thread writes the state and the
// sound mode while the capture loop reads them, so both are atomic.
#pragma once

#include <atomic>

#include "llib/unix/queued_notify.h"

class LCaptureThreadBase : public LQueuedNotifyDataSender {
public:
  enum State : int { kCapturing = 0, kPauseRequested = 1, kPaused = 2, kResumeRequested = 3 };
  enum SoundMode : int { kSoundOff = 0, kSoundOn = 1, kSoundSilence = 2 };

  LCaptureThreadBase(LQueuedNotifyDataHandler& handler, int soundMode)
      : LQueuedNotifyDataSender(&handler), iSoundMode(soundMode) {}
  virtual ~LCaptureThreadBase() = default;

  virtual bool IsActive() const = 0;
  virtual void StopThreadSoon() = 0;
  virtual void WaitToStop() = 0;
  // Only a paused capture is asked to resume; the derived threads also wake their loop.
  virtual void Resume();
  virtual void SoundOn() { iSoundMode.store(kSoundOn); }
  virtual void SoundOff() { iSoundMode.store(kSoundOff); }
  virtual void SoundOutputSilence() { iSoundMode.store(kSoundSilence); }

  int GetState() const { return iState.load(); }
  int GetSoundMode() const { return iSoundMode.load(); }

protected:
  std::atomic<int> iState{kCapturing};
  std::atomic<int> iSoundMode;
};
