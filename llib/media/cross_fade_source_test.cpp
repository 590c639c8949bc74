/*
 * Drives the fade the way a player does: read, change the level, seek back, set the pending flag,
 * read again. The source underneath delivers a constant level, so each output sample depends only
 * on the two levels and the gains of its frame. The ring and the write index are inspected through
 * the owner, which is declared before the sources so that it is destroyed after them.
 */
#include "llib/media/cross_fade_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "llib/media/gain_arithmetic.h"

namespace {

// A source of one level that the test changes, as a live volume change would.
class LevelSource : public LSoundSourceBase {
public:
  explicit LevelSource(unsigned char channels)
      : LSoundSourceBase(48000, channels, kLSoundMaxSample16) {}
  void Read(int* buffer, int frames) override {
    for (int64_t i = 0; i < int64_t(frames) * GetChannels(); ++i) buffer[i] = level;
    position += frames;
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return 1 << 30; }
  void Seek(int64_t frame) override { position = frame; }

  int level = 1000;
  int64_t position = 0;
};

// The first 1000 stereo frames put 2000 samples of level 1000 in the ring, and seeking to 0 brings
// the index back from 2000 to 0. The next read therefore meets those samples again and moves from
// 1000 towards 2000.
TEST(CrossFade, TheReadAfterAResyncFadesFromWhatWasDelivered) {
  auto owner = std::make_unique<LCrossFadeSource>();
  auto* level = new LevelSource(2);
  LSoundSource input(level);
  LSoundSource faded = owner->OpenSource(input);
  std::vector<int> out(2000);
  faded.Read(out.data(), 1000);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(owner->GetWriteIndex(), 2000);

  // The player changed the volume, moved back by what it had delivered and resyncs.
  level->level = 2000;
  faded.SeekSample(0);
  EXPECT_EQ(owner->GetWriteIndex(), 0);
  owner->SetPending(true);
  faded.Read(out.data(), 1000);
  const int step = (1 << 24) / 1000;
  EXPECT_EQ(step, 16777);
  for (int k = 0; k < 1000; ++k) {
    // Uses the same product function as the code under test, so that both round alike; both
    // channels of a frame share one gain.
    int expected = LQ24Product(2000, k * step) + LQ24Product(1000, (1 << 24) - k * step);
    ASSERT_EQ(out[size_t(2 * k)], expected) << k;
    ASSERT_EQ(out[size_t(2 * k + 1)], expected) << k;
  }
  EXPECT_EQ(out[0], 1000);  // the ring's sample alone
  EXPECT_FALSE(owner->IsPending());
  // The flag was cleared by the read before, so this one delivers the new level without a fade.
  faded.Read(out.data(), 1000);
  EXPECT_EQ(out, std::vector<int>(2000, 2000));
}

// Indices count samples, so each stereo frame counts twice: 100 frames read and a seek to 30 give
// 200 - 140 = 60. The last case moves by kRingSamples + 10 samples, of which only the 10 count, on
// top of the 6 already written.
TEST(CrossFade, TheWriteIndexFollowsSeeksAroundTheRing) {
  struct Case {
    int64_t readFrames, seekTo;
    int index;
  } cases[] = {{100, 30, 60},
               {100, 100, 200},
               {10, 0, 0},
               {0, -1, LCrossFadeSource::kRingSamples - 2},
               {0, LCrossFadeSource::kRingSamples, 0},
               {3, 3 + LCrossFadeSource::kRingSamples / 2 + 5, 6 + 10}};
  for (const Case& c : cases) {
    auto owner = std::make_unique<LCrossFadeSource>();
    LSoundSource input(new LevelSource(2));
    LSoundSource faded = owner->OpenSource(input);
    // The two extra samples keep the buffer from being empty in the cases that read no frames.
    std::vector<int> out(size_t(c.readFrames) * 2 + 2);
    faded.Read(out.data(), int(c.readFrames));
    faded.SeekSample(c.seekTo);
    EXPECT_EQ(owner->GetWriteIndex(), c.index) << c.readFrames << " then " << c.seekTo;
  }
}

// 33 is the first channel count above the limit. Such a read still has to clear the flag, or a
// later source of the same owner would fade against unrelated sound.
TEST(CrossFade, ManyChannelsPassThroughAndClearEmptiesTheRing) {
  auto owner = std::make_unique<LCrossFadeSource>();
  LSoundSource input(new LevelSource(33));
  LSoundSource faded = owner->OpenSource(input);
  owner->SetPending(true);
  std::vector<int> out(33 * 10);
  faded.Read(out.data(), 10);
  EXPECT_EQ(out, std::vector<int>(33 * 10, 1000));
  EXPECT_FALSE(owner->IsPending());
  EXPECT_EQ(owner->GetWriteIndex(), 0);
  EXPECT_EQ(owner->GetRing()[0], 0);

  LSoundSource stereoInput(new LevelSource(2));
  LSoundSource stereo = owner->OpenSource(stereoInput);
  stereo.Read(out.data(), 10);
  // Ten stereo frames fill slots 0 to 19, so this is the last one written.
  EXPECT_EQ(owner->GetRing()[19], 1000);
  owner->Clear();
  EXPECT_EQ(owner->GetRing()[19], 0);
  EXPECT_EQ(owner->GetWriteIndex(), 0);
}

}  // namespace
