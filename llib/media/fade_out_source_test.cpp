/*
 * Checks a fade applied while a source is read, then the fader on its own. The first test pulls
 * constant samples through the fade-out in blocks of 4,096 and compares three stretches:
 * untouched, falling, held. The second drives one ramp through differently sized calls, because a
 * ramp must carry on across buffer boundaries. Both expect the held level from the coarse 1/512
 * gain, not from the exact target.
 */
#include "llib/media/fade_out_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/decibel.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

// Constant input makes each output sample show its gain directly. At 48,000 Hz the half second is
// 24,000 samples, and since the ramp begins at a read boundary it ends at 482,752, so the 520,000
// requested reach into the held part.
TEST(FadeOut, FadesTheLastHalfSecondBy20dB) {
  const int rate = 48000;
  LSoundSource input(
      new VectorSource(rate, 1, kLSoundMaxSample16, std::vector<int>(600000, 100000)));
  LSoundSource faded(new QMFadeOutSource(input, 480000));
  EXPECT_EQ(faded.GetEndSample(), 480000);  // the input is longer
  std::vector<int> out = soundtest::ReadAll(faded, 520000, 4096);
  // 456,000 = 480,000 - 24,000 falls inside the read that starts at 454,656; the first
  // read at or after it starts at 458,752.
  const size_t first = 458752;
  for (size_t i = 0; i < first; ++i) ASSERT_EQ(out[i], 100000) << i;
  EXPECT_LT(out[first], 100000);
  EXPECT_GT(out[first], 99000);
  for (size_t i = first + 1; i < first + 24000; ++i) ASSERT_LE(out[i], out[i - 1]) << i;
  EXPECT_NEAR(out[first + 23999], 10000, 10);
  // Then -20 dB as the quick gain: (1677722 >> 15) / 512.
  int held = (100000 * (LdB<signed char>(-20).GetLin() >> 15)) >> 9;
  for (size_t i = first + 24000; i < out.size(); ++i) ASSERT_EQ(out[i], held) << i;
  EXPECT_EQ(held, 9960);

  // Shorter input: its own end.
  LSoundSource shortInput(new VectorSource(rate, 1, kLSoundMaxSample16, std::vector<int>(1000, 1)));
  EXPECT_EQ(QMFadeOutSource(shortInput, 480000).GetEndSample(), 1000);
}

TEST(Fader, RampsInChunksAndHoldsTheTarget) {
  struct Case {
    int32_t from, to;
    int ramp;
    std::vector<int> reads;
  } cases[] = {{1 << 24, 0, 5000, {6000}},
               {1 << 24, 0, 5000, {1, 2047, 2048, 1000, 904}},
               {1 << 24, LdB<signed char>(-20).GetLin(), 24000, {4096}},
               {0, 1 << 24, 3, {10}}};
  for (const Case& c : cases) {
    // Both channels of a frame get one gain.
    int frames = 0;
    for (int n : c.reads) frames += n;
    std::vector<int> buffer(size_t(frames) * 2, 300000);
    LFader fader(c.from, c.to, c.ramp);
    int done = 0;
    for (int n : c.reads) {
      fader.ApplyFade(buffer.data() + size_t(done) * 2, n, 2);
      done += n;
    }
    for (int f = 0; f < frames; ++f) {
      ASSERT_EQ(buffer[size_t(2 * f)], buffer[size_t(2 * f + 1)]) << f;
      if (f > 0 && c.to < c.from) {
        ASSERT_LE(buffer[size_t(2 * f)], buffer[size_t(2 * f - 2)]) << f;
      }
    }
    if (frames > c.ramp) {
      EXPECT_EQ(fader.GetCurrentGain(), c.to);
      EXPECT_EQ(buffer.back(), (300000 * (c.to >> 15)) >> 9);
      // The last ramp frame is still one step short of the target, hence the tolerance. For the
      // three-frame ramp it has two thirds of full gain, about 200,000 of 300,000, within 100,002.
      EXPECT_NEAR(buffer[size_t(2 * (c.ramp - 1))], LQ24Product(300000, c.to), 300000 / c.ramp + 2);
    }
  }
}

}  // namespace
