/*
 * Runs a table of display aspects and frame sizes through the pixel aspect function.
 */
#include "llib/media/avi_format_probe.h"

#include <gtest/gtest.h>

namespace {

TEST(AspectRatioToFFMPEGSampleAspectRatio, GivesThePixelShapeWithinWhatEncodersStore) {
  // The rows include unset and half-set aspects, an unreduced 32:18, and a width of 0. For 1:1 at
  // 1001x1000 the exact answer is 1000:1001, beyond the limit of 255, so 1:1 is expected.
  struct Case {
    LAspectRatio aspect;
    int width, height, num, den;
  } cases[] = {
      {{16, 9}, 720, 576, 64, 45},  {{4, 3}, 720, 576, 16, 15}, {{16, 9}, 1920, 1080, 1, 1},
      {{4, 3}, 720, 480, 8, 9},     {{0, 0}, 720, 576, 1, 1},   {{16, 0}, 720, 576, 1, 1},
      {{32, 18}, 1920, 1080, 1, 1}, {{1, 1}, 1001, 1000, 1, 1}, {{16, 9}, 1440, 1080, 4, 3},
      {{4, 3}, 0, 576, 1, 1},
  };
  for (const Case& c : cases) {
    LRational sar = LAspectRatioToFFMPEGSampleAspectRatio(c.aspect, c.width, c.height);
    EXPECT_EQ(sar.num, c.num) << c.aspect.num << ":" << c.aspect.den << " at " << c.width << "x"
                              << c.height;
    EXPECT_EQ(sar.den, c.den) << c.aspect.num << ":" << c.aspect.den << " at " << c.width << "x"
                              << c.height;
  }
}

}  // namespace
