// QMPlaybackVideoNotifier: carries the playback engine's notifications from its thread to
// the main thread. A notification only sets its flag (and value, the latest winning) and
// posts one delivery; a delivery calls the listeners for every flag set, in a fixed
// order, except that a sink error ends it and leaves the later flags for the next one.
// Flags and values are atomics: a flag is published with release after its value and
// taken with acquire before the value is read.
#pragma once

#include <atomic>

#include "llib/media/media_notify.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/queued_notify.h"
#include "ui/playback_video_notify.h"

class QMPlaybackVideoNotifier : public LThreadQueuedNotify {
public:
  QMPlaybackVideoNotifier() = default;
  // Stops delivery before the members go.
  ~QMPlaybackVideoNotifier() override { ThreadQueuedNotifyDestroy(); }

  // Main thread. Null restores the notifier's own do-nothing listener.
  void SetNotify(QMPlaybackVideoNotify* notify) { notify_ = notify ? notify : &noNotify_; }
  void SetSoundNotify(LSoundPlayerNotify* notify) { soundNotify_ = notify ? notify : &noSoundNotify_; }
  void InvalidateNotify() { notify_ = &noNotify_; }
  void InvalidateSoundNotify() { soundNotify_ = &noSoundNotify_; }

  // Any thread.
  void qmntfPlay() { Raise(play_); }
  // placing: the engine's number for the request whose position this is.
  void qmntfTime(int position, uint32_t placing = 0);
  void qmntfStop(int position, uint32_t placing = 0);
  void qmntfEndOfStream() { Raise(endOfStream_); }
  void qmntfSinkError() { Raise(sinkError_); }
  void qmntfSoundPlayerError() { Raise(soundPlayerError_); }
  void qmntfVideoSourceOpened(int length);
  void spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels);
  void spntfPlay() { Raise(soundPlay_); }
  void spntfStop() { Raise(soundStop_); }

  void EvNotify() override;

private:
  void Raise(std::atomic<bool>& flag) {
    flag.store(true, std::memory_order_release);
    PostQueueNotify();
  }
  static bool Take(std::atomic<bool>& flag) { return flag.exchange(false, std::memory_order_acq_rel); }

  QMPlaybackVideoNotify noNotify_;
  LSoundPlayerNotify noSoundNotify_;
  QMPlaybackVideoNotify* notify_ = &noNotify_;
  LSoundPlayerNotify* soundNotify_ = &noSoundNotify_;

  std::atomic<bool> play_{false}, time_{false}, stop_{false}, endOfStream_{false}, sinkError_{false},
    soundPlayerError_{false}, sourceOpened_{false}, level_{false}, soundPlay_{false}, soundStop_{false};
  // The position and its placing in one word, shared by the time and the stop notification,
  // so that a delivery never pairs a new position with an old placing.
  static uint64_t Pack(int position, uint32_t placing) { return uint64_t(uint32_t(position)) << 32 | placing; }
  std::atomic<uint64_t> position_{0};
  std::atomic<int> sourceLength_{0};
  // The levels are 257 bytes: copied under a lock, not as an atomic.
  LLockObject levelsLock_;
  LDBMultiChannel<LdB<signed char>> levels_;
};
