// Preview-cache entries end to end: frames through the sink into the file pair, read
// back while written and afterwards, the JPEGs cut out by Python and judged by
// ImageMagick, and the cache source over a clip's entries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/cache_manager.h"
#include "engine/cache_video_reader.h"
#include "engine/cache_video_sink.h"
#include "engine/cache_video_source.h"
#include "engine/cache_video_test_support.h"
#include "engine/engine_source_services.h"
#include "llib/media/blank_frame_alpha_source.h"
#include "llib/media/preview_format.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip_video.h"
#include "project/project_test_support.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;
constexpr int kFrames = 100;

// util-linux flock: exit 1 while the file is held.
int ExclusiveProbe(const char* path) { return qmtest::RunTool({"flock", "-n", "-x", path, "true"}).exitCode; }

class CacheVideoFiles : public ::testing::Test {
protected:
  void SetUp() override {
    QMSetPreviewResolution(kWidth, kHeight);
    QMGetPreviewFormat(format, LPF_B8G8R8A8);
  }

  QMClipState State(int start, int end, const char* text = "type=3&duration=5000") {
    QMClipState state;
    state.text = text;
    state.in = start;
    state.out = end;
    return state;
  }
  // A new entry of the state's range, registered as a render job does it.
  QMCacheFile NewEntry(int start, int end, const char* text = "type=3&duration=5000") {
    QMCacheID id;
    QMCacheManager::GetCacheID(State(start, end, text), kQMCacheTypeVideo, id);
    QMCacheFile entry;
    manager.CreateCacheFile(id, entry);
    entry.id.clipState.out = start;
    entry.targetLength = end - start;
    manager.AddCacheFile(entry);
    return entry;
  }
  // Frames first to first + count (40 ms apart from the entry's start), the entry's
  // range brought up to date.
  void Write(QMCacheVideoSink& sink, const QMCacheFile& entry, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      LVideoFrame frame;
      cachetest::MakeFrame(frame, kWidth, kHeight, i);
      ASSERT_TRUE(sink.WriteFrame(frame)) << i;
    }
    manager.UpdateCacheFileDuration(entry.id, entry.GetStart(), entry.GetStart() + (first + count) * 40,
                                    entry.targetLength);
  }
  // A whole entry of frames from 0 on, finished.
  QMCacheFile Filled(int start, int end, const char* text = "type=3&duration=5000") {
    QMCacheFile entry = NewEntry(start, end, text);
    QMCacheVideoSink sink(entry, format, 0, 0);
    Write(sink, entry, 0, (end - start) / 40);
    EXPECT_TRUE(sink.Finish());
    entry.id.clipState.out = end;
    return entry;
  }

  qmtest::TempDir dir;
  QMCacheManager manager{dir.path().c_str(), dir.file("cache.cmdt").c_str()};
  LVideoFormat format;
  LProcessInterfaceVoid process;
};

TEST_F(CacheVideoFiles, FramesComeBackWhileWrittenAndAfterwards) {
  const QMCacheFile entry = NewEntry(0, kFrames * 40);
  QMCacheVideoSink sink(entry, format, 0, 0);
  ASSERT_FALSE(sink.Error());
  Write(sink, entry, 0, 40);
  ASSERT_TRUE(qmtest::RequireTool("flock"));
  EXPECT_EQ(ExclusiveProbe(entry.dataFilePath.GetString()), 1);  // the writer's shared lock

  QMCacheVideoReader early;
  int width = 0, height = 0, horizontal = -1, vertical = -1;
  ASSERT_TRUE(early.Init(entry, width, height, horizontal, vertical));
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(horizontal + vertical, 0);
  LSizedArray<unsigned char> bytes;
  int position = 0;
  unsigned alpha = 0;
  int read = 0;
  while (early.ReadNextData(bytes, position, alpha)) EXPECT_EQ(position, 40 * read++);
  EXPECT_EQ(read, 40);
  Write(sink, entry, 40, kFrames - 40);
  while (early.ReadNextData(bytes, position, alpha)) EXPECT_EQ(position, 40 * read++);
  EXPECT_EQ(read, kFrames);
  ASSERT_TRUE(sink.Finish());

  const std::string index = qmtest::ReadFile(entry.indexFilePath.GetString());
  ASSERT_EQ(index.size(), 44u + 20u * kFrames + 44u);
  EXPECT_EQ(index.substr(0, 44), index.substr(index.size() - 44));
  EXPECT_EQ(index.substr(0, 20), std::string("\5\0\0\0\10\0\0\0\14\0\0\0\10\0\0\0d\0\0\0", 20));

  // A reader after the writer has gone takes the count from the file.
  QMCacheVideoReader late;
  ASSERT_TRUE(late.Init(entry, width, height, horizontal, vertical));
  ASSERT_TRUE(late.Seek(99999));
  EXPECT_EQ(late.GetPosition(), 40 * (kFrames - 1));
  ASSERT_TRUE(late.Seek(-5));
  EXPECT_EQ(late.GetPosition(), 0);
  ASSERT_TRUE(late.Seek(1010));
  ASSERT_TRUE(late.ReadNextData(bytes, position, alpha));
  EXPECT_EQ(position, 1000);

  // Through the source, every frame as it was written, flagged as cached; the last one
  // once more at the entry's end.
  LVideoSource source = QMCacheVideoSource::OpenSource(State(0, kFrames * 40), manager);
  ASSERT_FALSE(source.Error());
  EXPECT_EQ(source.GetLength(), kFrames * 40);
  LVideoFrame frame, expected;
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_TRUE(source.ReadFrame(process, frame, 1000)) << i;
    ASSERT_EQ(frame.position, 40 * i);
    EXPECT_TRUE(frame.flags & kLVideoFrameFromCache);
    if (i % 33 == 0) {
      cachetest::MakeFrame(expected, kWidth, kHeight, i);
      EXPECT_LE(cachetest::MaxDifference(frame, expected, 3), 16) << i;
      EXPECT_LE(cachetest::MaxDifference(frame, expected, 2), 40) << i;
    }
  }
  ASSERT_TRUE(source.ReadFrame(process, frame, 1000));
  EXPECT_EQ(frame.position, kFrames * 40);
  // Held while the source lives, so that the clearing passes the files by.
  EXPECT_EQ(ExclusiveProbe(entry.indexFilePath.GetString()), 1);
  EXPECT_EQ(ExclusiveProbe(entry.dataFilePath.GetString()), 1);
  ASSERT_TRUE(source.Seek(2020));
  ASSERT_TRUE(source.ReadFrame(process, frame, 1000));
  EXPECT_EQ(frame.position, 2000);
}

// The JPEGs sliced out of the data file by the index's records, in Python.
const char* kSlicer = R"(
import struct, sys
index = open(sys.argv[1], 'rb').read()
data = open(sys.argv[2], 'rb').read()
count = struct.unpack_from('<i', index, 16)[0]
assert len(index) == 44 + 20 * count + 44
for n in map(int, sys.argv[4:]):
    offset, position, colour, alpha = struct.unpack_from('<QiII', index, 44 + 20 * n)
    assert data[offset:offset + 2] == b'\xff\xd8' and alpha > 1
    open('%s/%d.jpg' % (sys.argv[3], n), 'wb').write(data[offset:offset + colour])
    open('%s/%d.alpha.jpg' % (sys.argv[3], n), 'wb').write(data[offset + colour:offset + colour + alpha])
    print(position)
)";

double PSNR(const std::string& a, const std::string& b) {
  qmtest::ToolResult result = qmtest::RunTool({"compare", "-metric", "PSNR", a, b, "null:"});
  return std::atof(result.err.c_str());
}

TEST_F(CacheVideoFiles, StoredPicturesAreJpegsCloseToTheirFrames) {
  ASSERT_TRUE(qmtest::RequireTool("identify") && qmtest::RequireTool("compare"));
  const QMCacheFile entry = Filled(0, kFrames * 40);
  const std::string script = dir.file("slice.py");
  ASSERT_TRUE(qmtest::WriteFile(script, kSlicer));
  qmtest::ToolResult sliced = qmtest::RunTool({qmtest::PythonProgram(), script, entry.indexFilePath.GetString(),
                                               entry.dataFilePath.GetString(), dir.path(), "0", "50", "99"});
  ASSERT_EQ(sliced.exitCode, 0) << sliced.err;
  EXPECT_EQ(sliced.out, "0\n2000\n3960\n");
  for (int n : {0, 50, 99}) {
    const std::string colour = dir.file(std::to_string(n) + ".jpg");
    const std::string alpha = dir.file(std::to_string(n) + ".alpha.jpg");
    qmtest::ToolResult identified = qmtest::RunTool({"identify", "-format", "%m %w %h\n", colour, alpha});
    ASSERT_EQ(identified.exitCode, 0) << identified.err;
    EXPECT_EQ(identified.out, "JPEG 160 96\nJPEG 160 96\n");
    LVideoFrame source;
    cachetest::MakeFrame(source, kWidth, kHeight, n);
    const std::string ppm = dir.file("source.ppm"), pgm = dir.file("alpha.pgm");
    ASSERT_TRUE(qmtest::WriteFile(ppm, cachetest::ColourPPM(source)));
    ASSERT_TRUE(qmtest::WriteFile(pgm, cachetest::AlphaPGM(source)));
    EXPECT_GE(PSNR(ppm, colour), 35.0) << n;
    const std::string grey = dir.file("grey.pgm");
    ASSERT_EQ(qmtest::RunTool({"convert", alpha, "-colorspace", "Gray", grey}).exitCode, 0);
    EXPECT_GE(PSNR(pgm, grey), 35.0) << n;
  }
}

TEST_F(CacheVideoFiles, TheSourceOpensOnlyOverAClipCoveredWhole) {
  const QMCacheFile first = Filled(0, 2000);
  const QMCacheFile last = Filled(3000, 5000);
  EXPECT_TRUE(QMCacheVideoSource::OpenSource(State(0, 5000), manager).Error());
  Filled(2000, 3000);
  LVideoSource source = QMCacheVideoSource::OpenSource(State(0, 5000), manager);
  ASSERT_FALSE(source.Error());

  // Across the entries' joins: each entry's last frame once more at its end, then the next.
  std::vector<int> positions;
  LVideoFrame frame;
  ASSERT_TRUE(source.Seek(1900));
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(source.ReadFrame(process, frame, 1000));
    positions.push_back(frame.position);
  }
  EXPECT_EQ(positions, (std::vector<int>{1880, 1920, 1960, 2000, 2000, 2040}));

  // An uncached gap in a clip over an underlying source is served by that source.
  manager.RemoveCacheFile(first);
  LVideoFormat preview;
  QMGetPreviewFormat(preview, LPF_B8G8R8A8);
  LVideoSource mixed = QMCacheVideoSource::OpenSource(
      State(0, 5000), manager, LOpenTransparentSource(preview, 5000, false));
  ASSERT_TRUE(mixed.Seek(0));
  ASSERT_TRUE(mixed.ReadFrame(process, frame, 1000));
  EXPECT_FALSE(frame.flags & kLVideoFrameFromCache);
  ASSERT_TRUE(mixed.Seek(3500));
  ASSERT_TRUE(mixed.ReadFrame(process, frame, 1000));
  EXPECT_TRUE(frame.flags & kLVideoFrameFromCache);
}

// The engine's services play a video clip from the cache once its whole length is cached.
TEST_F(CacheVideoFiles, TheServicesOpenAClipFromTheCacheWhenItIsCachedWhole) {
  QMProject project(true);
  QMClipVideo& video = qmtest::AddMedia<QMClipVideo>(project, 400);
  const std::string media = dir.file("clip.mp4");
  ASSERT_TRUE(qmtest::WriteFile(media, "not decoded here"));
  video.SetFilePath(media.c_str());
  QMEngineSourceServices services;
  EXPECT_TRUE(services.OpenFullyCachedVideo(video, project).Error());
  services.SetCacheManager(&manager);
  EXPECT_TRUE(services.OpenFullyCachedVideo(video, project).Error());
  QMClipState state;
  video.GetState(state, project, 0, video.GetMaxDuration(false), true, nullptr);
  Filled(0, 400, state.text.GetString());
  LVideoSource cached = services.OpenFullyCachedVideo(video, project);
  ASSERT_FALSE(cached.Error());
  LVideoFrame frame;
  ASSERT_TRUE(cached.ReadFrame(process, frame, 1000));
  EXPECT_TRUE(frame.flags & kLVideoFrameFromCache);
}

// A damaged pair: a header that is not one of ours opens nothing; a record claiming more
// than a frame can hold ends the delivery there, with no allocation of its size.
TEST_F(CacheVideoFiles, DamagedFilesEndTheDeliveryFromTheirEntry) {
  QMCacheFile entry = Filled(0, 400);
  std::string index = qmtest::ReadFile(entry.indexFilePath.GetString());
  int width, height, horizontal, vertical;
  struct Case {
    size_t at;
    std::string bytes;
    int frames;  // read before the delivery ends; -1: no reader at all
  };
  const Case cases[] = {
      {8, std::string("\13\0\0\0", 4), -1},                      // signature 5, 8, 11, 8
      {16, std::string("\0\0\0\0", 4), -1},                      // no frames
      {44 + 20 * 4 + 12, std::string("\377\377\377\177", 4), 4},  // colour length 2^31
      {44 + 20 * 6 + 16, std::string("\377\377\377\377", 4), 6},  // alpha length 2^32 - 1
      {44 + 20 * 2, std::string("\0\0\0\0\1\0\0\0", 8), 2},      // data beyond the file
      {16, std::string("\377\377\377\177", 4), 10},              // more frames than records
  };
  for (const Case& c : cases) {
    std::string damaged = index;
    damaged.replace(c.at, c.bytes.size(), c.bytes);
    ASSERT_TRUE(qmtest::WriteFile(entry.indexFilePath.GetString(), damaged));
    QMCacheVideoReader reader;
    const bool opened = reader.Init(entry, width, height, horizontal, vertical);
    ASSERT_EQ(opened, c.frames >= 0) << c.at;
    if (!opened) continue;
    LSizedArray<unsigned char> bytes;
    int position = 0, read = 0;
    unsigned alpha = 0;
    while (read <= 10 && reader.ReadNextData(bytes, position, alpha)) ++read;
    EXPECT_EQ(read, c.frames) << c.at;
  }
}

}  // namespace
