// Scrubbing at another speed: the input plays at its own pace, the length and seeks
// follow the speed, and an empty input seeks to 0.
#include "llib/media/time_change_sound_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

TEST(TimeChangeSoundSource, LengthAndSeeksFollowTheSpeedReadsDoNot) {
  std::vector<int> data(10000);
  for (int f = 0; f < 10000; ++f) data[size_t(f)] = f;
  LSoundSource input(new VectorSource(44100, 1, kLSoundMaxSample16, data));
  LSoundSource slow(new LTimeChangeSoundSourceBase(input, 0.5));
  EXPECT_EQ(slow.GetEndSample(), 20000);
  EXPECT_EQ(slow.GetMaxSample(), kLSoundMaxSampleMix);
  std::vector<int> out = soundtest::ReadAll(slow, 100, 100);
  EXPECT_EQ(out[99], 99);
  EXPECT_EQ(slow.GetPositionSample(), 100);
  slow.SeekSample(5000);
  EXPECT_EQ(slow.GetPositionSample(), 5000);
  EXPECT_EQ(input.GetPositionSample(), 2500);
  EXPECT_EQ(soundtest::ReadAll(slow, 1, 1)[0], 2500);
  LSoundSource fast(new LTimeChangeSoundSourceBase(input, 3));
  EXPECT_EQ(fast.GetEndSample(), 3333);
  // Made where the input stands: at its end for a reversed clip.
  input.SeekSample(10000);
  EXPECT_EQ(LSoundSource(new LTimeChangeSoundSourceBase(input, 0.5)).GetPositionSample(), 20000);
}

TEST(TimeChangeSoundSource, EmptyOrFailedInput) {
  LSoundSource empty(new VectorSource(44100, 2, kLSoundMaxSample16, {}));
  LSoundSource scrub(new LTimeChangeSoundSourceBase(empty, 0.5));
  scrub.SeekSample(1234);
  EXPECT_EQ(scrub.GetPositionSample(), 0);
  EXPECT_EQ(empty.GetPositionSample(), 0);
  EXPECT_EQ(scrub.GetEndSample(), 0);
  LSoundSource failed(new LTimeChangeSoundSourceBase(LSoundSource(kLSoundErrorUnreadable), 2));
  EXPECT_EQ(failed.GetErrorCode(), kLSoundErrorInputFailed);
}

}  // namespace
