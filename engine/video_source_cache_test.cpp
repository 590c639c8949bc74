/*
 * Checks the cache with stub sources and a memory probe that the tests control, so neither video
 * files nor real memory pressure are needed. Parameters decide which entry matches, and entry
 * counts or handles in error show what was kept, taken or evicted. The cache and its probe belong
 * to the whole process, so the fixture sets the probe before each test and cleans up after it. Two
 * short tests at the end cover time stamp rounding and unknown file types.
 */
#include "engine/video_source_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/video_file_manager.h"
#include "engine/video_file_stages.h"

namespace {

// Stands in for an open decoder. The cache looks at a source's error state and otherwise just
// holds it, so reading is never expected to give a frame.
class StubSource : public LVideoSourceBase {
public:
  StubSource() { format = LVideoFormat(LImageFormat(0, 16, 16), 25); }
  bool ReadFrame(LProcessInterface&, LVideoFrame&, unsigned) override { return false; }
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }
};

QMVideoFileManagerOpenSourceParams Params(const char* path, double rate = 25) {
  QMVideoFileManagerOpenSourceParams params;
  params.filePath = path;
  params.format = LVideoFormat(LImageFormat(0, 640, 360), rate, LAspectRatio(16, 9));
  return params;
}

// The largest value means memory is never short, so by default eviction goes by count alone.
uint64_t gAvailable = UINT64_MAX;
uint64_t FakeAvailable() { return gAvailable; }

class VideoSourceCache : public ::testing::Test {
protected:
  void SetUp() override { QMVideoFileManagerLowLevel::SetMemoryProbe(FakeAvailable);
    gAvailable = UINT64_MAX; }
  // What one test leaves in the cache would show up in the next one's counts. The null probe puts
  // the system's figure back.
  void TearDown() override {
    QMVideoFileManager::ReleaseAllSources();
    QMVideoFileManagerLowLevel::SetMemoryProbe(nullptr);
  }
  QMVideoFileManagerLowLevel& cache = QMVideoFileManagerLowLevel::Get();
};

TEST_F(VideoSourceCache, ASourceGoesToOneUserOfEqualParameters) {
  LVideoSource source(new StubSource);
  cache.AddSource(source, Params("/m/Clip.mp4", 25));
  // The rate plays no part; letter case of the path does.
  EXPECT_TRUE(cache.GetSource(Params("/m/clip.mp4", 25)).Error());
  LVideoSource taken = cache.GetSource(Params("/m/Clip.mp4", 29.97));
  // The very same object comes back, not an equal one. The lookup after it finds nothing, because
  // taking a source removes its entry.
  EXPECT_EQ(taken.Get(), source.Get());
  EXPECT_TRUE(cache.GetSource(Params("/m/Clip.mp4", 25)).Error());
}

TEST_F(VideoSourceCache, ParameterEquality) {
  // Each row changes one field of the same base parameters. Aspect ratios compare by value, so
  // 32:18 equals 16:9, and a crop of 0:0 equals the crop left unset.
  struct Case {
    const char* name;
    void (*change)(QMVideoFileManagerOpenSourceParams&);
    bool equal;
  } cases[] = {
      {"reduced aspect", [](auto& p) { p.format.aspectRatio = LAspectRatio(32, 18); }, true},
      {"stride", [](auto& p) { p.format.imageFormat.stride += 64; }, true},
      {"width", [](auto& p) { p.format.imageFormat.width = 320; }, false},
      {"pixel format", [](auto& p) { p.format.imageFormat.pf = 5; }, false},
      {"no index", [](auto& p) { p.useIndex = false; }, false},
      {"rotation", [](auto& p) { p.rotation = 90; }, false},
      {"crop reduced", [](auto& p) { p.crop = LAspectRatio(0, 0); }, true},
      {"crop", [](auto& p) { p.crop = LAspectRatio(4, 3); }, false},
      {"flip", [](auto& p) { p.flipVertical = true; }, false},
      {"stereo", [](auto& p) { p.stereoFormat = 2; }, false},
      {"duration", [](auto& p) { p.duration = 3000; }, false},
  };
  for (const Case& c : cases) {
    QMVideoFileManagerOpenSourceParams changed = Params("/m/a.mp4");
    c.change(changed);
    EXPECT_EQ(changed == Params("/m/a.mp4"), c.equal) << c.name;
  }
  QMVideoFileManagerOpenSourceParams defaults;
  EXPECT_TRUE(defaults.useIndex);
  EXPECT_EQ(defaults.stereoFormat, -1);
  EXPECT_EQ(defaults.stereoMode, -1);
}

TEST_F(VideoSourceCache, ReleaseIgnoresCaseAndRefusedSourcesChangeNothing) {
  cache.AddSource(LVideoSource(new StubSource), Params("/m/Clip.mp4"));
  cache.AddSource(LVideoSource(new StubSource), Params("/m/other.mp4"));
  cache.AddSource(LVideoSource(), Params("/m/error.mp4"));
  // The third source is in error and was refused, so two entries remain.
  EXPECT_EQ(cache.GetCount(), 2);
  cache.ReleaseSource("/M/CLIP.MP4");
  EXPECT_EQ(cache.GetCount(), 1);
  EXPECT_TRUE(cache.GetSource(Params("/m/Clip.mp4")).Error());
  {
    // The guard empties the cache as it switches it off, and the source added inside is refused.
    // Once it ends the cache starts from nothing, so the next source added makes the count 1.
    QMVideoFileManagerDisableSourceCacheScoped exporting;
    EXPECT_EQ(cache.GetCount(), 0);
    cache.AddSource(LVideoSource(new StubSource), Params("/m/Clip.mp4"));
    EXPECT_EQ(cache.GetCount(), 0);
  }
  cache.AddSource(LVideoSource(new StubSource), Params("/m/Clip.mp4"));
  EXPECT_EQ(cache.GetCount(), 1);
}

// Two exports at once (a queue's and a segment's, or two windows'): the first to end must not
// give the playback's decoders back to the other.
TEST_F(VideoSourceCache, OverlappingExportsKeepTheCacheOffUntilTheLastEnds) {
  EXPECT_EQ(QMVideoFileManagerDisableSourceCacheScoped::ExportsRunning(), 0);
  auto first = std::make_unique<QMVideoFileManagerDisableSourceCacheScoped>();
  auto second = std::make_unique<QMVideoFileManagerDisableSourceCacheScoped>();
  EXPECT_EQ(QMVideoFileManagerDisableSourceCacheScoped::ExportsRunning(), 2);
  first.reset();
  EXPECT_EQ(QMVideoFileManagerDisableSourceCacheScoped::ExportsRunning(), 1);
  cache.AddSource(LVideoSource(new StubSource), Params("/m/a.mp4"));
  EXPECT_EQ(cache.GetCount(), 0) << "one export still runs";
  second.reset();
  EXPECT_EQ(QMVideoFileManagerDisableSourceCacheScoped::ExportsRunning(), 0);
  cache.AddSource(LVideoSource(new StubSource), Params("/m/a.mp4"));
  EXPECT_EQ(cache.GetCount(), 1);

  // Exports starting and ending on many threads leave the count and the cache as they were.
  std::vector<std::thread> exports;
  for (int i = 0; i < 8; ++i)
    exports.emplace_back([] {
      // The guard lives for one turn of the loop, so the threads make 1600 overlapping starts and
      // ends in all.
      for (int j = 0; j < 200; ++j) QMVideoFileManagerDisableSourceCacheScoped exporting;
    });
  for (std::thread& t : exports) t.join();
  EXPECT_EQ(QMVideoFileManagerDisableSourceCacheScoped::ExportsRunning(), 0);
  EXPECT_TRUE(cache.IsEnabled());
}

TEST_F(VideoSourceCache, EvictsTheOldestByCountAndWhileMemoryIsShort) {
  // The test keeps its own handles, so that the reference count at the end can show that the cache
  // let go of an evicted source.
  std::vector<LVideoSource> sources;
  for (int i = 0; i < 9; ++i) {
    sources.emplace_back(new StubSource);
    cache.AddSource(sources.back(), Params(("/m/" + std::to_string(i)).c_str()));
  }
  // Nine were added and eight may stay, so entry 0 has left. Taking entry 1 below brings the count
  // to seven, and adding x makes it eight again.
  EXPECT_EQ(cache.GetCount(), 8);
  EXPECT_TRUE(cache.GetSource(Params("/m/0")).Error());
  EXPECT_FALSE(cache.GetSource(Params("/m/1")).Error());

  // 500 MiB exactly is enough; a byte less evicts until the figure recovers.
  gAvailable = QMVideoFileManagerLowLevel::kMinAvailableBytes;
  cache.AddSource(LVideoSource(new StubSource), Params("/m/x"));
  EXPECT_EQ(cache.GetCount(), 8);
  // Static, because the probe is a plain function pointer and a lambda converts to one only
  // without captures.
  static int evictions;
  evictions = 0;
  QMVideoFileManagerLowLevel::SetMemoryProbe([]() -> uint64_t {
    return evictions++ < 3 ? QMVideoFileManagerLowLevel::kMinAvailableBytes - 1 : UINT64_MAX;
  });
  // Adding y makes nine, and the count limit removes entry 2. The probe then reads short three
  // times, removing 3, 4 and 5, and the fourth reading stops it: 6, 7, 8, x and y remain.
  cache.AddSource(LVideoSource(new StubSource), Params("/m/y"));
  EXPECT_EQ(cache.GetCount(), 5);
  EXPECT_FALSE(cache.GetSource(Params("/m/y")).Error());
  gAvailable = 0;
  QMVideoFileManagerLowLevel::SetMemoryProbe(FakeAvailable);
  // With memory short at every reading even the source just added goes, and the loop ends because
  // the count reaches zero.
  cache.AddSource(LVideoSource(new StubSource), Params("/m/z"));
  EXPECT_EQ(cache.GetCount(), 0);
  // An evicted entry no longer holds its source.
  EXPECT_EQ(sources[0].Get()->GetRefCount(), 1);
}

TEST_F(VideoSourceCache, FirstUseFromManyThreadsMakesOneCache) {
  QMVideoFileManager::ReleaseAllSources();
  // Sized before the threads start, so the slots do not move, and each thread writes a slot of its
  // own without a lock.
  std::vector<QMVideoFileManagerLowLevel*> seen(4);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = &QMVideoFileManagerLowLevel::Get(); });
  for (auto& t : threads) t.join();
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

// At 25 frames a second 20 ms is exactly half a frame and rounds up to 1, while 19 ms is 0.475 of
// a frame and gives 0. A rate of zero counts as 30, so 1000 ms gives 30.
TEST(VideoTimeStamp, RoundsHalfAFrameUpAndTakesZeroAsThirty) {
  EXPECT_EQ(LGetVideoTimeStamp(1000, 0), 30);
  EXPECT_EQ(LGetVideoTimeStamp(1000, 25), 25);
  EXPECT_EQ(LGetVideoTimeStamp(20, 25), 1);
  EXPECT_EQ(LGetVideoTimeStamp(19, 25), 0);
}

TEST(VideoFileManager, UnknownTypesOpenNothing) {
  QMCacheManager none;
  // Failure shows as a handle in error, which both types must give.
  for (int type : {0, 3}) EXPECT_TRUE(QMVideoFileManager::OpenSource(none, Params("/m/a.mp4"), type).Error());
}

}  // namespace
