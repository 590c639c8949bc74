// The play clock: ticks while the sound agrees within 20 ms, the sound's estimate from 21.
#include "ui/playback_sync_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaybackSyncClock, FollowsTheTicksUntilTheSoundPartsBy21Ms) {
  struct Case {
    const char* name;
    int soundTime;
    uint32_t soundTick;
    int clock, estimate;
  } cases[] = {
      // At 1000 on the clock, 10 ms on, tick now 5010.
      {"no report yet: the estimate runs with the ticks", -1, 0, 1010, 1010},
      {"the sound 20 ms ahead: still the ticks", 1025, 5005, 1010, 1030},
      {"the sound 20 ms behind: still the ticks", 990, 5010, 1010, 990},
      {"the sound 21 ms ahead: the sound", 1026, 5005, 1031, 1031},
      {"the sound 21 ms behind: the sound", 984, 5005, 989, 989},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMPlaybackSyncClock sync(1000, -1);
    sync.Update(10, c.soundTime, c.soundTick, 5010);
    EXPECT_EQ(sync.clock, c.clock);
    EXPECT_EQ(sync.soundEstimate, c.estimate);
  }
}

TEST(PlaybackSyncClock, BetweenReportsTheEstimateMovesWithTheTicks) {
  QMPlaybackSyncClock sync(0, -1);
  sync.Update(0, 500, 100, 100);  // the sound jumps: the clock takes it
  EXPECT_EQ(sync.clock, 500);
  sync.Update(30, 500, 100, 130);  // the same report again
  EXPECT_EQ(sync.soundEstimate, 530);
  EXPECT_EQ(sync.clock, 530);
}

}  // namespace
