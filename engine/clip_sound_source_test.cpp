// A clip's sound from the render cache, and its live volume and mute.
#include "engine/clip_sound_source.h"

#include <gtest/gtest.h>

#include "engine/cached_sound_test_support.h"

namespace {

using soundcachetest::Read;

class ClipSoundFromCache : public soundcachetest::CachedSound {};

TEST_F(ClipSoundFromCache, PlaysTheCachedFileOrNothingYet) {
  std::string media = CacheSound(Sound(48000));
  LEffectChain chain;
  LSoundSource clip = QMClipSoundSource::OpenSource(7, media.c_str(), 500, 1000, cache, chain);
  ASSERT_FALSE(clip.Error());
  // In and out lie 500 ms apart, which at 48 samples per millisecond makes 24000. The first sample
  // read is likewise number 500 x 48 = 24000 of the file.
  EXPECT_EQ(clip.GetEndSample(), 24000);
  EXPECT_EQ(Read(clip, 1)[0], Counting(24000));

  std::string uncached = dir.file("new.mov");
  ASSERT_TRUE(qmtest::WriteFile(uncached, "x"));
  // The first path exists on disk, so its failure comes from the cache lookup and not from a
  // missing file.
  for (const char* path : {uncached.c_str(), "", "/no/such/file.mov"}) {
    LSoundSource none = QMClipSoundSource::OpenSource(7, path, 0, 1000, cache, chain);
    EXPECT_TRUE(none.Error()) << path;
    EXPECT_EQ(none.GetEndSample(), 0);
  }
}

TEST_F(ClipSoundFromCache, VolumeAndMuteOfItsOwnClipOnly) {
  std::string media = CacheSound(Sound(48000, 1000));
  LEffectChain chain;
  LSoundSource clip = QMClipSoundSource::OpenSource(7, media.c_str(), 0, 1000, cache, chain);
  // The source belongs to clip 7, so messages for clip 8 come back unhandled and the next read
  // still has its full level.
  int32_t otherVolume[3] = {8, 0, 0};
  EXPECT_FALSE(clip.ControlMessage(kLSoundMsgClipVolume, otherVolume));
  int32_t otherMute[2] = {8, 1};
  EXPECT_FALSE(clip.ControlMessage(kLSoundMsgClipMute, otherMute));
  EXPECT_EQ(Read(clip, 1), (std::vector<int>{16000, 16000}));

  // Half gain on the left turns 16000 into 8000; zero gain silences the right.
  int32_t volume[3] = {7, kLGainUnity / 2, 0};
  EXPECT_TRUE(clip.ControlMessage(kLSoundMsgClipVolume, volume));
  EXPECT_EQ(Read(clip, 1), (std::vector<int>{8000, 0}));
  int32_t mute[2] = {7, 0x101};  // the low byte counts
  EXPECT_TRUE(clip.ControlMessage(kLSoundMsgClipMute, mute));
  EXPECT_EQ(Read(clip, 1), (std::vector<int>{0, 0}));
  // 0x100 has an empty low byte and so unmutes; the volume set before the mute is still in force.
  mute[1] = 0x100;
  EXPECT_TRUE(clip.ControlMessage(kLSoundMsgClipMute, mute));
  EXPECT_EQ(Read(clip, 1), (std::vector<int>{8000, 0}));
}

}  // namespace
