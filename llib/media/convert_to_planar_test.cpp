/*
 * Checks the in-place de-interleaving with positive left and negative right samples, so that a
 * sample in the wrong half shows at once.
 */
#include "llib/media/convert_to_planar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ConvertToPlanar, PutsTheLeftSamplesFirstAndTheRightSecond) {
  std::vector<int32_t> samples = {1, -1, 2, -2, 3, -3, 4, -4};
  std::vector<int32_t> scratch(samples.size());
  EXPECT_TRUE(LConvertToPlanar(samples.data(), scratch.data(), samples.size() * 4, samples.size()));
  EXPECT_EQ(samples, (std::vector<int32_t>{1, 2, 3, 4, -1, -2, -3, -4}));

  // Five samples give a half of 2, so the 9 stays where it was and only the four slots before it
  // are compared.
  std::vector<int32_t> odd = {1, -1, 2, -2, 9};
  std::vector<int32_t> oddScratch(odd.size());
  LConvertToPlanar(odd.data(), oddScratch.data(), odd.size() * 4, odd.size());
  EXPECT_EQ(std::vector<int32_t>(odd.begin(), odd.begin() + 4),
            (std::vector<int32_t>{1, 2, -1, -2}))
      << "an odd count drops the last sample";
}

}  // namespace
