// The granular speed change: grain sizes, whole-frame jumps, the cross-fade between the
// streams, reversed and time-scaled play, seeks, and the offset translation.
#include "llib/media/sound_speed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "llib/media/sound_speed_test_support.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;
using speedtest::RampSource;

LSRCSpeed* Speed(LSoundSource& holder, int rate, int channels, int64_t frames, double speed, bool scaled) {
  LSoundSource input(new RampSource(rate, static_cast<unsigned char>(channels), frames));
  auto* s = new LSRCSpeed(input, speed, speed, LSoundTime(), scaled);
  holder = LSoundSource(s);
  return s;
}

TEST(SoundSpeed, GrainsAndWholeFrameJumps) {
  const struct {
    int rate, channels;
    double speed;
    int grain;
    int64_t jump;
  } cases[] = {{44100, 2, 10, 980, 9800},   {44100, 2, 10.25, 980, 10046}, {44100, 2, -10.25, 980, -10046},
               {1000, 1, 9, 20, 180},       {300000, 1, 9, 2730, 24570},   {300000, 3, 9.1, 8190, 74529},
               {44100, 1, 10.25, 490, 5022}};
  for (const auto& c : cases) {
    LSoundSource holder;
    LSRCSpeed* s = Speed(holder, c.rate, c.channels, 100000, c.speed, false);
    EXPECT_EQ(s->GetGrainValues(), c.grain) << c.rate;
    EXPECT_EQ(s->GetJump(), c.jump) << c.speed;
  }
}

// Stereo at 10.25: the first half of a grain is the old stream alone, the second fades into
// the new one, and the odd jump brought to whole frames keeps left and right in place.
TEST(SoundSpeed, HalfAGrainOldAloneThenTheFadeChannelsInPlace) {
  LSoundSource holder;
  Speed(holder, 44100, 2, 1000000, 10.25, false);
  std::vector<int> out = soundtest::ReadAll(holder, 490 * 6, 100);
  for (int f = 0; f < 490; ++f) EXPECT_NEAR(out[size_t(2 * f)], f + 1, 2);
  for (int f = 490; f < 490 + 245; ++f) {
    EXPECT_EQ(out[size_t(2 * f)], f + 1) << f;
    EXPECT_EQ(out[size_t(2 * f + 1)], -(f + 1)) << f;
  }
  // Past the middle the new stream, 5,023 frames on, takes over.
  EXPECT_GT(out[size_t(2 * 979)], 5023 + 490 - 10);
  for (int f = 1; f < 490 * 6; ++f) {
    ASSERT_GT(out[size_t(2 * f)], 0) << f;
    ASSERT_LT(out[size_t(2 * f + 1)], 0) << f;
  }
}

// 10 s at -10, time-scaled: from the input's last frame back to its start, in 1 s.
TEST(SoundSpeed, ReversedTimeScaledStartsAtTheLastFrame) {
  const int64_t frames = 441000;
  LSoundSource input(new RampSource(44100, 1, frames));
  input.SeekSample(frames);
  LSoundSource out(new LSRCSpeed(input, -10, 1, LSoundTime(), true));
  EXPECT_EQ(out.GetEndSample(), 44100);
  EXPECT_LE(out.GetPositionSample(), 49);
  std::vector<int> samples = soundtest::ReadAll(out, 44100, 1000);
  // The first grain ends at the last frame (value 441,000).
  EXPECT_NEAR(samples[489], frames, 4);
  for (int t = 490; t < 44100; t += 490)
    EXPECT_NEAR(samples[size_t(t)], double(frames) - 10.0 * t, 490 * 11) << t;
  EXPECT_NEAR(double(out.GetPositionSample()), 44100, 490);
}

// Seek then read at 10 equals the linear read from the same output frame, from the grain
// after the one the seek starts.
TEST(SoundSpeed, SeekThenReadEqualsALinearRead) {
  LSoundSource a, b;
  Speed(a, 44100, 2, 2000000, 10, true);
  Speed(b, 44100, 2, 2000000, 10, true);
  std::vector<int> linear = soundtest::ReadAll(a, 490 * 40, 333);
  const int64_t at = 490 * 17;
  b.SeekSample(at);
  EXPECT_EQ(b.GetPositionSample(), at);
  std::vector<int> after = soundtest::ReadAll(b, 490 * 20, 777);
  for (size_t i = 2 * 490; i < after.size(); ++i) ASSERT_EQ(after[i], linear[size_t(2 * at) + i]) << i;
}

// Past 2^31 input frames the position still follows (32-bit sums wrapped there).
TEST(SoundSpeed, PositionsPastTwoToThe31) {
  LSoundSource holder;
  Speed(holder, 44100, 2, int64_t(1) << 34, 10, true);
  const int64_t at = (int64_t(1) << 31) / 10 + 12345 * 490;
  holder.SeekSample(at);
  soundtest::ReadAll(holder, 490 * 10, 490);
  EXPECT_NEAR(double(holder.GetPositionSample()), double(at + 4900), 490);
  std::vector<int> out = soundtest::ReadAll(holder, 490, 490);
  EXPECT_NEAR(double(out[0]), double((10 * (at + 4900)) % 100000000 + 1), 4900);
}

TEST(SoundSpeed, OffsetsThroughTheRecordsAndMessages) {
  LSoundSource holder;
  LSRCSpeed* s = Speed(holder, 44100, 2, 100000, 10, false);
  s->AddOffsetRecord({200, 400});
  s->AddOffsetRecord({0, 50});
  s->AddOffsetRecord({200, 400});
  EXPECT_EQ(s->AdjustOffsetFromPosition(-300, s->GetPositionSample()), -600);
  EXPECT_EQ(s->AdjustOffsetFromPosition(-300, 0), -600);
  EXPECT_EQ(s->AdjustOffsetFromPosition(25, 0), 25);
  // Past the records, the speed: 400 + 400 + 100 x 10.
  EXPECT_EQ(s->AdjustOffsetFromPosition(-500, 0), -1800);
  // A read adds its pieces: 100 output frames at 10 stand for 1,000 input frames.
  LSoundSource fresh;
  LSRCSpeed* t = Speed(fresh, 44100, 2, 100000, 10, false);
  soundtest::ReadAll(fresh, 100, 100);
  int32_t offset = -100;
  EXPECT_TRUE(fresh.ControlMessage(kLSoundMsgConvertOffset, &offset));
  EXPECT_EQ(offset, -1000);
  EXPECT_EQ(t->GetEndSample(), 100000);
  EXPECT_FALSE(fresh.ControlMessage(kLSoundMsgClipMute, &offset));
}

TEST(SoundSpeed, RampsToTheEndSpeed) {
  LSoundSource input(new RampSource(44100, 2, 10000000));
  LSoundTime ramp;
  ramp.SetSamples(4900, 44100);
  auto* s = new LSRCSpeed(input, 20, 10, ramp, false);
  LSoundSource holder(s);
  EXPECT_EQ(s->GetJump(), 19600);
  soundtest::ReadAll(holder, 490 * 12, 490);
  EXPECT_EQ(s->GetJump(), 9800);
}

}  // namespace
