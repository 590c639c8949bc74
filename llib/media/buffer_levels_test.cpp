#include "llib/media/buffer_levels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

TEST(BufferLevels, Peaks) {
  std::vector<int> zeros(64, 0);
  EXPECT_EQ(GetBufferPeak(zeros.data(), 32, 2), 0);
  int pair[2] = {5, -7};
  EXPECT_EQ(GetBufferPeak(pair, 0, 2), 0);
  EXPECT_EQ(GetBufferPeak(pair, -3, 2), 0);
  EXPECT_EQ(GetBufferPeak(pair, 1, 2), 7);
  EXPECT_EQ(GetBufferPeakChan(0, pair, 1, 2), 5);
  EXPECT_EQ(GetBufferPeakChan(1, pair, 1, 2), 7);
  EXPECT_EQ(GetBufferPeakChan(2, pair, 1, 2), 0);  // no such channel
  int extreme[3] = {INT32_MIN, 3, INT32_MAX};
  EXPECT_EQ(GetBufferPeak(extreme, 3, 1), INT32_MAX);
  // Channels beyond the first take every n-th sample only.
  int stereo[6] = {1, -100, 2, 50, -3, 4};
  EXPECT_EQ(GetBufferPeakChan(0, stereo, 3, 2), 3);
  EXPECT_EQ(GetBufferPeakChan(1, stereo, 3, 2), 100);
}

TEST(BufferLevels, PeakLevels) {
  struct Case {
    int peak;
    int db;
  } cases[] = {{0, -127}, {1, -114}, {1 << 18, -6}, {1 << 19, 0}, {(1 << 19) - 1, 0}, {0x7FFF0, 0},
               {1 << 20, 6}, {0x200000, 12}, {INT32_MAX, 72}};
  for (const Case& c : cases) {
    int samples[2] = {0, -c.peak};
    EXPECT_EQ(GetBufferPeakDBChan(1, samples, 1, 2).GetDB(), c.db) << c.peak;
  }
}

TEST(BufferLevels, MeanSquares) {
  int one = 1 << 19;
  EXPECT_EQ(GetBufferMeanSquare(&one, 1, 1), 1u << 28);
  EXPECT_EQ(GetBufferMeanSquare(&one, 0, 1), 0u);
  // (s >> 5)^2 sums to 5 here, below the 13 low bits that the sums drop.
  int small[4] = {31, -32, 64, 0};
  EXPECT_EQ(GetBufferMeanSquare(small, 4, 1), 0u);
  EXPECT_EQ(GetBufferMeanSquareChan(1, small, 2, 2), 0u);
  std::vector<int> loud(1000, 1 << 19);
  EXPECT_EQ(GetBufferMeanSquare(loud.data(), 500, 2), 1u << 28);
  // Mixes may lie well above full scale: the squares and sums must not wrap.
  std::vector<int> mix(4096, 0x1FFFFF);
  EXPECT_EQ(GetBufferMeanSquare(mix.data(), 4096, 1), uint32_t(65535) * 65535 / 8192 * 8192);
  std::vector<int> beyond(16, INT32_MIN);
  EXPECT_EQ(GetBufferMeanSquare(beyond.data(), 16, 1), UINT32_MAX);
}

TEST(BufferLevels, RMSLevels) {
  std::vector<int> silence(100, 0);
  EXPECT_EQ(GetBufferRMSDB(silence.data(), 50, 2).GetDB(), -127);

  // A full-scale sine measures 0 dB RMS, half scale -6 dB; over a whole number of periods.
  std::vector<int> full = soundtest::Sine(48000, 2, 524287, 1000.0 / 48000);
  EXPECT_EQ(GetBufferRMSDB(full.data(), 48000, 2).GetDB(), 0);
  EXPECT_EQ(GetBufferRMSDBChan(1, full.data(), 48000, 2).GetDB(), 0);
  std::vector<int> half = soundtest::Sine(48000, 1, 262144, 440.0 / 48000);
  EXPECT_EQ(GetBufferRMSDB(half.data(), 48000, 1).GetDB(), -6);
  // A full-scale square wave is 3 dB louder than the sine.
  std::vector<int> square(4800);
  for (int i = 0; i < 4800; ++i) square[i] = (i / 24) % 2 ? 524287 : -524288;
  EXPECT_EQ(GetBufferRMSDB(square.data(), 4800, 1).GetDB(), 3);
  // Quiet enough to clamp.
  int tiny[2] = {32, 0};
  EXPECT_EQ(GetBufferRMSDB(tiny, 2, 1).GetDB(), -127);
}

}  // namespace
