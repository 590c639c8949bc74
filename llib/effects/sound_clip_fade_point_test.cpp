/*
 * Checks that a fade point's stored volume starts at 0 dB and one level fills both sides.
 */
#include "llib/effects/sound_clip_fade_point.h"

#include <gtest/gtest.h>

TEST(PannedVolumeTest, DefaultsToUnityAndOneLevelSetsBothSides) {
  LSoundClipFadePoint point;
  EXPECT_EQ(point.volume.left.GetDB(), 0.0f);
  EXPECT_EQ(point.volume.right.GetDB(), 0.0f);
  LPannedVolume both(LdB<float>(-6.5f));
  EXPECT_EQ(both.left.GetDB(), -6.5f);
  EXPECT_EQ(both.right.GetDB(), -6.5f);
}
