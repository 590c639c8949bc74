// A clip as a preview plays it: its speed with and without the preview cache, what each
// kind gives of picture and sound, the sound without its effects, the private project
// copy and the one a hold shares, a sequence's sound, and the preview-cache work that only
// the first source queues.
#include "engine/playback_source_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/cache_video_sink.h"
#include "engine/cached_sound_test_support.h"
#include "llib/graphics/pixel_classes.h"
#include "project/clip_file.h"
#include "llib/media/preview_format.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_image.h"
#include "project/clip_video.h"
#include "project/sequence.h"
#include "project/track_clip.h"

namespace {

constexpr int kWidth = 64, kHeight = 36;
// At 40 ms a frame this makes 100 frames, 0 to 99, so the greatest grey is 198 and still fits a
// byte.
constexpr int kLength = 4000;  // ms of every media file here

// Decoded frames: every 40 ms, red and green 2n for frame n, blue full.
class NumberedVideo : public LVideoSourceBase {
public:
  NumberedVideo(const LVideoFormat& videoFormat, int ms) {
    format = videoFormat;
    length = ms;
  }
  bool ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) override {
    // The end is set only by a read past the last frame: the frame at 3960 is still given and the
    // read at 4000 fails.
    if (next_ >= length) {
      end_ = true;
      return false;
    }
    Fill(frame, format.imageFormat, next_, 2 * (next_ / 40), 255);
    position = next_;
    next_ += 40;
    return frame.IsValid();
  }
  bool Seek(int target) override {
    end_ = false;
    position = target;
    // Rounds down to the frame that is showing: 1999 gives 1960, and a negative target gives 0.
    next_ = std::max(target, 0) / 40 * 40;
    return true;
  }
  bool IsEnd() override { return end_; }

  // Static, because CacheClip paints cached frames with the same numbering and only another blue.
  static void Fill(LVideoFrame& frame, const LImageFormat& size, int at, int grey, int blue) {
    frame.SetFrame(size, at);
    for (int y = 0; y < size.height; ++y) {
      LPFB8G8R8A8* row = frame.image.GetPictureRowAs<LPFB8G8R8A8>(y);
      for (int x = 0; x < size.width; ++x) row[x] = LPFB8G8R8A8{uint8_t(blue), uint8_t(grey), uint8_t(grey), 255};
    }
  }

private:
  int next_ = 0;
  bool end_ = false;
};

// Takes the place of the decoders and the render job: a clip's file is not read for its picture,
// and asked-for cache spans are recorded, not rendered.
class PlaybackServices : public soundcachetest::LoggingServices {
public:
  LVideoSource OpenVideoSource(const QMVideoFileManagerOpenSourceParams& params) override {
    return LVideoSource(new NumberedVideo(params.format, kLength));
  }
  LVideoSource OpenImageSource(const QMVideoFileManagerOpenSourceParams& params) override {
    return LVideoSource(new NumberedVideo(params.format, kLength));
  }
  void StartGeneratingCache(const std::vector<QMPreviewCacheRequest>& spans, const QMProject&) override {
    requests.insert(requests.end(), spans.begin(), spans.end());
  }
  std::vector<QMPreviewCacheRequest> requests;
};

struct Shown {
  int position, number;
  bool fromCache;
};

class PlaybackClip : public soundcachetest::CachedSound {
protected:
  PlaybackClip() {
    // ReadAll samples at kHeight / 2 and kWidth / 2, so the preview size has to be set to these
    // before the format is taken.
    QMSetPreviewResolution(kWidth, kHeight);
    QMGetPreviewFormat(format, LPF_B8G8R8A8);
    // Without a manager neither OverCache nor the queueing of uncached regions would do anything.
    engine.SetCacheManager(&cache);
  }
  // The speed is set on the live clip before a source is built; one built earlier would keep the
  // old speed in its project copy.
  QMClipVideo& Video(double speed = 1) {
    QMClipVideo& clip = qmtest::AddMedia<QMClipVideo>(project, kLength);
    clip.SetFilePath(dir.file("film.mov").c_str());
    clip.GetEffectChain().speed = speed;
    return clip;
  }
  // The clip's region in the preview cache as a render job leaves it: frames of its
  // numbers with no blue, so they can be told from the decoded ones.
  void CacheClip(const QMClip& clip, int start, int end) {
    // The state has to be taken with the same arguments as the source's own, or the entry would
    // carry another identity and not be found. A failed ASSERT here leaves only this helper, so
    // the test itself runs on.
    QMClipState state;
    clip.GetState(state, project, clip.GetInReversed(false), clip.GetOutReversed(false), true, nullptr);
    QMCacheID id;
    QMCacheManager::GetCacheID(state, kQMCacheTypeVideo, id);
    id.clipState.in = start;
    id.clipState.out = end;
    QMCacheFile entry;
    ASSERT_TRUE(cache.CreateCacheFile(id, entry));
    // The entry is added empty, with its out at its start, and reaches its end only when the
    // duration is updated after the frames are written.
    entry.id.clipState.out = start;
    entry.targetLength = end - start;
    ASSERT_TRUE(cache.AddCacheFile(entry));
    QMCacheVideoSink sink(entry, format, 0, 0);
    for (int at = 0; at < end - start; at += 40) {
      LVideoFrame frame;
      // Times in the entry count from 0, the painted number from the clip's start: with start 1000
      // the frame at 0 carries 25, grey 50.
      NumberedVideo::Fill(frame, format.imageFormat, at, 2 * ((start + at) / 40), 0);
      ASSERT_TRUE(sink.WriteFrame(frame));
    }
    cache.UpdateCacheFileDuration(entry.id, start, end, entry.targetLength);
    ASSERT_TRUE(sink.Finish());
  }
  std::vector<Shown> ReadAll(const LVideoSource& source) {
    std::vector<Shown> shown;
    LProcessInterfaceVoid process;
    LVideoFrame frame;
    // The bound ends the loop for a source that never reports its end.
    while (shown.size() < 300 && source.ReadFrame(process, frame, kLWaitForever)) {
      // Adding 1 before halving forgives a grey that came out one too low: 198 and 197 both give
      // 99.
      const LPFB8G8R8A8& p = frame.image.GetPictureRowAs<LPFB8G8R8A8>(kHeight / 2)[kWidth / 2];
      shown.push_back({frame.position, (p.r + 1) / 2, p.b < 128});
    }
    return shown;
  }

  PlaybackServices engine;
  LVideoFormat format;
};

TEST_F(PlaybackClip, SpeedTwoPlaysTwiceAsFastFromTheDecoderAndFromTheCache) {
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "from the cache" : "from the decoder");
    QMClipVideo& clip = Video(2.0);
    if (cached) CacheClip(clip, 0, kLength);
    QMPlaybackSourceClipFlags flags;
    flags.generateCache = false;
    QMPlaybackSourceClip playback(clip, project, engine, &flags);
    LVideoSource source = playback.OpenSource(format);
    ASSERT_FALSE(source.Error());
    EXPECT_NEAR(source.GetLength(), kLength / 2, 40);
    const std::vector<Shown> shown = ReadAll(source);
    // 4000 ms at speed 2 last 2000, about 60 frames of 33 ms, so at least 40 shows that the output
    // was not thinned out.
    ASSERT_GE(shown.size(), 40u);
    for (const Shown& s : shown) {
      // Within one output frame: at the preview rate each one moves 2 x 33 ms of the file.
      EXPECT_NEAR(s.number, 2 * s.position / 40, 2) << s.position;
      // Checked frame by frame, so in the cached pass a source that fell back to the decoder for
      // part of the clip fails here.
      EXPECT_EQ(s.fromCache, cached) << s.position;
    }
    EXPECT_GE(shown.back().position, kLength / 2 - 80);
    EXPECT_GE(shown.back().number, kLength / 40 - 2);  // the whole clip in half its time
  }
}

TEST_F(PlaybackClip, EachKindGivesThePictureAndSoundItHas) {
  const std::string media = CacheSound(Sound(48000));
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, 1000);
  sound.SetFilePath(media.c_str());
  QMClipImage& still = qmtest::AddMedia<QMClipImage>(project, 3000);
  still.SetFilePath(dir.file("still.png").c_str());
  QMClipVideo& video = Video();
  video.LinkClip(&sound);
  // Not found in the project copy, so the source has no clip at all and reports handle 0.
  QMClipVideo outside;  // in no project
  QMTrackClip& orphan = qmtest::Place(sequence, Video(), sequence.GetTrackAtIndex(0, kQMTrackVideo, false), 0);
  // The track clip itself is still found, only the clip it shows is not: there is nothing to play,
  // yet the handle is kept.
  orphan.shownClip = 987654;
  QMClipSound& decoding = qmtest::AddMedia<QMClipSound>(project, 1000);
  decoding.SetFilePath(media.c_str());
  // A state other than 0 keeps the sound unavailable when the source is built.
  decoding.SetProcessingState(1);
  struct Case {
    const char* name;
    const QMClip& clip;
    bool video, sound;
    uint32_t handle;
  } cases[] = {
      {"a sound", sound, false, true, sound.handle},
      {"a still image", still, true, false, still.handle},
      {"a video with its sound", video, true, true, video.handle},
      {"a clip of no project", outside, false, false, 0},
      {"a track clip whose clip is gone", orphan, false, false, orphan.handle},
      {"a sound not decoded yet", decoding, false, false, decoding.handle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMPlaybackSourceClip playback(c.clip, project, engine, nullptr);
    EXPECT_EQ(playback.IsVideoAvailable(), c.video);
    EXPECT_EQ(playback.IsSoundAvailable(), c.sound);
    EXPECT_EQ(!playback.OpenSource(format).Error(), c.video);
    LSoundSource opened = playback.OpenSoundSource();
    EXPECT_EQ(!opened.Error(), c.sound);
    EXPECT_EQ(playback.GetSourceHandle(), c.handle);
    if (c.sound) {
      // Two values for each sample, so index 2 * 399 is the first channel of the last sample read.
      const std::vector<int> samples = soundcachetest::Read(opened, 400);
      EXPECT_EQ(samples[2 * 399], Counting(399));  // the file's decoded sound
    }
  }
}

TEST_F(PlaybackClip, StrippedSoundHasAnEmptyChainAndTheProjectKeepsItsOwn) {
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, 1000);
  sound.SetFilePath(CacheSound(Sound(48000)).c_str());
  sound.GetEffectChain().SetVolume(LdB<float>(-6), LdB<float>(-6));
  sound.GetEffectChain().SetMute(true);
  for (bool strip : {false, true}) {
    QMPlaybackSourceClipFlags flags;
    flags.stripSoundEffects = strip;
    QMPlaybackSourceClip playback(sound, project, engine, &flags);
    ASSERT_NE(playback.GetSoundClip(), nullptr);
    const LEffectChain& chain = playback.GetSoundClip()->GetEffectChain();
    EXPECT_EQ(chain.IsMute(), !strip);
    // An empty chain stands at 0 dB, where the project's clip has -6.
    EXPECT_FLOAT_EQ(chain.GetVolumeLeft().GetDB(), strip ? 0.0f : -6.0f);
    // A copy strips for itself, as the stripped clone belongs to the first source alone.
    auto copy = playback.Clone();
    EXPECT_EQ(static_cast<QMPlaybackSourceClip&>(*copy).GetSoundClip()->GetEffectChain().IsMute(), !strip);
  }
  EXPECT_TRUE(sound.GetEffectChain().IsMute());
}

TEST_F(PlaybackClip, EditsOfTheLiveProjectDoNotReachTheSource) {
  QMClipVideo& clip = Video(2.0);
  const uint32_t handle = clip.handle;
  // Taken as strings of their own, since the clip's texts are replaced below.
  const std::string path = clip.GetFilePath(), name = clip.GetName();
  QMPlaybackSourceClip playback(clip, project, engine, nullptr);
  auto copy = playback.Clone();
  // Had these edits reached the source, its length would be 1000 ms at speed 1 instead of 4000 ms
  // at speed 2, that is 2000.
  clip.SetSourceOut(1000);
  clip.GetEffectChain().speed = 1;
  // The copy's texts were shared with the clip's: setting them gives the clip its own.
  clip.SetFilePath("/nowhere/else.mp4");
  clip.SetName("renamed");
  ASSERT_TRUE(project.DeleteClip(handle));
  // The list's type is spelled out because the two pointers differ in type and could not be
  // deduced together.
  for (const QMPlaybackSource* source : std::initializer_list<const QMPlaybackSource*>{&playback, copy.get()}) {
    LVideoSource opened = source->OpenSource(format);
    EXPECT_NEAR(opened.GetLength(), kLength / 2, 40);
    EXPECT_EQ(source->GetSourceHandle(), handle);
  }
  const auto& kept = static_cast<const QMClipFile&>(*playback.GetClip());
  EXPECT_EQ(kept.GetFilePath(), path);
  EXPECT_EQ(kept.GetName(), name);
}

// A clone shares its source's copy of the project rather than copying it again, and that
// copy lives on with the clone once the first source is gone.
TEST_F(PlaybackClip, ACloneSharesTheProjectCopyAndOutlivesItsSource) {
  QMClipVideo& clip = Video();
  const uint32_t handle = clip.handle;
  auto first = std::make_unique<QMPlaybackSourceClip>(clip, project, engine, nullptr);
  EXPECT_NE(&first->GetProject(), &project);
  auto copy = first->Clone();
  auto& cloned = static_cast<QMPlaybackSourceClip&>(*copy);
  EXPECT_EQ(&cloned.GetProject(), &first->GetProject());
  // With default flags neither source owns a clone, so both find the very same clip object in the
  // shared copy.
  EXPECT_EQ(cloned.GetClip(), first->GetClip());
  // Measured before the first source goes, as the value the clone has to match afterwards.
  const int length = first->OpenSource(format).GetLength();
  EXPECT_GT(length, 0);
  first.reset();
  ASSERT_TRUE(project.DeleteClip(handle));
  LVideoSource opened = cloned.OpenSource(format);
  EXPECT_FALSE(opened.Error());
  EXPECT_EQ(opened.GetLength(), length);
  EXPECT_EQ(cloned.GetSourceHandle(), handle);
}

// While the main thread holds the project, every source built from it reads the one copy
// the hold hands on (to the engine's jobs); a source that strips its sound's effects leaves
// that shared copy as it was. Outside a hold each source copies the project again.
TEST_F(PlaybackClip, SourcesBuiltInAHoldShareTheCopyTheHoldHandsOn) {
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, 1000);
  sound.SetFilePath(CacheSound(Sound(48000)).c_str());
  sound.GetEffectChain().SetMute(true);
  QMClipVideo& video = Video();
  // Declared outside the block: handed is filled through the hold and compared after the hold has
  // ended.
  std::shared_ptr<const QMProject> handed, shared;
  {
    QMProjectCopies::Hold hold(engine.GetProjectCopies(), project,
                               [&](std::shared_ptr<const QMProject> copy) { handed = copy; });
    QMPlaybackSourceClip picture(video, project, engine, nullptr);
    QMPlaybackSourceClipFlags flags;
    flags.stripSoundEffects = true;
    QMPlaybackSourceClip stripped(sound, project, engine, &flags);
    shared = picture.GetSharedProject();
    EXPECT_EQ(stripped.GetSharedProject(), shared);
    EXPECT_NE(shared.get(), &project);
    EXPECT_FALSE(stripped.GetSoundClip()->GetEffectChain().IsMute());
    // The temporary clone lives to the end of the full expression, long enough for the chain
    // reference.
    EXPECT_FALSE(static_cast<QMPlaybackSourceClip&>(*stripped.Clone()).GetSoundClip()->GetEffectChain().IsMute());
    EXPECT_TRUE(shared->GetClip(sound.handle)->GetEffectChain().IsMute());
  }
  EXPECT_EQ(handed, shared);
  video.SetSourceOut(1000);
  QMPlaybackSourceClip later(video, project, engine, nullptr);
  // shared still keeps the old copy alive, so a new copy cannot have its address by chance.
  EXPECT_NE(later.GetSharedProject(), shared);
  EXPECT_EQ(later.GetClip()->GetOut(false), 1000);
}

// A sequence's sound is its tracks' mix over the sequence's in..out, read from the copy
// itself; an overlapped source gives the whole of it.
TEST_F(PlaybackClip, ASequencesSoundIsItsTracksOverItsRegion) {
  QMClipSound& sound = qmtest::AddMedia<QMClipSound>(project, 1000);
  sound.SetFilePath(CacheSound(Sound(48000)).c_str());
  qmtest::Place(sequence, sound, sequence.GetTrackAtIndex(0, kQMTrackAudio, false), 0);
  // The duration has to include the placed sound before the sequence's out is set from it.
  project.UpdateSequenceDuration(sequence.handle);
  // An in of 100 makes the region differ from the whole, without which both passes would read the
  // same samples.
  sequence.SetSourceIn(100);
  sequence.SetSourceOut(sequence.GetMaxDuration(false));
  for (bool overlapped : {false, true}) {
    SCOPED_TRACE(overlapped ? "overlapped" : "its region");
    QMPlaybackSourceClipFlags flags;
    flags.overlapped = overlapped;
    flags.generateCache = false;
    QMPlaybackSourceClip playback(sequence, project, engine, &flags);
    ASSERT_TRUE(playback.IsSoundAvailable());
    LSoundSource opened = playback.OpenSoundSource();
    ASSERT_FALSE(opened.Error());
    const int skipped = overlapped ? 0 : 4800;  // 100 ms at 48 kHz
    const std::vector<int> samples = soundcachetest::Read(opened, 400);
    // The last sample read is 5199 of the track for the region, 4800 skipped and 399 on, and 399
    // when overlapped.
    EXPECT_EQ(samples[2 * 399], Counting(skipped + 399));
  }
}

TEST_F(PlaybackClip, OnlyTheFirstSourceQueuesTheUncachedRegions) {
  struct Case {
    const char* name;
    int cachedStart, cachedEnd;  // none when equal
    bool generate;
    std::vector<std::pair<int, int>> queued;
  } cases[] = {
      {"nothing cached", 0, 0, true, {{0, kLength}}},
      {"the middle cached", 1000, 2000, true, {{0, 1000}, {2000, kLength}}},
      {"all cached", 0, kLength, true, {}},
      {"not asked to", 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMClipVideo& clip = Video();
    if (c.cachedEnd > c.cachedStart) CacheClip(clip, c.cachedStart, c.cachedEnd);
    engine.requests.clear();
    QMPlaybackSourceClipFlags flags;
    flags.generateCache = c.generate;
    QMPlaybackSourceClip playback(clip, project, engine, &flags);
    std::vector<std::pair<int, int>> queued;
    for (const QMPreviewCacheRequest& r : engine.requests) {
      EXPECT_EQ(r.handle, clip.handle);
      queued.push_back({r.start, r.end});
    }
    EXPECT_EQ(queued, c.queued);
    // Cleared so that what is left at the end can come only from the copies, built directly and
    // through Clone, or from opening one.
    engine.requests.clear();
    QMPlaybackSourceClip copied(playback);
    auto cloned = playback.Clone();
    (void)cloned->OpenSource(format);
    // Where the case sets generateCache the copies carry it too; their constructor just does not
    // act on it.
    EXPECT_TRUE(engine.requests.empty());
  }
}

}  // namespace
