/*
 * Tests the channel conversion by itself and then together with resampling. Sources built from
 * sample vectors go through the converters, and the output is compared with tables or with the
 * original samples. The last test looks inside the chain of stages to see how many channels the
 * resampler has to handle.
 */
#include "llib/media/convert_channels.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/convert_rate.h"
#include "llib/media/convert_source_rate_channels.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

LSoundSource Source(int rate, unsigned char channels, std::vector<int> samples) {
  return LSoundSource(new VectorSource(rate, channels, kLSoundMaxSample16, std::move(samples)));
}

TEST(ConvertChannels, MapsFramesAsTheTableSays) {
  // The first row covers rounding: 3 and -4 give -1 / 2 = 0, truncated toward zero. The second
  // would wrap if the pair were summed in 32 bits.
  struct Case {
    unsigned char from, to;
    std::vector<int> in, out;
  } cases[] = {
      {2, 1, {3, -4, 3, 4, -3, 4, 7, -7}, {0, 3, 0, 0}},
      {2, 1, {INT32_MAX, INT32_MAX}, {INT32_MAX}},
      {1, 2, {5, -6}, {5, 5, -6, -6}},
      {5, 2, {1, 2, 3, 4, 5, 10, 20, 30, 40, 50}, {1, 2, 10, 20}},
      {2, 6, {1, 2}, {1, 2, 1, 2, 1, 2}},
      {1, 6, {9}, {9, 9, 9, 9, 9, 9}},
      {4, 3, {1, 2, 3, 4}, {1, 2, 3}},
      {6, 2, {1, 2, 3, 4, 5, 6}, {1, 2}},
  };
  for (const Case& c : cases) {
    LSoundSource input = Source(44100, c.from, c.in);
    LSoundSource out = LSPConvChannels(c.to).OpenSource(input);
    EXPECT_EQ(out.GetChannels(), c.to);
    EXPECT_EQ(out.GetSampleRate(), 44100);
    // No expected output contains -99, so a sample that Read leaves unwritten fails the
    // comparison.
    std::vector<int> got(c.out.size(), -99);
    out.Read(got.data(), int(c.out.size() / c.to));
    EXPECT_EQ(got, c.out) << int(c.from) << " to " << int(c.to);
  }
}

TEST(ConvertChannels, ReturnsTheInputWhenNothingIsToDo) {
  LSoundSource stereo = Source(44100, 2, {});
  EXPECT_TRUE(LSPConvChannels(2).OpenSource(stereo) == stereo);
  EXPECT_TRUE(LSPConvChannels(0).OpenSource(stereo) == stereo);
  LSoundSource failed(kLSoundErrorUnreadable);
  EXPECT_TRUE(LSPConvChannels(2).OpenSource(failed) == failed);
  // Built directly, because OpenSource returns the input for a target of 0 and never reaches this
  // constructor.
  LSRCConvChannelsN zero(stereo, 0);
  EXPECT_EQ(zero.GetChannels(), 1);
  EXPECT_EQ(zero.GetErrorCode(), kLSoundErrorBadFormat);
}

// Mono copied to both channels averages back to itself, (a + a) / 2 = a, so the comparison can be
// exact.
TEST(ConvertChannels, MonoToStereoAndBackIsIdentityForReadsOfAnySize) {
  std::vector<int> mono = soundtest::Sine(30000, 1, 400000, 0.01);
  LSoundSource input = Source(48000, 1, mono);
  LSoundSource stereo = LSPConvChannels(2).OpenSource(input);
  LSoundSource back = LSPConvChannels(1).OpenSource(stereo);
  EXPECT_EQ(back.GetEndSample(), 30000);
  EXPECT_EQ(soundtest::ReadAll(back, 30000, 20000), mono);  // more than the work buffer
}

TEST(ConvertSourceRateChannels, DropsChannelsBeforeAndAddsThemAfterResampling) {
  // resampledChannels is the smaller of the two counts: 6 to 2 resamples 2 channels, and 1 to 2
  // resamples 1.
  struct Case {
    unsigned char from, to;
    unsigned char resampledChannels;
  } cases[] = {{6, 2, 2}, {1, 2, 1}, {2, 2, 2}, {2, 1, 1}};
  for (const Case& c : cases) {
    LSoundSource source = Source(48000, c.from, {});
    LSPConvertSourceRateChannels(44100, c.to, source);
    EXPECT_EQ(source.GetSampleRate(), 44100);
    EXPECT_EQ(source.GetChannels(), c.to);
    // Find the resampler in the chain.
    LSoundSource at = source;
    LSRCConvertRate* converter = nullptr;
    // Walks from the output back toward the input. The ASSERT ends the test at a stage that is no
    // LSoundProcessBase, so a chain without a resampler fails there.
    while (!converter) {
      converter = dynamic_cast<LSRCConvertRate*>(at.Get());
      auto* stage = dynamic_cast<LSoundProcessBase*>(at.Get());
      ASSERT_TRUE(stage);
      if (!converter) at = stage->GetInput();
    }
    EXPECT_EQ(converter->GetChannels(), c.resampledChannels) << int(c.from) << " to " << int(c.to);
  }
  LSoundSource same = Source(44100, 2, {});
  // The call takes its source by reference and may replace it, so a second handle is passed and
  // the first kept for comparison.
  LSoundSource handle = same;
  LSPConvertSourceRateChannels(44100, 2, handle);
  EXPECT_TRUE(handle == same);
}

}  // namespace
