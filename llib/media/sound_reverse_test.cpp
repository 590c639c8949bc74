// The reversing stage: frames in reverse order with channels in place, silence past the
// start, seeks clamped, and an offset of output frames turned round for the input.
#include "llib/media/sound_reverse.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

TEST(SoundReverse, PlaysBackFromThePositionWithChannelsInPlace) {
  std::vector<int> data;
  for (int f = 0; f < 20000; ++f) data.insert(data.end(), {f, -f});
  auto* vector = new VectorSource(44100, 2, kLSoundMaxSample16, data);
  LSoundSource input(vector);
  input.SeekSample(18000);
  LSoundSource back = LSPReverse().OpenSource(input);
  EXPECT_EQ(back.GetEndSample(), 18000);
  EXPECT_EQ(back.GetPositionSample(), 0);
  // Past one input piece of 8,192 frames in one read.
  std::vector<int> out = soundtest::ReadAll(back, 10000, 10000);
  for (int q = 0; q < 10000; ++q) {
    ASSERT_EQ(out[size_t(2 * q)], 17999 - q) << q;
    ASSERT_EQ(out[size_t(2 * q + 1)], -(17999 - q)) << q;
  }
  EXPECT_GT(vector->reads.load(), 1);
  // The rest, then silence.
  std::vector<int> rest = soundtest::ReadAll(back, 9000, 700);
  EXPECT_EQ(rest[2 * 7999], 0);
  EXPECT_EQ(rest[2 * 7998], 1);
  for (int q = 8000; q < 9000; ++q) ASSERT_EQ(rest[size_t(2 * q)], 0);
  EXPECT_EQ(back.GetPositionSample(), 18000);
  const struct {
    int64_t to, at;
  } seeks[] = {{-5, 0}, {100, 100}, {18000, 18000}, {99999, 18000}};
  for (const auto& s : seeks) {
    back.SeekSample(s.to);
    EXPECT_EQ(back.GetPositionSample(), s.at);
  }
  back.SeekSample(100);
  EXPECT_EQ(soundtest::ReadAll(back, 1, 1)[0], 17899);
  int32_t offset = -300;
  back.ControlMessage(kLSoundMsgConvertOffset, &offset);
  EXPECT_EQ(offset, 300);
  back.ControlMessage(kLSoundMsgClipMute, &offset);
  EXPECT_EQ(vector->lastMessage, kLSoundMsgClipMute);
  EXPECT_EQ(back.GetMaxSample(), kLSoundMaxSample16);
}

TEST(SoundReverse, FailedInputPassesItsError) {
  LSoundSource failed(kLSoundErrorUnreadable);
  LSoundSource back = LSPReverse().OpenSource(failed);
  EXPECT_EQ(back.GetErrorCode(), kLSoundErrorInputFailed);
  EXPECT_EQ(back.GetEndSample(), 0);
  std::vector<int> out = soundtest::ReadAll(back, 10, 10);
  for (int v : out) EXPECT_EQ(v, 0);
}

}  // namespace
