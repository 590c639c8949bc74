/*
 * Checks ordinary rates and the 0 returned for a rate at or next to zero.
 */
#include "llib/media/video_frame_duration.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameDuration, MillisecondsPerFrame) {
  EXPECT_EQ(LGetVideoFrameDuration(25.0), 40.0);
  EXPECT_NEAR(LGetVideoFrameDuration(29.97), 33.3667, 1e-4);
  EXPECT_EQ(LGetVideoFrameDuration(0.0), 0.0);
  EXPECT_EQ(LGetVideoFrameDuration(1e-17), 0.0);
}

}  // namespace
