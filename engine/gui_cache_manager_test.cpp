/*
 * Checks how long pictures, regions, progress and levels stay in QMGUICacheManager, and the step
 * that fills its regions from a QMCacheManager. The fixture gives the cache a clock and a preview
 * size that read its own members, so a test moves time or changes the size by writing now or
 * width. Evictions show after an add, so the eviction tests set the time, add a picture and then
 * read the counts. The byte limit and loader tests build their own caches instead, with their own
 * limit or a preview cache in a temporary folder.
 */
#include "engine/gui_cache_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/cache_manager.h"
#include "llib/graphics/image_format.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

class GUICacheTest : public ::testing::Test {
protected:
  // The callbacks capture this and read the members when called, not when built, so a test that
  // writes now needs no further call for the cache to see the new time.
  GUICacheTest()
      : cache([this] { return now; },
              [this](int& w, int& h) {
                w = width;
                h = 144;
              }) {}
  // A 4 x 4 picture keeps the byte limit out of play: even the lowest limit, 16 MB, leaves 3,999
  // thumbnails over 4,000 bytes each for their 16 pixels. Count and age alone decide here.
  void AddThumb(const std::string& key, int position) {
    LVideoFrame frame;
    frame.SetFrame(LImageFormat(kFormat, 4, 4), position);
    cache.AddThumbframe(key.c_str(), frame);
    EXPECT_FALSE(frame.IsValid()) << "the pixels are taken over";
  }
  static LImageBuffer Image() { return LImageBuffer(LImageFormat(kFormat, 4, 4)); }
  static constexpr int32_t kFormat = 1;
  uint32_t now = 1000000;
  int width = 256;
  // Has to stay below now and width: members are built in the order of declaration, and the
  // callbacks given to the constructor read both.
  QMGUICacheManager cache;
};

// A program run from the build tree has no installed folder: the picture comes from the
// source tree's resources, as every other picture does.
TEST_F(GUICacheTest, ThePlaceholderPictureIsFoundOutsideAnInstall) {
  EXPECT_GT(cache.GetPlaceholder().GetWidth(), 0);
}

TEST_F(GUICacheTest, TimelineThumbnailsEvictByCountAndAge) {
  for (int i = 0; i < 200; ++i)
    AddThumb("clip" + std::to_string(i), i);
  // The first 200 are now 59,999 ms old, one short of the minute, so passing 200 thumbnails evicts
  // nothing yet.
  now += 59999;
  AddThumb("clip200", 0);
  EXPECT_EQ(cache.GetThumbframeCount(), 201u) << "all used within the minute";
  for (int i = 201; i < 3999; ++i)
    AddThumb("clip" + std::to_string(i), 0);
  EXPECT_EQ(cache.GetThumbframeCount(), 3999u);
  // This lookup does not count as a use: clip0 is still the first to go at the next add. Only
  // GetFrameAtPosition marks a thumbnail.
  EXPECT_FALSE(cache.GetThumbframes("clip0").frames.empty());
  // The 4,000th thumbnail brings the count rule in, although nothing is a minute old: one goes,
  // and 3,999 stay.
  AddThumb("clip3999", 0);
  EXPECT_EQ(cache.GetThumbframeCount(), 3999u);
  EXPECT_TRUE(cache.GetThumbframes("clip0").frames.empty()) << "the oldest went, and its set with it";
  EXPECT_FALSE(cache.GetThumbframes("clip1").frames.empty());

  // Old enough: eviction goes back down to 200.
  now += 60000;
  // At this add the thumbnails from clip200 on are exactly 60,000 ms old, which already counts as
  // old, and clip1 to clip199 are older still. The new one is among the 200 left.
  AddThumb("late", 0);
  EXPECT_EQ(cache.GetThumbframeCount(), 200u);
}

TEST(GUICacheThumbnailBytes, FollowTheMachinesMemoryWithinBounds) {
  constexpr uint64_t kMB = 1ull << 20;
  // A 128th of 512 MB is 4 MB, raised to 16; of 4,096 MB it is 32 MB, taken as it is; of 2^40
  // bytes it is 8 GB, cut to 256 MB. Rows at 2,048 and 32,768 MB sit where the division itself
  // gives the bounds, and 0 stands for unknown memory.
  const struct {
    uint64_t physical, limit;
  } cases[] = {{0, 16 * kMB},           {512 * kMB, 16 * kMB}, {2048 * kMB, 16 * kMB}, {4096 * kMB, 32 * kMB},
               {16384 * kMB, 128 * kMB}, {32768 * kMB, 256 * kMB}, {1ull << 40, 256 * kMB}};
  for (const auto& c : cases)
    EXPECT_EQ(QMGUICacheManager::ThumbnailBytesFor(c.physical), c.limit) << c.physical / kMB << " MB";
  QMGUICacheManager machine;
  EXPECT_GE(machine.GetThumbframeLimit(), 16 * kMB) << "this machine's own figure";
  EXPECT_LE(machine.GetThumbframeLimit(), 256 * kMB);
}

// Thumbnails as the timeline's queue makes them (256 x 144 BGR), all in use at once: the
// count and age rules keep them, the byte limit does not.
TEST(GUICacheThumbnailBytes, ALongZoomedClipNeverHoldsMoreThanTheLimit) {
  uint32_t now = 1000000;
  const LImageFormat thumb(LPF_B8G8R8, 256, 144);
  const uint64_t each = thumb.CalculateBufferSize64();
  // Room for a hundred thumbnails and a half, so the 101st always goes over and the limit is never
  // met exactly.
  const uint64_t limit = 100 * each + each / 2;
  QMGUICacheManager cache([&now] { return now; }, [](int& w, int& h) { w = 256; h = 144; }, limit);
  ASSERT_EQ(cache.GetThumbframeLimit(), limit);
  // A thousand adds 10 ms apart take 10 seconds and stay below 4,000 thumbnails, so neither age
  // nor count can evict. What goes, goes for its bytes: the last hundred, numbers 900 to 999, keep
  // positions 90000 to 99900.
  for (int position = 0; position < 1000; ++position) {
    LVideoFrame frame;
    frame.SetFrame(thumb, position * 100);
    cache.AddThumbframe("long", frame);
    ASSERT_LE(cache.GetThumbframeBytes(), limit) << "at thumbnail " << position;
    now += 10;
  }
  EXPECT_EQ(cache.GetThumbframeCount(), 100u);
  EXPECT_EQ(cache.GetThumbframeBytes(), 100 * each);
  const QMGUIThumbframeSet& set = cache.GetThumbframes("long");
  EXPECT_EQ(set.frames.front()->frame.position, 90000) << "the oldest went first";
  EXPECT_EQ(set.frames.back()->frame.position, 99900) << "the newest stays";

  // One looked at again outlives the ones that were not.
  ASSERT_NE(cache.GetFrameAtPosition(set, 90000), nullptr);
  LVideoFrame frame;
  frame.SetFrame(thumb, 100000);
  cache.AddThumbframe("long", frame);
  EXPECT_NE(cache.GetFrameAtPosition(cache.GetThumbframes("long"), 90000), nullptr);
  EXPECT_EQ(cache.GetFrameAtPosition(cache.GetThumbframes("long"), 90100), nullptr);

  // A thumbnail bigger than the whole limit is kept alone: it is the one on the screen.
  LVideoFrame huge;
  // At three bytes a pixel this is about 24.9 MB against a limit of about 11.1 MB. Evicting all
  // the others cannot make it fit, so eviction has to stop at the newest one.
  huge.SetFrame(LImageFormat(LPF_B8G8R8, 3840, 2160), 0);
  cache.AddThumbframe("huge", huge);
  EXPECT_EQ(cache.GetThumbframeCount(), 1u);
  EXPECT_FALSE(cache.GetThumbframes("huge").frames.empty());
}

TEST_F(GUICacheTest, ThumbnailSetsAreSortedAndFoundByExactPosition) {
  // Added out of order, so the sorting has to come from the insertion and not from the order of
  // the calls.
  AddThumb("a", 300);
  AddThumb("a", 100);
  AddThumb("a", 200);
  const QMGUIThumbframeSet& set = cache.GetThumbframes("a");
  std::string order;
  for (const auto& thumb : set.frames)
    order += std::to_string(thumb->frame.position) + " ";
  EXPECT_EQ(order, "100 200 300 ");
  EXPECT_NE(cache.GetFrameAtPosition(set, 200), nullptr);
  // A position between two thumbnails gives null rather than the nearest one; a caller that wants
  // a neighbour has to walk the set.
  EXPECT_EQ(cache.GetFrameAtPosition(set, 150), nullptr);
  EXPECT_TRUE(cache.GetThumbframes("b").frames.empty());
}

TEST_F(GUICacheTest, SingleThumbnailsEvictAtFiftyAndFiveHundred) {
  struct Store {
    // Pointers to members run the same checks on both stores. The second pass also shows that they
    // are separate: the storyboard counts 51 while the bins' store already holds 499.
    void (QMGUICacheManager::*set)(uint32_t, const LImageBuffer&);
    const LImageBuffer* (QMGUICacheManager::*get)(uint32_t);
    unsigned (QMGUICacheManager::*count)() const;
  } stores[] = {
      {&QMGUICacheManager::SetClipListThumbframe, &QMGUICacheManager::GetClipListThumbframe,
       &QMGUICacheManager::GetClipListCount},
      {&QMGUICacheManager::SetStoryboardThumbframe, &QMGUICacheManager::GetStoryboardThumbframe,
       &QMGUICacheManager::GetStoryboardCount},
  };
  LImageBuffer image = Image();
  for (const Store& store : stores) {
    // The clock stands still in this test, so no picture grows old and passing 50 evicts nothing;
    // only the count of 500 does.
    for (uint32_t clip = 1; clip <= 51; ++clip)
      (cache.*store.set)(clip, image);
    EXPECT_EQ((cache.*store.count)(), 51u) << "recent ones stay above 50";
    for (uint32_t clip = 52; clip <= 500; ++clip)
      (cache.*store.set)(clip, image);
    EXPECT_EQ((cache.*store.count)(), 499u) << "the 500th evicts the oldest";
    EXPECT_EQ((cache.*store.get)(1), nullptr);
    EXPECT_NE((cache.*store.get)(2), nullptr);
  }
}

TEST_F(GUICacheTest, PreviewSizeChangeEmptiesThumbnailsAndRegions) {
  AddThumb("a", 0);
  LList<QMGUIVideoCacheRegion> regions;
  regions.AddBottom(new QMGUIVideoCacheRegion(0, 1000));
  EXPECT_TRUE(cache.SetVideoCacheRegions("a", regions));
  cache.SetClipListThumbframe(5, Image());
  cache.SetSoundCacheProgress("/m.wav", 40);
  width = 320;
  // Writing width alone is not the signal: this call makes the cache ask for the size again and,
  // finding 320 instead of 256, drop what was made for the old one. Sound progress does not depend
  // on the size and stays.
  cache.UpdatePreviewResolution();
  EXPECT_TRUE(cache.GetThumbframes("a").frames.empty());
  EXPECT_EQ(cache.GetVideoCacheRegions("a"), nullptr);
  EXPECT_EQ(cache.GetClipListThumbframe(5), nullptr);
  EXPECT_EQ(cache.GetThumbframeCount(), 0u);
  EXPECT_EQ(cache.GetThumbframeBytes(), 0u) << "the byte count starts again";
  EXPECT_EQ(cache.GetSoundCacheProgress("/m.wav"), 40);
}

TEST_F(GUICacheTest, RegionsReportChangesOnly) {
  LList<QMGUIVideoCacheRegion> regions;
  regions.AddBottom(new QMGUIVideoCacheRegion(0, 1000));
  regions.AddBottom(new QMGUIVideoCacheRegion(2000, 3000));
  EXPECT_TRUE(cache.SetVideoCacheRegions("a", regions));
  EXPECT_FALSE(cache.SetVideoCacheRegions("a", regions));
  // The third region goes into the caller's list after the cache was given the first two. The
  // cache can only notice it by comparing with regions of its own, not with this same list.
  regions.AddBottom(new QMGUIVideoCacheRegion(4000, 5000));
  EXPECT_TRUE(cache.SetVideoCacheRegions("a", regions));
  EXPECT_EQ(cache.GetVideoCacheRegions("a")->regions.GetCount(), 3u);
}

TEST_F(GUICacheTest, SoundProgressAndTrackLevels) {
  cache.SetSoundCacheProgress("/m.wav", 99);
  EXPECT_EQ(cache.GetSoundCacheProgress("/m.wav"), 99);
  cache.SetSoundCacheProgress("/m.wav", 100);
  EXPECT_EQ(cache.GetSoundCacheProgress("/m.wav"), -1);

  QMGUILevels levels;
  levels.SetChannelCount(2);
  levels[0] = LdB<signed char>(-6);
  // Track numbers start at 1 here, so tracks 1 to 256 take all the slots and the levels of track
  // 257 are dropped without an error.
  for (uint32_t track = 1; track <= 257; ++track)
    cache.SetTrackDB(track, levels);
  QMGUILevels out;
  cache.GetTrackDB(256, out);
  EXPECT_EQ(out.GetChannelCount(), 2);
  EXPECT_EQ(out[0].GetDB(), -6);
  // out still holds the two channels of track 256. A track without a slot has to overwrite them
  // with one channel at -127, or the meter would show another track's levels.
  cache.GetTrackDB(257, out);
  EXPECT_EQ(out.GetChannelCount(), 1) << "no slot for a 257th track";
  EXPECT_EQ(out[0].GetDB(), -127);
  cache.ResetDB();
  cache.GetTrackDB(1, out);
  EXPECT_EQ(out.GetChannelCount(), 1);
}

TEST(GUICacheLoader, ShowsThePreviewCacheRegionsOfEveryStateText) {
  QMSetPreviewResolution(320, 180);
  qmtest::TempDir dir;
  // Declared after dir, so it is destroyed before the folder it was given.
  QMCacheManager manager(dir.path().c_str(), dir.file("cache.cmdt").c_str());
  struct Range {
    const char* text;
    // The two ranges of "a" are stored later one first, yet the region list must come out
    // ascending. They share one text and so one set, while "b" gets its own.
    int type, start, end;
  } ranges[] = {{"a", kQMCacheTypeVideo, 2000, 3000}, {"a", kQMCacheTypeVideo, 0, 1000},
                {"b", kQMCacheTypeVideo, 0, 500}, {"c", kQMCacheTypeSoundData, 0, 800}};
  for (const Range& r : ranges) {
    QMCacheID id;
    QMClipState state;
    state.text = r.text;
    state.in = r.start;
    state.out = r.end;
    QMCacheManager::GetCacheID(state, r.type, id);
    QMCacheFile entry;
    ASSERT_TRUE(manager.CreateCacheFile(id, entry));
    entry.targetLength = r.end - r.start;
    manager.AddCacheFile(entry);
  }
  QMGUICacheManager cache([] { return 0u; }, [](int& w, int& h) { w = 256, h = 144; });
  QMGUICacheManagerLoadData data{&cache, &manager};
  LProcessInterfaceVoid process;
  EXPECT_EQ(Process(process, data), kLProcessCompleted);
  const QMGUIVideoCacheRegionSet* a = cache.GetVideoCacheRegions("a");
  ASSERT_NE(a, nullptr);
  std::string spans;
  for (const QMGUIVideoCacheRegion& region : a->regions)
    spans += std::to_string(region.start) + "-" + std::to_string(region.end) + " ";
  EXPECT_EQ(spans, "0-1000 2000-3000 ");
  EXPECT_NE(cache.GetVideoCacheRegions("b"), nullptr);
  EXPECT_EQ(cache.GetVideoCacheRegions("c"), nullptr) << "sound entries are no picture regions";
}

}  // namespace
