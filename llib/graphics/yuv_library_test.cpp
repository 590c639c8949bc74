/*
 * Stretches a one-row gradient to three times its width and tells the two filters apart by the
 * bytes they produce.
 */
#include "llib/graphics/yuv_library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(YUVLibrary, ARGBScaleFilterChoosesBilinearOrNearest) {
  std::vector<uint8_t> source(8 * 4);
  for (int x = 0; x < 8; ++x)
    for (int c = 0; c < 4; ++c) source[size_t(4 * x + c)] = uint8_t(x * 32);
  for (bool filter : {false, true}) {
    std::vector<uint8_t> out(24 * 4);
    ASSERT_TRUE(LARGBScale(source.data(), 32, 8, 1, out.data(), 96, 24, 1, filter));
    bool onlySourceValues = true;
    // The source bytes run 0, 32, 64 up to 224, so another remainder can only come from blending.
    for (uint8_t v : out) onlySourceValues = onlySourceValues && v % 32 == 0;
    EXPECT_EQ(onlySourceValues, !filter);
  }
  std::vector<uint8_t> out(16);
  // An empty source is refused.
  EXPECT_FALSE(LARGBScale(source.data(), 32, 0, 1, out.data(), 16, 4, 1, true));
}

}  // namespace
