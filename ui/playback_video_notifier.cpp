/*
 * Each value is stored before its flag is raised and read after the flag is taken, so a call may
 * carry a newer value than the report that raised it, but not an older one.
 */
#include "ui/playback_video_notifier.h"

void QMPlaybackVideoNotifier::qmntfTime(int position, uint32_t placing) {
  position_.store(Pack(position, placing), std::memory_order_relaxed);
  Raise(time_);
}

// Overwrites the word qmntfTime uses: time (100, 3) then stop (140, 4) before one delivery gives
// 140 of 4 in both calls.
void QMPlaybackVideoNotifier::qmntfStop(int position, uint32_t placing) {
  position_.store(Pack(position, placing), std::memory_order_relaxed);
  Raise(stop_);
}

void QMPlaybackVideoNotifier::qmntfVideoSourceOpened(int length) {
  sourceLength_.store(length, std::memory_order_relaxed);
  Raise(sourceOpened_);
}

void QMPlaybackVideoNotifier::spntfLevel(const LDBMultiChannel<LdB<signed char>>& levels) {
  {
    LLockObjectScope scope(levelsLock_);
    levels_ = levels;
  }
  Raise(level_);
}

void QMPlaybackVideoNotifier::EvNotify() {
  if (Take(play_)) notify_->qmntfPlay();
  if (Take(time_)) {
    const uint64_t at = position_.load(std::memory_order_relaxed);
    // The cast to int restores the sign: -5 is packed as 0xFFFFFFFB and comes back as -5.
    notify_->qmntfPlacedTime(int(uint32_t(at >> 32)), uint32_t(at));
  }
  if (Take(stop_)) {
    const uint64_t at = position_.load(std::memory_order_relaxed);
    notify_->qmntfPlacedStop(int(uint32_t(at >> 32)), uint32_t(at));
  }
  if (Take(endOfStream_)) notify_->qmntfEndOfStream();
  if (Take(sinkError_)) {
    notify_->qmntfSinkError();
    return;
  }
  if (Take(soundPlayerError_)) notify_->qmntfSoundPlayerError();
  if (Take(sourceOpened_)) notify_->qmntfVideoSourceOpened(sourceLength_.load(std::memory_order_relaxed));
  if (Take(level_)) {
    LDBMultiChannel<LdB<signed char>> levels;
    {
      // Copied out so that the listener runs without the lock and cannot hold up spntfLevel.
      LLockObjectScope scope(levelsLock_);
      levels = levels_;
    }
    soundNotify_->spntfLevel(levels, 0);
  }
  if (Take(soundPlay_)) soundNotify_->spntfPlay(0);
  if (Take(soundStop_)) soundNotify_->spntfStop(0);
}
