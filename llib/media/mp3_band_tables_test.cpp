/*
 * Checks the tables by the properties that decoding relies on, with a few fixed values to pin
 * single entries. Boundaries must rise from 0 to 576, channel ratios must follow their formulas,
 * and each reorder table must use every index exactly once. The reorder cases take their expected
 * positions from the short-band boundaries.
 */
#include "llib/media/mp3_band_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(MP3BandTables, BandsRiseToTheGranuleEnd) {
  for (int v = 0; v < 3; ++v)
    for (int r = 0; r < 3; ++r) {
      const int16_t* l = LMP3BandTables::sfb_start_long[v][r];
      const int16_t* s = LMP3BandTables::sfb_start_short[v][r];
      EXPECT_EQ(l[0], 0);
      EXPECT_EQ(l[22], 576);
      EXPECT_EQ(s[0], 0);
      EXPECT_EQ(s[13], 576);
      EXPECT_TRUE(std::is_sorted(l, l + 23));
      // Build divides each short band evenly among three windows, so a remainder would leave
      // entries unset.
      for (int b = 0; b < 13; ++b) EXPECT_EQ((s[b + 1] - s[b]) % 3, 0) << v << r << b;
    }
  // MPEG-2.5 at 8 kHz has bands of its own.
  EXPECT_EQ(LMP3BandTables::sfb_start_long[2][2][16], 476);
  EXPECT_EQ(LMP3BandTables::sfb_start_short[2][2][3], 72);
}

TEST(MP3BandTables, IntensityRowsFollowTheirRatios) {
  const auto& kl = LMP3BandTables::Kl();
  const auto& kr = LMP3BandTables::Kr();
  const double pi = std::acos(-1.0);
  for (int p = 0; p < 6; ++p) {
    EXPECT_NEAR(kl[2][p] + kr[2][p], 1.0, 1e-6);
    // Written as a product because the left share is 0 at position 0; position 6, where the
    // tangent has no finite value, is compared exactly below.
    EXPECT_NEAR(kl[2][p], kr[2][p] * std::tan(p * pi / 12), 1e-6) << p;
  }
  EXPECT_EQ(kl[2][6], 1.0f);
  EXPECT_EQ(kr[2][6], 0.0f);
  for (int row = 0; row < 2; ++row) {
    const double step = row == 0 ? std::pow(2.0, -0.25) : std::sqrt(0.5);
    EXPECT_EQ(kl[row][0], 1.0f);
    EXPECT_EQ(kr[row][0], 1.0f);
    for (int p = 1; p < 32; ++p) {
      // Odd positions lower the left channel, even ones the right, a step each pair.
      const double lower = std::pow(step, (p + 1) / 2);
      EXPECT_NEAR(p & 1 ? kl[row][p] : kr[row][p], lower, 1e-6) << row << " " << p;
      EXPECT_EQ(p & 1 ? kr[row][p] : kl[row][p], 1.0f);
    }
  }
  for (int i = 0; i < 8; ++i) {
    // Unit length means a butterfly built from the pair keeps the energy of the two lines it
    // mixes.
    EXPECT_NEAR(LMP3BandTables::Cs[i] * LMP3BandTables::Cs[i] + LMP3BandTables::Ca[i] * LMP3BandTables::Ca[i], 1.0, 1e-6);
    EXPECT_LT(LMP3BandTables::Ca[i], 0.0f);
  }
}

TEST(MP3ReorderTables, ShortWindowsInterleaveAndMixedBlocksKeepTheirLongLines) {
  struct Case {
    int version, rateIndex, longLines;
  };
  // The third number is the start of short band 3, below which mixed blocks keep the long order.
  for (Case c : {Case{0, 0, 36}, Case{1, 2, 36}, Case{2, 2, 72}}) {
    LMP3ReorderTables t;
    ASSERT_TRUE(t.Build(c.version, c.rateIndex));
    for (const uint16_t* table : {t.identity, t.shortBlocks, t.mixedBlocks}) {
      std::vector<uint16_t> sorted(table, table + 576);
      std::sort(sorted.begin(), sorted.end());
      // A sorted copy equal to 0 to 575 shows that no position is missing or used twice.
      for (int i = 0; i < 576; ++i) ASSERT_EQ(sorted[size_t(i)], i);
    }
    for (int i = 0; i < 576; ++i) EXPECT_EQ(t.mixedBlocks[i], i < c.longLines ? i : t.shortBlocks[i]);
    // Band 3's window 1 starts right after its window 0 when decoded, and lands on the
    // band's second line.
    const int start = LMP3BandTables::sfb_start_short[c.version][c.rateIndex][3];
    const int width = (LMP3BandTables::sfb_start_short[c.version][c.rateIndex][4] - start) / 3;
    // For the first case, start is 36 and width 4: entry 40 maps to 37, and entry 37, the second
    // line of window 0, to 39.
    EXPECT_EQ(t.shortBlocks[start + width], start + 1);
    EXPECT_EQ(t.shortBlocks[start + 1], start + 3);
  }
  LMP3ReorderTables t;
  // Both calls are one past the last valid index.
  EXPECT_FALSE(t.Build(3, 0));
  EXPECT_FALSE(t.Build(0, 3));
}

}  // namespace
