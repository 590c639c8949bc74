/*
 * Checks the channel adapters and the multi sinks by writing short known sample runs into
 * VectorSinks and comparing what arrived. The tests keep raw pointers to the VectorSinks beside
 * the LSoundSink handles that hold them, so the recorded samples, writes and seeks can be read
 * while those handles live.
 */
#include "llib/media/sink_convert_channels.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/sound_sink_multi.h"
#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSink;

TEST(SinkConvertChannels, AdaptsTheFourPairsAndRefusesTheRest) {
  // The first case pins the rounding of the stereo mix: (3 - 4) / 2 gives 0 and (3 + 4) / 2 gives
  // 3, so halves go towards zero, and two INT32_MAX samples must come out as INT32_MAX, which a
  // 32-bit sum could not do.
  struct Case {
    unsigned char writer, target;
    std::vector<int> in, out;  // out empty: an error sink
  } cases[] = {
      {2, 1, {3, -4, 3, 4, INT32_MAX, INT32_MAX}, {0, 3, INT32_MAX}},
      {1, 2, {5, -6}, {5, 5, -6, -6}},
      {4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 5, 6}},
      {2, 6, {1, 2}, {1, 2, 1, 1, 1, 1}},
      {6, 2, {1, 2, 3, 4, 5, 6}, {}},
      {2, 4, {1, 2}, {}},
      {3, 1, {1, 2, 3}, {}},
  };
  for (const Case& c : cases) {
    auto* raw = new VectorSink(32000, c.target);
    LSoundSink target(raw);
    LSoundSink adapter = LSinkConvertChannels::OpenSink(target, c.writer);
    SCOPED_TRACE(std::to_string(c.writer) + " on " + std::to_string(c.target));
    if (c.out.empty()) {
      EXPECT_TRUE(adapter.IsFailed());
      continue;
    }
    EXPECT_EQ(adapter.GetChannels(), c.writer);
    EXPECT_EQ(adapter.GetSampleRate(), 32000);
    adapter.Write(c.in.data(), int(c.in.size() / c.writer));
    EXPECT_EQ(raw->samples, c.out);
    EXPECT_EQ(adapter.GetFramesWritten(), int64_t(c.in.size() / c.writer));
  }
  LSoundSink stereo(new VectorSink(44100, 2));
  EXPECT_TRUE(LSinkConvertChannels::OpenSink(stereo, 2) == stereo);
}

TEST(SinkConvertChannels, WritesAnySizeInPiecesAndSeeksTheTarget) {
  auto* raw = new VectorSink(44100, 1);
  LSoundSink target(raw);
  LSoundSink adapter = LSinkConvertChannels::OpenSink(target, 2);
  std::vector<int> frames(2 * 20000, 10);
  adapter.Write(frames.data(), 20000);
  // 20000 frames make two full pieces of 8192 and a rest of 20000 - 16384 = 3616.
  EXPECT_EQ(raw->writes, std::vector<int>({8192, 8192, 3616}));
  EXPECT_EQ(adapter.GetFramesWritten(), 20000);
  adapter.SeekSample(500);
  EXPECT_EQ(raw->seeks, std::vector<int64_t>({500}));
  EXPECT_EQ(adapter.GetFramesWritten(), 500);
}

TEST(SoundSinkMulti, DuplicateOverAStereoAndAMonoSink) {
  auto* stereo = new VectorSink(44100, 2);
  auto* mono = new VectorSink(44100, 1);
  LSoundSink a(stereo), b(mono);
  LSoundSink both = LSoundSinkDuplicate::OpenSink(a, b);
  EXPECT_EQ(both.GetChannels(), 2);
  EXPECT_EQ(both.GetSampleRate(), 44100);
  std::vector<int> frames = {100, 200, -3, 4, 7, 7};
  both.Write(frames.data(), 3);
  EXPECT_EQ(both.GetFramesWritten(), 3);
  EXPECT_EQ(stereo->samples, frames);
  // The mono sink gets the means of the pairs: (100 + 200) / 2 = 150, (-3 + 4) / 2 = 0 after
  // dropping the half, and 7.
  EXPECT_EQ(mono->samples, std::vector<int>({150, 0, 7}));
  EXPECT_FALSE(both.IsFailed());
}

TEST(SoundSinkMulti, TakesTheLargestRateAndChannelsAndConvertsTheOthers) {
  struct Case {
    std::vector<std::pair<int, unsigned char>> sinks;
    int rate;
    // Rate and channel count are maximised separately: in the second case 44100 Hz comes from one
    // sink and the two channels from another, a pair that none of the three has.
    unsigned char channels;
  } cases[] = {{{{48000, 2}, {44100, 1}}, 48000, 2},
               {{{22050, 1}, {44100, 1}, {8000, 2}}, 44100, 2},
               {{{44100, 6}, {44100, 2}}, 44100, 6}};
  for (const Case& c : cases) {
    std::vector<LSoundSink> sinks;
    std::vector<VectorSink*> raw;
    for (auto [rate, channels] : c.sinks) {
      raw.push_back(new VectorSink(rate, channels));
      sinks.push_back(LSoundSink(raw.back()));
    }
    LSoundSink multi = LSoundSinkMulti::OpenSink(sinks.data(), sinks.size());
    EXPECT_EQ(multi.GetSampleRate(), c.rate);
    EXPECT_EQ(multi.GetChannels(), c.channels);
    std::vector<int> frames(size_t(c.rate) * c.channels, 1000);
    multi.Write(frames.data(), c.rate);  // one second
    // Closed before the counts are read, so that frames held back on the way have reached the
    // sinks.
    multi.Close();
    for (size_t i = 0; i < raw.size(); ++i) {
      // 2 on a 6-channel writer is no supported pair: that sink is left alone.
      bool refused = c.channels == 6 && raw[i]->GetChannels() == 2;
      EXPECT_EQ(raw[i]->GetFramesWritten(), refused ? 0 : raw[i]->GetSampleRate()) << i;
    }
    sinks.clear();
  }
  EXPECT_TRUE(LSoundSinkMulti::OpenSink(nullptr, 0).IsFailed());
}

// A sink that fails while it is written makes the multi sink fail, so that a pump ends
// with an error instead of a truncated file; one that had failed before is skipped.
TEST(SoundSinkMulti, FailsWhenOneOfItsSinksFailsWhileWritten) {
  auto* good = new VectorSink(44100, 2);
  auto* full = new VectorSink(44100, 2);
  full->failAfter = 100;
  LSoundSink a(good), b(full), failed;
  LSoundSink sinks[] = {a, b, failed};
  LSoundSink multi = LSoundSinkMulti::OpenSink(sinks, 3);
  std::vector<int> frames(2 * 80, 1);
  multi.Write(frames.data(), 80);
  // 80 frames are below the limit of 100, and the default-constructed third sink does not count
  // against the multi sink; the second write would take full to 160.
  EXPECT_FALSE(multi.IsFailed());
  multi.Write(frames.data(), 80);
  EXPECT_TRUE(multi.IsFailed());
  // The good sink still gets both writes whole.
  EXPECT_EQ(good->GetFramesWritten(), 160);
}

}  // namespace
