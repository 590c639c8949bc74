#include "llib/media/sink_convert_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "llib/media/sine_analysis_test_support.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSink;

// Writes the frames in the given pieces (repeating the last), lets the converter go and
// returns what reached the wrapped sink.
std::vector<int> Convert(int from, int to, unsigned char channels, const std::vector<int>& frames,
                         std::vector<int> pieces) {
  auto* raw = new VectorSink(to, channels);
  LSoundSink target(raw);
  {
    LSoundSink converter = LSinkConvertRate(from).OpenSink(target, false);
    int total = int(frames.size() / channels);
    size_t which = 0;
    for (int done = 0; done < total;) {
      int n = std::min(pieces[std::min(which++, pieces.size() - 1)], total - done);
      converter.Write(frames.data() + size_t(done) * channels, n);
      done += n;
    }
    EXPECT_EQ(converter.GetFramesWritten(), total);
  }
  for (int n : raw->writes) EXPECT_LE(n, 8192);
  return raw->Written();
}

TEST(SinkConvertRate, SameRateGivesTheSinkItself) {
  LSoundSink sink(new VectorSink(44100, 2));
  EXPECT_TRUE(LSinkConvertRate(44100).OpenSink(sink, false) == sink);
  LSoundSink converter = LSinkConvertRate(48000).OpenSink(sink, false);
  EXPECT_FALSE(converter == sink);
  EXPECT_EQ(converter.GetSampleRate(), 48000);
  EXPECT_EQ(converter.GetChannels(), 2);
}

// Flushing pushes the last frames past the filter's centre: N input frames give
// ceil(N x L / M) output frames, however the writes were cut.
TEST(SinkConvertRate, FlushedOutputHasTheExpectedLength) {
  struct Case {
    int from, to, frames;
    size_t out;
  } cases[] = {{44100, 48000, 44100, 48000}, {48000, 44100, 48000, 44100},
               {44100, 48000, 1000, 1089},   {22050, 44100, 3, 6},
               {48000, 1000, 48000, 1000},   {44100, 48000, 0, 0}};
  for (const Case& c : cases) {
    std::vector<int> in(size_t(c.frames) * 2, 1000);
    std::vector<int> one = Convert(c.from, c.to, 2, in, {c.frames > 0 ? c.frames : 1});
    EXPECT_EQ(one.size(), c.out * 2) << c.from << " to " << c.to << ", " << c.frames;
    // A single write of 40,000 frames is more than the input buffer holds; cut or not,
    // the output is the same.
    EXPECT_EQ(Convert(c.from, c.to, 2, in, {1, 7, 40000, 8193, 3}), one);
  }
}

TEST(SinkConvertRate, SineKeepsItsFrequency) {
  std::vector<int> sine = soundtest::Sine(88200, 1, 0x7FFF0 * 0.5, 1000.0 / 44100);
  std::vector<int> out = Convert(44100, 48000, 1, sine, {4096});
  ASSERT_EQ(out.size(), 96000u);
  soundtest::SineAnalysis analysis = soundtest::AnalyseSine(out, 48000);
  ASSERT_TRUE(analysis.valid);
  EXPECT_NEAR(analysis.frequency, 1000.0, 0.05);
  // 15 taps on 16-bit input: well short of the pulling converter, but a clean tone.
  EXPECT_LT(analysis.thdnDb, -40);
  printf("THD+N of the pushing converter, 44100 to 48000 Hz: %.1f dB\n", analysis.thdnDb);
}

// Samples far above full scale: the 8-tap sums pass 32 bits and must not wrap.
TEST(SinkConvertRate, LoudInputDoesNotWrap) {
  std::vector<int> loud(20000, 1 << 28);
  std::vector<int> out = Convert(44100, 48000, 1, loud, {8192});
  ASSERT_GT(out.size(), 1000u);
  for (size_t i = 100; i + 100 < out.size(); ++i)
    ASSERT_NEAR(double(out[i]), double(1 << 28), double(1 << 28) * 0.02) << i;
}

TEST(SinkConvertRate, SeekFlushesAndMapsThePosition) {
  auto* raw = new VectorSink(48000, 1);
  LSoundSink target(raw);
  std::vector<int> frames(1000, 100);
  target.Write(frames.data(), 960);  // 20 ms
  LSoundSink converter(new LSinkConvertRateBase(target, 44100, false));
  EXPECT_EQ(converter.GetFramesWritten(), 882);  // the same 20 ms at 44,100 Hz
  converter.Write(frames.data(), 500);
  converter.SeekSample(44100);
  EXPECT_EQ(converter.GetFramesWritten(), 44100);
  ASSERT_EQ(raw->seeks.size(), 1u);
  EXPECT_EQ(raw->seeks[0], 48000);
  // Everything written before the seek had been pushed through: ceil(500 x 160 / 147).
  EXPECT_EQ(raw->samples.size(), 960u + 545u);
}

TEST(SinkConvertRate, ImpossibleConvertersFail) {
  LSoundSink sink(new VectorSink(44100, 1));
  LSoundSink zero(new LSinkConvertRateBase(sink, 0, false));
  EXPECT_TRUE(zero.IsFailed());
  // One filter row per output frame of a prime rate: too large a table.
  auto* raw = new VectorSink(2147483629, 1);
  LSoundSink prime(raw);
  LSoundSink huge(new LSinkConvertRateBase(prime, 44100, false));
  EXPECT_TRUE(huge.IsFailed());
  int frames[4] = {1, 2, 3, 4};
  huge.Write(frames, 4);
  huge.Close();
  EXPECT_TRUE(raw->samples.empty());
}

}  // namespace
