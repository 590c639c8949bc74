/*
 * Tests the mapping between channel counts, layouts and library masks, and then the mix itself on
 * short scripted sources. The mix tests compare levels with each other instead of with exact
 * values, so they do not depend on the matrix's coefficients.
 */
#include "llib/media/surround_sound_mix.h"

#include <gtest/gtest.h>

#include "llib/media/sound_test_support.h"

namespace {

// Known layouts must survive the trip to a mask and back with the same channel count. Six channels
// default to the variant with back speakers, not to plain 5.1.
TEST(SpeakerLayout, DefaultLayoutsOfTheLibraryAreKnown) {
  const struct {
    int channels;
    LSpeakerLayout layout;
  } kCases[] = {{1, kLSpeakerLayoutMono},    {2, kLSpeakerLayoutStereo},  {6, kLSpeakerLayout5Point1Back},
                {8, kLSpeakerLayout7Point1}, {0, kLSpeakerLayoutUnknown}, {9, kLSpeakerLayoutUnknown}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.channels);
    EXPECT_EQ(LSpeakerLayoutDefault(c.channels), c.layout);
    if (c.layout != kLSpeakerLayoutUnknown) {
      EXPECT_EQ(LSpeakerLayoutChannels(c.layout), c.channels);
      EXPECT_EQ(LSpeakerLayoutFromFFmpeg(LSpeakerLayoutToFFmpeg(c.layout)), c.layout);
    }
  }
  EXPECT_EQ(LSpeakerLayoutFromFFmpeg(AV_CH_LOW_FREQUENCY), kLSpeakerLayoutUnknown);
}

TEST(SurroundSoundMix, FoldsTheCentreIntoBothSidesAndDropsNothingElse) {
  // Frame 0 only the centre, frame 1 only the left front, frame 2 only the right
  // surround (5.1 order: FL FR FC LFE SL SR).
  std::vector<int> in = {0, 0, 100000, 0, 0, 0,  //
                         100000, 0, 0, 0, 0, 0,  //
                         0, 0, 0, 0, 0, 100000};
  LSoundSource source(new soundtest::VectorSource(48000, 6, 524287, in));
  // The process object is a temporary; the source it opens holds what it needs and is read after
  // the object has gone.
  LSoundSource mixed = LPRSurroundSoundMix(kLSpeakerLayout5Point1, kLSpeakerLayoutStereo).OpenSource(source);
  ASSERT_FALSE(mixed.Error());
  ASSERT_EQ(mixed.GetChannels(), 2);
  EXPECT_EQ(mixed.GetEndSample(), 3);
  const std::vector<int> out = soundtest::ReadAll(mixed, 3, 2);
  // Output samples are left, right per frame: out[0] and out[1] come from the centre, out[2] and
  // out[3] from the left front, out[4] and out[5] from the right surround.
  EXPECT_GT(out[0], 0);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_GT(out[2], out[0]);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[4], 0);
  EXPECT_GT(out[5], 0);
  // No output may exceed the single input level of 100000.
  for (int s : out) EXPECT_LE(s, 100000);
}

// The first pair fails because 5.1 needs six channels and the source has two, the second because
// an unknown target has none. Equal layouts must return the very same source object, not a
// wrapper.
TEST(SurroundSoundMix, RefusesLayoutsThatDoNotFitTheSource) {
  LSoundSource stereo(new soundtest::VectorSource(48000, 2, 524287, {1, 2}));
  EXPECT_TRUE(LPRSurroundSoundMix(kLSpeakerLayout5Point1, kLSpeakerLayoutStereo).OpenSource(stereo).Error());
  EXPECT_TRUE(LPRSurroundSoundMix(kLSpeakerLayoutStereo, kLSpeakerLayoutUnknown).OpenSource(stereo).Error());
  EXPECT_EQ(LPRSurroundSoundMix(kLSpeakerLayoutStereo, kLSpeakerLayoutStereo).OpenSource(stereo).Get(),
            stereo.Get());
}

}  // namespace
