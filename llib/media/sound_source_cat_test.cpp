#include "llib/media/sound_source_cat.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/media/sound_test_support.h"

namespace {

using soundtest::VectorSource;

// frames of one channel counting up from first.
std::vector<int> Ramp(int frames, int first) {
  std::vector<int> out(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) out[size_t(i)] = first + i;
  return out;
}

LSoundSource Part(int rate, std::vector<int> samples, int maxSample = kLSoundMaxSample16) {
  return LSoundSource(new VectorSource(rate, 1, maxSample, std::move(samples)));
}

// One second and two seconds at 100 Hz, the second part counting on from 1000.
LSoundSource OneAndTwoSeconds() {
  LSoundSourceCat cat;
  cat.AddSource(Part(100, Ramp(100, 0)));
  cat.AddSource(Part(100, Ramp(200, 1000)));
  return cat.OpenSource(100, 1);
}

TEST(SoundSourceCat, PlaysItsPartsOneAfterAnother) {
  LSoundSource joined = OneAndTwoSeconds();
  EXPECT_EQ(joined.GetEndSample(), 300);
  EXPECT_EQ(joined.GetEnd().GetTime(), 3000);
  std::vector<int> all = soundtest::ReadAll(joined, 310, 37);
  std::vector<int> expected = Ramp(100, 0);
  std::vector<int> second = Ramp(200, 1000);
  expected.insert(expected.end(), second.begin(), second.end());
  expected.resize(310, 0);  // silence past the end
  EXPECT_EQ(all, expected);
  EXPECT_EQ(joined.GetPositionSample(), 300);  // stays at the end
  EXPECT_EQ(joined.GetEndSample(), 300);
}

TEST(SoundSourceCat, SeeksIntoAnyPartAndPastTheEnd) {
  struct Case {
    int64_t seek;
    int first;    // the first sample read
    int64_t end;  // the length reported after the seek
  } cases[] = {{0, 0, 300},      {99, 99, 300}, {100, 1000, 300},    {150, 1050, 300},
               {299, 1199, 300}, {300, 0, 300}, {350, 0, 350 + 100}, {-5, 0, 300}};
  for (const Case& c : cases) {
    LSoundSource joined = OneAndTwoSeconds();
    joined.SeekSample(c.seek);
    EXPECT_EQ(joined.GetPositionSample(), c.seek);
    EXPECT_EQ(joined.GetEndSample(), c.end) << c.seek;
    int first = -1;
    joined.Read(&first, 1);
    EXPECT_EQ(first, c.first) << c.seek;
  }

  // Before the start: silence first, then the first part from its beginning.
  LSoundSource joined = OneAndTwoSeconds();
  joined.SeekSample(-3);
  std::vector<int> start(5);
  joined.Read(start.data(), 5);
  EXPECT_EQ(start, std::vector<int>({0, 0, 0, 0, 1}));

  // Past the end: one second of silence before it ends.
  joined.SeekSample(1000);
  EXPECT_EQ(joined.GetEndSample(), 1100);
  soundtest::ReadAll(joined, 100, 30);
  EXPECT_EQ(joined.GetPositionSample(), 1100);
  EXPECT_TRUE(joined.IsEnd());
}

TEST(SoundSourceCat, FailedPartsPlayAsTheirSilenceAndEmptyListsAreSilent) {
  LSoundSourceCat cat;
  cat.AddSource(Part(100, Ramp(10, 1)));
  cat.AddSource(LSoundSource(kLSoundErrorUnreadable), LSoundTime(50));  // 5 frames at 100 Hz
  cat.AddSource(Part(100, Ramp(3, 100)));
  LSoundSource joined = cat.OpenSource(100, 1);
  EXPECT_EQ(joined.GetEndSample(), 18);
  std::vector<int> expected = Ramp(10, 1);
  expected.insert(expected.end(), 5, 0);
  expected.insert(expected.end(), {100, 101, 102});
  EXPECT_EQ(soundtest::ReadAll(joined, 18, 4), expected);

  LSoundSource empty = LSoundSourceCat().OpenSource(44100, 2);
  EXPECT_EQ(empty.GetEndSample(), 0);
  std::vector<int> out(8, 5);
  empty.Read(out.data(), 4);
  EXPECT_EQ(out, std::vector<int>(8, 0));
}

TEST(SoundSourceCat, DeclaresTheLargestMagnitudeOfItsSoundParts) {
  struct Case {
    std::vector<int> parts;
    int declared;
  } cases[] = {{{kLSoundMaxSampleG711, kLSoundMaxSampleG711}, kLSoundMaxSample16},
               {{kLSoundMaxSampleG711, kLSoundMaxSampleMix}, kLSoundMaxSampleMix},
               {{}, kLSoundMaxSample16}};
  for (const Case& c : cases) {
    LSoundSourceCat cat;
    for (int maxSample : c.parts) cat.AddSource(Part(8000, {}, maxSample));
    cat.AddSource(LSoundSource(kLSoundErrorBadFormat));  // 0x200000, but failed
    EXPECT_EQ(cat.OpenSource(8000, 1).GetMaxSample(), c.declared);
  }
}

// Parts are brought to the concatenation's rate and channels; the length of a part not
// yet opened is counted at the concatenation's rate too.
TEST(SoundSourceCat, ConvertsEachPart) {
  LSoundSourceCat cat;
  cat.AddSource(Part(44100, std::vector<int>(44100, -1000)));
  cat.AddSource(Part(22050, std::vector<int>(22050, 1000)));
  LSoundSource joined = cat.OpenSource(44100, 2);
  EXPECT_EQ(joined.GetChannels(), 2);
  EXPECT_EQ(joined.GetEndSample(), 88200);
  std::vector<int> all = soundtest::ReadAll(joined, 88200, 8192);
  EXPECT_EQ(all[2 * 20000], -1000);
  EXPECT_EQ(all[2 * 20000 + 1], -1000);
  EXPECT_NEAR(all[2 * 60000], 1000, 20);
  EXPECT_EQ(all[2 * 60000], all[2 * 60000 + 1]);
  EXPECT_EQ(joined.GetEndSample(), 88200);
}

// Each part is let go when the next one opens, and never read again.
TEST(SoundSourceCat, LetsGoOfPartsItHasPlayed) {
  int before = VectorSource::live.load();
  {
    LSoundSourceCat cat;
    cat.AddSource(Part(100, Ramp(10, 0)));
    cat.AddSource(Part(100, Ramp(10, 0)));
    LSoundSource joined = cat.OpenSource(100, 1);
    EXPECT_EQ(VectorSource::live.load(), before + 2);
  }
  EXPECT_EQ(VectorSource::live.load(), before);

  auto* first = new VectorSource(100, 1, kLSoundMaxSample16, Ramp(10, 0));
  LSoundSourceCat cat;
  cat.AddSource(LSoundSource(first));
  cat.AddSource(Part(100, Ramp(10, 0)));
  LSoundSource joined = cat.OpenSource(100, 1);
  soundtest::ReadAll(joined, 15, 15);
  int reads = first->reads.load();
  soundtest::ReadAll(joined, 10, 3);
  EXPECT_EQ(first->reads.load(), reads);
}

}  // namespace
