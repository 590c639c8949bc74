/*
 * Checks each spectrum step against values worked out from its formula, then the IMDCT by a round
 * trip through a forward transform written out here, and last the SSE paths against the scalar
 * ones. Header and Side build the smallest inputs the steps need, and each test changes just the
 * fields it is about. Random input comes from fixed seeds, so a failure repeats exactly.
 */
#include "llib/media/mp3_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "llib/gen/cpu_features.h"
#include "llib/media/mp3_band_tables.h"

namespace {

const double kPi = std::acos(-1.0);

LMP3Header Header(int version, int rateIndex, int mode = 1, int modeExtension = 0) {
  LMP3Header h;
  h.version = version;
  h.sampleRateIndex = rateIndex;
  h.bitRate = 128000;
  h.mode = mode;
  h.modeExtension = modeExtension;
  return h;
}

LMP3SideInfo Side(int blockType = 0, int mixed = 0) {
  LMP3SideInfo s = {};
  s.global_gain = 214;  // x2
  s.block_type = blockType;
  s.mixed_block_flag = mixed;
  // Out of range on purpose for a row number: MPEG-1 headers ignore it, and other versions clamp
  // it to 1.
  s.intensity_scale = 2;
  return s;
}

TEST(MP3Spectrum, RequantisationScalesEachBandAndWindow) {
  const LMP3Header h = Header(0, 0);
  const int16_t* l = LMP3BandTables::sfb_start_long[0][0];
  const int16_t* s = LMP3BandTables::sfb_start_short[0][0];
  // With every line at 1, each output is the factor its band received.
  std::vector<float> lines(576, 1.0f);
  LMP3SideInfo side = Side();
  side.preflag = 1;
  LMP3ScaleFactors sf;
  sf.l[3] = 2;
  LMP3RequantizeSpectrum(h, side, sf, lines.data());
  EXPECT_FLOAT_EQ(lines[l[3]], 1.0f);                   // 2 x 2^(-2/2)
  EXPECT_FLOAT_EQ(lines[l[11]], 2 * std::sqrt(0.5f));  // pretab 1
  EXPECT_FLOAT_EQ(lines[l[18]], 2 * std::pow(2.0f, -1.5f));  // pretab 3
  // Band 21 still gets the global gain of 2, with nothing taken off.
  EXPECT_FLOAT_EQ(lines[575], 2.0f);                   // the last band has no scalefactor

  side = Side(2);
  side.scalefac_scale = 1;
  side.subblock_gain[1] = 4;
  // A fresh object drops the long scalefactor set above, leaving s[5][1] as the one non-zero
  // entry.
  sf = LMP3ScaleFactors{};
  sf.s[5][1] = 1;
  std::fill(lines.begin(), lines.end(), 1.0f);
  LMP3RequantizeSpectrum(h, side, sf, lines.data());
  EXPECT_FLOAT_EQ(lines[s[5] + 1], 2 * std::pow(2.0f, -3.0f));  // gain 2^-2, scalefactor 2^(-2/2)
  EXPECT_FLOAT_EQ(lines[s[5] + 3 + 1], 2 * std::pow(2.0f, -3.0f));
  // Window 0 of the same band has neither subblock gain nor scalefactor, so its line shows that
  // window 1's factor did not leak into its neighbour.
  EXPECT_FLOAT_EQ(lines[s[5]], 2.0f);
  EXPECT_FLOAT_EQ(lines[s[6] + 1], 2 * 0.25f);
}

TEST(MP3Spectrum, IntensityStereoSplitsTheLeftChannelInTheRowsRatios) {
  struct Case {
    int version, intensityScale, row;
  };
  // The row follows from the other two: version 0 gives row 2 whatever the scale, version 1 takes
  // the scale itself.
  for (Case c : {Case{0, 2, 2}, Case{1, 0, 0}, Case{1, 1, 1}}) {
    const LMP3Header h = Header(c.version, 0, 1, 3);  // intensity and mid/side
    const int16_t* l = LMP3BandTables::sfb_start_long[c.version][0];
    std::vector<float> left(576, 0.0f), right(576, 0.0f);
    // Values 1 to 7, never zero, so a wrong ratio shows on any line.
    for (int i = 0; i < 576; ++i) left[i] = 1.0f + i % 7;
    right[l[5]] = 0.5f;  // the highest non-zero line of the right channel: in band 5
    LMP3SideInfo side = Side();
    side.intensity_scale = c.intensityScale;
    LMP3ScaleFactors sf;
    // Positions cycle through 1, 2, 3, which are valid in all three rows, since MPEG-1 stops at 6.
    for (int b = 0; b < 21; ++b) sf.l[b] = b % 3 + 1;
    sf.l[9] = 7;  // no intensity: mid/side
    std::vector<float> l0 = left;
    LMP3JointStereoProcessing(h, side, sf, left.data(), right.data());
    const auto& kl = LMP3BandTables::Kl()[c.row];
    const auto& kr = LMP3BandTables::Kr()[c.row];
    for (int b = 6; b < 22; ++b) {
      // Band 21 is expected to borrow band 20's position, here 20 % 3 + 1 = 3.
      const int position = b == 21 ? sf.l[20] : sf.l[b];
      for (int i = l[b]; i < l[b + 1]; ++i) {
        if (position == 7) {
          // The right channel is zero up here, so sum and difference both come to the left value
          // times sqrt(1/2).
          EXPECT_FLOAT_EQ(left[i], l0[i] * std::sqrt(0.5f)) << i;
          EXPECT_FLOAT_EQ(right[i], l0[i] * std::sqrt(0.5f)) << i;
        } else {
          EXPECT_FLOAT_EQ(left[i], l0[i] * kl[position]) << i;
          EXPECT_FLOAT_EQ(right[i], l0[i] * kr[position]) << i;
        }
      }
    }
    // Below the region: mid/side.
    EXPECT_FLOAT_EQ(left[l[5]], (l0[l[5]] + 0.5f) * std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(right[l[5]], (l0[l[5]] - 0.5f) * std::sqrt(0.5f));
  }
}

TEST(MP3Spectrum, AliasReductionRotatesOnlyAtLongBoundaries) {
  struct Case {
    int version, rateIndex, blockType, mixed, boundaries;
  };
  // In order: a long block with all 31 boundaries, a mixed block with 36 long lines, one with 72,
  // and a pure short block that must come back unchanged.
  for (Case c : {Case{0, 0, 0, 0, 31}, Case{0, 0, 2, 1, 1}, Case{2, 2, 2, 1, 3}, Case{0, 0, 2, 0, 0}}) {
    std::mt19937 random(3);
    std::vector<float> lines(576);
    for (float& v : lines) v = float(random() % 2000) / 1000.0f - 1.0f;
    std::vector<float> before = lines;
    LMP3AliasReduction(Header(c.version, c.rateIndex), Side(c.blockType, c.mixed), lines.data());
    double e0 = 0, e1 = 0;
    for (int i = 0; i < 576; ++i) {
      e0 += before[i] * before[i];
      e1 += lines[i] * lines[i];
      const int sb = (i + 9) / 18;  // the nearest boundary
      const bool near = std::abs(i + 0.5 - 18 * sb) < 8 && sb >= 1 && sb <= c.boundaries;
      if (!near) {
        EXPECT_EQ(lines[i], before[i]) << i;
      }
    }
    // Each butterfly is a rotation, so the total energy stays the same but for rounding.
    EXPECT_NEAR(e0, e1, 1e-3);
    if (c.boundaries) {
      // The last expected boundary must really have been processed; the loop above would also pass
      // if nothing had changed.
      EXPECT_NE(lines[18 * c.boundaries], before[18 * c.boundaries]);
    }
  }
}

// Forward transforms of a known signal, then the IMDCT with its overlap: the signal comes
// back (times M/2 of the block length M), frequency inversion undone.
TEST(MP3Spectrum, IMDCTAndOverlapRebuildWhatAnMDCTAnalysed) {
  for (int blockType : {0, 2}) {
    // One even and one odd subband, since only the odd one has samples negated.
    for (int subband : {0, 5}) {
      std::mt19937 random(5);
      const int granules = 6;
      std::vector<double> x(18 * (granules + 2), 0.0);
      for (size_t i = 18; i < x.size(); ++i) x[i] = double(random() % 2000) / 1000.0 - 1.0;
      // One object serves all granules of a run, because the second half of each block waits in
      // its overlap for the next call.
      LMP3IMDCT imdct;
      const LMP3Header h = Header(0, 0);
      std::vector<double> out;
      for (int g = 0; g < granules; ++g) {
        std::vector<float> lines(576, 0.0f);
        // Blocks of 36 samples advance by 18, so each shares half its samples with the next, as
        // the overlap requires.
        const double* block = x.data() + 18 * g;
        if (blockType == 0) {
          for (int k = 0; k < 18; ++k) {
            double sum = 0;
            for (int n = 0; n < 36; ++n)
              sum += std::sin(kPi / 36 * (n + 0.5)) * block[n] * std::cos(kPi / 72 * (2 * n + 19) * (2 * k + 1));
            lines[18 * subband + k] = float(sum);
          }
        } else {
          // Each short window analyses the 12 samples from 6 + 6w on and stores its coefficients
          // at 3k + w, the places and the interleaving that ShortBlocks expects.
          for (int w = 0; w < 3; ++w)
            for (int k = 0; k < 6; ++k) {
              double sum = 0;
              for (int n = 0; n < 12; ++n)
                sum += std::sin(kPi / 12 * (n + 0.5)) * block[6 + 6 * w + n] * std::cos(kPi / 24 * (2 * n + 7) * (2 * k + 1));
              lines[18 * subband + 3 * k + w] = float(sum);
            }
        }
        float slots[18][64];
        imdct.IMDCTSynthesize(h, Side(blockType), lines.data(), 0, slots);
        for (int t = 0; t < 18; ++t) out.push_back(slots[t][subband] * ((subband & 1) && (t & 1) ? -1 : 1));
      }
      // Neither transform is normalised, so the gain is half the number of coefficients: 18 / 2 =
      // 9 for a long block, 6 / 2 = 3 for a short window.
      const double scale = blockType == 0 ? 9.0 : 3.0;
      // The first granule lacks the half before it; short blocks start 6 samples in.
      for (size_t i = 18 + 6; i < out.size(); ++i) ASSERT_NEAR(out[i], scale * x[i], 1e-3) << blockType << " " << i;
    }
  }
}

}  // namespace

namespace {

// The vector paths give what the scalar ones give, to the bit.
TEST(MP3Spectrum, VectorAndScalarPathsAgree) {
  // The flag is a global shared with other tests, so its value is kept here and put back after the
  // loop.
  const bool sse = gbOptCPUSupportSSE;
  std::vector<float> results[2][2];
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 forces the scalar path and pass 1 uses what the CPU supports. Without SSE both passes
    // are scalar and agree trivially.
    gbOptCPUSupportSSE = pass == 0 ? false : sse;
    // Seeding inside the loop gives both passes the same input.
    std::mt19937 random(9);
    std::vector<float> left(576), right(576);
    for (int i = 0; i < 576; ++i) {
      left[size_t(i)] = float(random() % 20000) / 7.0f - 1000;
      right[size_t(i)] = float(random() % 20000) / 3.0f - 3000;
    }
    LMP3SideInfo side = Side();
    side.global_gain = 187;
    LMP3ScaleFactors sf;
    for (int b = 0; b < 21; ++b) sf.l[b] = b % 5;
    // left is scaled twice in a row, by the band tables of two versions, so ScaleLines meets more
    // than one set of band limits before the results are compared.
    for (int version : {0, 1}) {
      LMP3RequantizeSpectrum(Header(version, 1), side, sf, left.data());
    }
    // Mode extension 2 is mid/side without intensity, which sends all 576 lines through MidSide in
    // one call.
    LMP3JointStereoProcessing(Header(0, 0, 1, 2), side, sf, left.data(), right.data());
    results[pass][0] = left;
    results[pass][1] = right;
  }
  gbOptCPUSupportSSE = sse;
  // Vector equality compares the floats exactly, with no tolerance, so a change in the order or
  // number of roundings in one path fails here.
  EXPECT_EQ(results[0][0], results[1][0]);
  EXPECT_EQ(results[0][1], results[1][1]);
}

}  // namespace
