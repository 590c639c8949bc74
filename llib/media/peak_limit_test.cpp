#include "llib/media/peak_limit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

LSoundSource Source(int rate, unsigned char channels, int maxSample, std::vector<int> samples,
                    bool streaming = false) {
  return LSoundSource(new VectorSource(rate, channels, maxSample, std::move(samples), streaming));
}

TEST(PeakLimit, AddsAStageOnlyOverSourcesThatCanExceedTheLimit) {
  LSPPeakLimit limit(kLSoundMaxSample16);
  LSoundSource file = Source(44100, 2, kLSoundMaxSample16, {});
  EXPECT_TRUE(limit.OpenSource(file) == file);
  LSoundSource mix = Source(44100, 2, kLSoundMaxSampleMix, {});
  LSoundSource limited = limit.OpenSource(mix);
  EXPECT_FALSE(limited == mix);
  EXPECT_EQ(limited.GetMaxSample(), kLSoundMaxSample16);
  EXPECT_EQ(LSRCPeakLimit(mix, 0x7FFFFFFF).GetMaxSample(), 0x3FFFFF);
  EXPECT_EQ(LSRCPeakLimit(mix, -5).GetMaxSample(), 0);
}

TEST(PeakLimit, BlockLengthFollowsTheRate) {
  struct Case {
    int rate;
    bool streaming;
    int block;
  } cases[] = {{44100, false, 1260}, {8000, false, 228}, {400, false, 16}, {560, false, 16},
               {48000, true, 685},   {1000000, false, 8192}, {11025, false, 315}};
  for (const Case& c : cases) {
    LSRCPeakLimit limiter(Source(c.rate, 1, kLSoundMaxSampleMix, {}, c.streaming), kLSoundMaxSample16);
    EXPECT_EQ(limiter.GetBlockLength(), c.block) << c.rate;
  }
}

TEST(PeakLimit, QuietInputPassesUnchangedAndPositionsCountWhatIsHeld) {
  std::vector<int> samples = soundtest::Sine(20000, 2, 400000, 0.013);
  LSoundSource input = Source(44100, 2, kLSoundMaxSampleMix, samples);
  LSoundSource limited(new LSRCPeakLimit(input, kLSoundMaxSample16));
  EXPECT_EQ(limited.GetPositionSample(), 0);
  int held = -1;
  EXPECT_TRUE(limited.ControlMessage(kLSoundMsgGetFramesHeldAhead, &held));
  EXPECT_EQ(held, 0);

  std::vector<int> out(20000 * 2);
  int done = 0;
  for (int piece : {1, 999, 1260, 3000, 7, 14733}) {
    limited.Read(out.data() + done * 2, piece);
    done += piece;
    EXPECT_EQ(limited.GetPositionSample(), done);
    EXPECT_TRUE(limited.ControlMessage(kLSoundMsgGetFramesHeldAhead, &held));
    EXPECT_EQ(input.GetPositionSample() - done, held);
  }
  EXPECT_EQ(out, samples);
  unsigned char wasLimited = 9;
  EXPECT_TRUE(limited.ControlMessage(kLSoundMsgGetLimited, &wasLimited));
  EXPECT_EQ(wasLimited, 0);
  EXPECT_EQ(limited.GetEndSample(), 20000);

  // A seek restarts the look-ahead at the new place.
  limited.SeekSample(5000);
  EXPECT_EQ(limited.GetPositionSample(), 5000);
  std::vector<int> again(100 * 2);
  limited.Read(again.data(), 100);
  EXPECT_EQ(std::vector<int>(samples.begin() + 10000, samples.begin() + 10200), again);
}

TEST(PeakLimit, PositionMessagesPassThroughTimeChangingStagesBelow) {
  auto* below = new VectorSource(8000, 1, kLSoundMaxSampleMix, std::vector<int>(10000, 1));
  below->offsetFactor = 2;  // as if the input ran at double speed
  LSoundSource input(below);
  LSoundSource limited(new LSRCPeakLimit(input, kLSoundMaxSample16));
  std::vector<int> frames(600);
  limited.Read(frames.data(), 600);
  int64_t in = input.GetPositionSample();
  int64_t ahead = in - 600;  // what the limiter holds, in its own frames
  EXPECT_GT(ahead, 0);
  EXPECT_EQ(limited.GetPositionSample(), in - 2 * ahead);
  int32_t correction = 1000;
  EXPECT_TRUE(limited.ControlMessage(kLSoundMsgPositionCorrection, &correction));
  EXPECT_EQ(correction, 1000 + 2 * ahead);
  EXPECT_EQ(below->lastMessage, kLSoundMsgPositionCorrection);
  int other = 0;
  EXPECT_FALSE(limited.ControlMessage(kLSoundMsgTrackLevel, &other));
  EXPECT_EQ(below->lastMessage, kLSoundMsgTrackLevel);
  // Far back, the reported position is not below 0.
  below->offsetFactor = 1000;
  EXPECT_EQ(limited.GetPositionSample(), 0);
}

TEST(PeakLimit, StreamingInputsEndWhereTheLookAheadStops) {
  LSoundSource input = Source(48000, 1, kLSoundMaxSampleMix, std::vector<int>(48000), true);
  LSRCPeakLimit limiter(input, kLSoundMaxSample16);
  EXPECT_EQ(limiter.GetEndSample(), 48000 - 3 * 685);
  EXPECT_TRUE(limiter.IsStreaming());
}

// A sine at twice full scale between quiet stretches, on two channels with the loud
// burst on one only: the output stays within the 20-bit range, the gain moves in
// small steps (no click), and sound far from the burst is untouched.
TEST(PeakLimit, KeepsAnOverRangeSignalWithinRangeWithoutClicks) {
  constexpr int kRate = 48000;
  constexpr int kFrames = 3 * kRate;
  std::vector<int> samples(size_t(kFrames) * 2);
  for (int f = 0; f < kFrames; ++f) {
    bool loud = f >= kRate && f < 2 * kRate;
    double left = (loud ? 0x100000 : 100000) * std::sin(2 * M_PI * 441.0 * f / kRate);
    double right = 50000 * std::sin(2 * M_PI * 1000.0 * f / kRate + 1);
    samples[2 * f] = int(std::lround(left));
    samples[2 * f + 1] = int(std::lround(right));
  }
  LSoundSource input = Source(kRate, 2, kLSoundMaxSampleMix, samples);
  LSPPeakLimit process(kLSoundMaxSample16);
  LSoundSource limited = process.OpenSource(input);
  std::vector<int> out = soundtest::ReadAll(limited, kFrames, 8192);

  const int block = kRate / 35;
  int peak = 0;
  double largestRate = 0;  // gain change per frame
  double previousGain = 1;
  int previousFrame = 0;
  for (int f = 0; f < kFrames; ++f) {
    for (int c = 0; c < 2; ++c) {
      int s = out[2 * f + c];
      ASSERT_GE(s, -kLSoundFullScale) << f;
      ASSERT_LT(s, kLSoundFullScale) << f;
      peak = std::max(peak, std::abs(s));
    }
    // The gain that the right channel, which is never loud itself, went through.
    int in = samples[2 * f + 1];
    if (std::abs(in) > 40000) {
      double gain = double(out[2 * f + 1]) / in;
      // The loud channel went through the same gain: limited, not clipped.
      ASSERT_NEAR(out[2 * f], gain * samples[2 * f], 300) << f;
      largestRate = std::max(largestRate, std::abs(gain - previousGain) / (f - previousFrame));
      previousGain = gain;
      previousFrame = f;
    }
  }
  EXPECT_LE(peak, kLSoundMaxSample16 + 3);
  EXPECT_GT(peak, kLSoundMaxSample16 - 2000);  // it limits, it does not crush
  // A click would be a jump of the gain from one frame to the next; the ramps move
  // it by less than its whole range spread over a block.
  EXPECT_LT(largestRate, 1.5 / block);

  // Four blocks before and after the burst the sound is the input's.
  for (int f = 0; f < kRate - 4 * block; ++f) ASSERT_EQ(out[2 * f], samples[2 * f]) << f;
  for (int f = 2 * kRate + 4 * block; f < kFrames; ++f) ASSERT_EQ(out[2 * f], samples[2 * f]) << f;

  unsigned char wasLimited = 0;
  EXPECT_TRUE(limited.ControlMessage(kLSoundMsgGetLimited, &wasLimited));
  EXPECT_EQ(wasLimited, 1);
  EXPECT_TRUE(limited.ControlMessage(kLSoundMsgGetLimited, &wasLimited));
  EXPECT_EQ(wasLimited, 0);
}

// A single full-scale impulse at twice the limit: the frames right at it are held.
TEST(PeakLimit, LimitsAnIsolatedSpike) {
  std::vector<int> samples(44100, 1000);
  samples[20000] = -0x100000;
  LSoundSource limited(new LSRCPeakLimit(Source(44100, 1, kLSoundMaxSampleMix, samples), kLSoundMaxSample16));
  std::vector<int> out = soundtest::ReadAll(limited, 44100, 333);
  EXPECT_GE(out[20000], -kLSoundMaxSample16 - 3);
  EXPECT_LT(out[20000], -kLSoundMaxSample16 + 1000);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[44099], 1000);
}

TEST(PeakLimit, FailedInputGivesAFailedStage) {
  LSoundSource failed(kLSoundErrorUnreadable);
  LSoundSource limited(new LSRCPeakLimit(failed, kLSoundMaxSample16));
  EXPECT_EQ(limited.GetErrorCode(), kLSoundErrorInputFailed);
  std::vector<int> out(500, 5);
  limited.Read(out.data(), 500);
  EXPECT_EQ(out, std::vector<int>(500, 0));
}

}  // namespace
