#include "llib/media/convert_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "llib/media/sine_analysis_test_support.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

LSoundSource Source(int rate, unsigned char channels, std::vector<int> samples,
                    int maxSample = kLSoundMaxSample16, bool streaming = false) {
  return LSoundSource(new VectorSource(rate, channels, maxSample, std::move(samples), streaming));
}

LSRCConvertRate* Converter(const LSoundSource& source) {
  return dynamic_cast<LSRCConvertRate*>(source.Get());
}

TEST(ConvertRate, OpensOneOrTwoStagesOrNone) {
  struct Case {
    int from, to;
    int stages;
    int middle;  // rate of the first stage's output
  } cases[] = {{44100, 48000, 1, 0},     {48000, 8000, 2, 16000}, {44100, 11025, 1, 0},
               {44100, 11024, 2, 22048}, {48000, 44100, 1, 0},    {44100, 44100, 0, 0}};
  for (const Case& c : cases) {
    LSoundSource input = Source(c.from, 2, {});
    LSoundSource out = LSPConvertRate(c.to, false).OpenSource(input);
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_EQ(out.GetSampleRate(), c.to);
    EXPECT_EQ(out.GetChannels(), 2);
    if (c.stages == 0) {
      EXPECT_TRUE(out == input);
      continue;
    }
    LSRCConvertRate* last = Converter(out);
    ASSERT_TRUE(last);
    // Always the narrow margin.
    int inputRate = last->GetInput().GetSampleRate();
    EXPECT_EQ(last->GetCutOff(),
              inputRate < c.to ? 0.975L : (long double)c.to / inputRate - 0.046875L);
    if (c.stages == 1) {
      EXPECT_TRUE(last->GetInput() == input);
    } else {
      LSRCConvertRate* first = Converter(last->GetInput());
      ASSERT_TRUE(first);
      EXPECT_EQ(first->GetSampleRate(), c.middle);
      EXPECT_TRUE(first->GetInput() == input);
    }
  }

  // A failed input passes unconverted; a target below 1 is 44100 Hz with error 3.
  LSoundSource failed(kLSoundErrorUnreadable);
  EXPECT_TRUE(LSPConvertRate(48000, false).OpenSource(failed) == failed);
  LSoundSource input = Source(48000, 1, {});
  LSoundSource zero = LSPConvertRate(0, false).OpenSource(input);
  EXPECT_EQ(zero.GetSampleRate(), 44100);
  EXPECT_EQ(zero.GetErrorCode(), kLSoundErrorBadFormat);
  // A filter table too large to hold gives error 3 and silence, not a crash.
  LSoundSource huge(new LSRCConvertRate(input, 2147483629, false, false));
  EXPECT_EQ(huge.GetErrorCode(), kLSoundErrorBadFormat);
  std::vector<int> out(10, 7);
  huge.Read(out.data(), 10);
  EXPECT_EQ(out, std::vector<int>(10, 0));
}

TEST(ConvertRate, DeclaresTwiceTheInputsMagnitudeUpTo2Pow20) {
  struct Case {
    int in, out;
  } cases[] = {{kLSoundMaxSample16, 0xFFFE0},
               {0x100000, 0x200000},
               {0x100001, 0x100001},
               {kLSoundMaxSampleMix, kLSoundMaxSampleMix}};
  for (const Case& c : cases)
    EXPECT_EQ(LSRCConvertRate(Source(44100, 1, {}, c.in), 48000, false, false).GetMaxSample(),
              c.out);
}

// Output frame n is centred on input position n x M / L, and at the start on the frame at
// which the input stood, with zero history in front of it.
TEST(ConvertRate, FirstOutputIsCentredOnTheStartingFrame) {
  std::vector<int> impulse(400, 0);
  impulse[100] = 10000;
  LSoundSource input = Source(44100, 1, impulse);
  input.SeekSample(100);
  LSoundSource converted(new LSRCConvertRate(input, 48000, false, false));
  LSRCConvertRate* converter = Converter(converted);
  std::vector<int> out(8);
  converted.Read(out.data(), 8);
  // Output k sits 147k/160 frames after the impulse: tap 31 - (147k div 160) of phase 147k mod 160.
  for (int k = 0; k < 8; ++k) {
    int phase = 147 * k % 160;
    int tap = 31 - 147 * k / 160;
    int64_t product = int64_t(converter->GetRow(phase)[tap]) * 10000;
    EXPECT_EQ(out[k], ((product >> 1) + 16384) >> 15) << k;
  }
  EXPECT_EQ(out[0], (int64_t(std::floor(0.975 * 65536 + 0.5)) * 10000 / 2 + 16384) >> 15);
}

TEST(ConvertRate, SeekSetsInputPositionAndPhase) {
  struct Case {
    int64_t seek;
    int64_t inputAfter;  // sought to I - 31 (or I - 32 before the start), then 31 frames read
    int64_t position;
  } cases[] = {{0, -32 + 31, 0}, {1, -32 + 31, 1},     {33, -2 + 31, 33},
               {34, 0 + 31, 34}, {160, 116 + 31, 160}, {48000, 44069 + 31, 48000}};
  for (const Case& c : cases) {
    LSoundSource converted(new LSRCConvertRate(Source(44100, 2, {}), 48000, false, false));
    converted.SeekSample(c.seek);
    int64_t inputPosition = 0;
    EXPECT_TRUE(converted.ControlMessage(kLSoundMsgGetResamplerInputPosition, &inputPosition));
    EXPECT_EQ(inputPosition, c.inputAfter) << c.seek;
    EXPECT_EQ(converted.GetPositionSample(), c.position) << c.seek;
  }

  // After a seek to 0 the first output is centred on input frame 0, as after construction.
  std::vector<int> impulse(100, 0);
  impulse[0] = 20000;
  LSoundSource fresh(new LSRCConvertRate(Source(44100, 1, impulse), 48000, false, false));
  LSoundSource sought(new LSRCConvertRate(Source(44100, 1, impulse), 48000, false, false));
  std::vector<int> skipped(50);
  sought.Read(skipped.data(), 50);
  sought.SeekSample(0);
  std::vector<int> a(40), b(40);
  fresh.Read(a.data(), 40);
  sought.Read(b.data(), 40);
  EXPECT_EQ(a, b);
}

TEST(ConvertRate, PositionAndEndFollowTheRatio) {
  struct Case {
    int from, to;
    int64_t inputStart, read;
    int64_t position;
  } positions[] = {{44100, 48000, 0, 0, 0},         {44100, 48000, 0, 1, 1},
                   {44100, 48000, 0, 9999, 9999},   {44100, 48000, 147, 0, 160},
                   {44100, 48000, 100, 3, 108 + 3}, {48000, 44100, 160, 5, 147 + 5},
                   {48000, 8000, 0, 12345, 12345},  {22050, 44100, 7, 1, 14 + 1}};
  for (const Case& c : positions) {
    LSoundSource input = Source(c.from, 1, std::vector<int>(100000, 0));
    input.SeekSample(c.inputStart);
    LSoundSource converted = LSoundSource(new LSRCConvertRate(input, c.to, false, false));
    std::vector<int> out(size_t(c.read));
    converted.Read(out.data(), int(c.read));
    EXPECT_EQ(converted.GetPositionSample(), c.position)
        << c.from << " to " << c.to << " from " << c.inputStart << " after " << c.read;
  }

  struct End {
    int from, to;
    int64_t inputEnd;
    bool streaming;
    int64_t end;
  } ends[] = {{44100, 48000, 44100, false, 48000},
              {44100, 48000, 1, false, 1},
              {44100, 48000, 0, false, 0},
              {48000, 44100, 48001, false, 44100},
              {44100, 48000, 44100, true, 47964 - 1},
              {44100, 48000, 0, true, -36 - 1}};
  for (const End& e : ends) {
    LSoundSource input =
        Source(e.from, 1, std::vector<int>(size_t(e.inputEnd), 0), kLSoundMaxSample16, e.streaming);
    LSRCConvertRate converter(input, e.to, false, false);
    EXPECT_EQ(converter.GetEndSample(), e.end) << e.inputEnd << (e.streaming ? " streaming" : "");
  }
}

TEST(ConvertRate, StreamingInputIsReadAsFarAsItReaches) {
  LSoundSource input = Source(44100, 1, std::vector<int>(100, 5), kLSoundMaxSample16, true);
  LSoundSource converted(new LSRCConvertRate(input, 48000, false, false));
  int out[1];
  converted.Read(out, 1);
  EXPECT_EQ(input.GetPositionSample(), 100);  // what was there, not 8192
  while (input.GetPositionSample() == 100) converted.Read(out, 1);
  // Nothing available: 64 frames, which a streaming source waits for.
  EXPECT_EQ(input.GetPositionSample(), 100 + 64);
}

TEST(ConvertRate, MessagesReachTheInput) {
  auto* raw = new VectorSource(44100, 1, kLSoundMaxSample16, std::vector<int>(1000, 0));
  LSoundSource input(raw);
  LSoundSource converted(new LSRCConvertRate(input, 48000, false, false));
  int64_t value = 500;
  EXPECT_TRUE(converted.ControlMessage(kLSoundMsgSeekResamplerInput, &value));
  EXPECT_EQ(input.GetPositionSample(), 500);
  EXPECT_EQ(converted.GetPositionSample(), 500 * 160 / 147);  // the buffer is left alone
  EXPECT_FALSE(converted.ControlMessage(kLSoundMsgSeekResamplerInput, nullptr));
  int32_t offset = 3;
  EXPECT_FALSE(converted.ControlMessage(kLSoundMsgConvertOffset, &offset));
  EXPECT_EQ(raw->lastMessage, kLSoundMsgConvertOffset);
}

// A seek lands on the same output frames as a linear read. Below 2^15 the samples are
// buffered unscaled and the two agree exactly; louder, the shift depends on where the
// loads fall, so they may differ in the bits that scaling drops.
TEST(ConvertRate, SeekThenReadEqualsALinearRead) {
  for (double amplitude : {30000.0, 500000.0}) {
    std::vector<int> music = soundtest::Sine(60000, 2, amplitude * 0.6, 0.0123);
    std::vector<int> other = soundtest::Sine(60000, 2, amplitude * 0.4, 0.0371, 1.0);
    for (size_t i = 0; i < music.size(); ++i) music[i] += other[i] * (i % 2 ? 1 : -1);
    LSoundSource linear(new LSRCConvertRate(Source(44100, 2, music), 48000, false, false));
    std::vector<int> all = soundtest::ReadAll(linear, 60000, 1000);
    int tolerance = amplitude < 32768 ? 0 : 32;
    for (int64_t at : {0, 1, 31, 32, 33, 159, 160, 8191, 40000}) {
      LSoundSource sought(new LSRCConvertRate(Source(44100, 2, music), 48000, false, false));
      sought.SeekSample(at);
      EXPECT_EQ(sought.GetPositionSample(), at);
      std::vector<int> part = soundtest::ReadAll(sought, 3000, 700);
      for (size_t i = 0; i < part.size(); ++i)
        ASSERT_NEAR(part[i], all[size_t(at) * 2 + i], tolerance) << amplitude << " at " << at;
    }
  }
}

// Adversarial full-scale input: every tap's sample has its coefficient's sign, so each
// 31- and 32-tap partial sum passes 2^31. The output must be the true sum, not a wrap.
TEST(ConvertRate, PartialSumsDoNotWrapAtFullScale) {
  LConvertRateBase design(44100, 48000, 63, false, false);
  // Output 80 is centred on input 73.5: phase 80, its window starting at input 42.
  const int32_t* row = design.GetRow(80);
  std::vector<int> samples(400, 0);
  int64_t lo = 0, hi = 0;
  for (int k = 0; k < 63; ++k) {
    int v = row[k] >= 0 ? 32767 : -32767;
    samples[42 + k] = v;
    (k < 32 ? lo : hi) += int64_t(row[k]) * v;
  }
  ASSERT_GT(lo, INT32_MAX);
  ASSERT_GT(hi, INT32_MAX);
  LSoundSource converted(new LSRCConvertRate(Source(44100, 1, samples), 48000, false, false));
  std::vector<int> out(81);
  converted.Read(out.data(), 81);
  EXPECT_EQ(out[80], ((lo >> 1) + (hi >> 1) + 16384) >> 15);
}

// Mono, stereo and other channel counts take different paths that compute the same sums,
// also over a spike that scales to 32768, one more than 16 bits hold.
TEST(ConvertRate, EveryChannelCountComputesTheSame) {
  std::vector<int> x = soundtest::Sine(20000, 1, 300000, 0.0173);
  std::vector<int> other = soundtest::Sine(20000, 1, 200000, 0.071, 0.5);
  for (size_t i = 0; i < x.size(); ++i) x[i] += other[i];
  for (size_t i : {9000, 9001, 17000}) x[i] = (1 << 20) - 1;
  std::vector<int> minus(x.size());
  for (size_t i = 0; i < x.size(); ++i) minus[i] = -x[i];
  auto convert = [](unsigned char channels, const std::vector<int>& samples) {
    LSoundSource converted(
        new LSRCConvertRate(Source(44100, channels, samples), 48000, false, false));
    return soundtest::ReadAll(converted, 20000, 3000);
  };
  std::vector<int> monoX = convert(1, x), monoMinus = convert(1, minus);
  for (unsigned char channels : {2, 3}) {
    // x, -x, x, ...: every channel has the same peak, so the same scaling.
    std::vector<int> mixed(x.size() * channels);
    for (size_t f = 0; f < x.size(); ++f)
      for (int c = 0; c < channels; ++c) mixed[f * channels + c] = c % 2 ? minus[f] : x[f];
    std::vector<int> out = convert(channels, mixed);
    for (size_t f = 0; f < 20000; ++f)
      for (int c = 0; c < channels; ++c)
        ASSERT_EQ(out[f * channels + c], c % 2 ? monoMinus[f] : monoX[f]) << f << " " << c;
  }
}

// A 1 kHz sine keeps its frequency and stays clean (numpy measures).
TEST(ConvertRate, SineKeepsItsFrequencyAndStaysClean) {
  struct Case {
    int from, to;
    double thdnBelow;
  } cases[] = {{44100, 48000, -55}, {48000, 44100, -70}};
  for (const Case& c : cases) {
    int frames = c.from * 2;
    std::vector<int> sine = soundtest::Sine(frames, 1, 0x7FFF0 * 0.5, 1000.0 / c.from);
    LSoundSource converted(new LSRCConvertRate(Source(c.from, 1, sine), c.to, false, false));
    std::vector<int> out = soundtest::ReadAll(converted, int64_t(c.to) * 3 / 2, 4096);
    soundtest::SineAnalysis analysis = soundtest::AnalyseSine(out, c.to);
    ASSERT_TRUE(analysis.valid);
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_NEAR(analysis.frequency, 1000.0, 0.05);
    EXPECT_LT(analysis.thdnDb, c.thdnBelow);
    printf("THD+N %d to %d Hz: %.1f dB\n", c.from, c.to, analysis.thdnDb);
  }
}

}  // namespace
