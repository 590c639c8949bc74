// QMPlaybackSyncClock: the play clock of a playback engine. It runs on the tick count and
// keeps an estimate of where the sound is: the sound's last reported time plus the ticks
// since the report, or, between reports, the estimate moved on by the ticks. The clock
// follows the ticks while the estimate stays within 20 ms of them and jumps to the
// estimate when the two part by 21 ms or more.
#pragma once

#include <cstdint>
#include <cstdlib>

struct QMPlaybackSyncClock {
  static constexpr int kSoundTakesOver = 21;  // ms

  // At a position, with the sound's time as it stands (-1 before its first report).
  QMPlaybackSyncClock(int at, int soundTime)
      : clock(at), soundEstimate(at), lastSoundTime(soundTime) {}

  // dt: ticks since the last update; soundTime was reported at soundTick; now is the tick.
  void Update(int dt, int soundTime, uint32_t soundTick, uint32_t now) {
    int tickClock = clock + dt;
    if (soundTime == lastSoundTime) {
      soundEstimate += dt;
    } else {
      soundEstimate = soundTime + int(now - soundTick);
      lastSoundTime = soundTime;
    }
    clock = std::abs(soundEstimate - tickClock) < kSoundTakesOver ? tickClock : soundEstimate;
  }

  int clock;
  int soundEstimate;
  int lastSoundTime;
};
