// The import's index step: the saved index when it loads, the re-encoding rule (through
// a stand-in for the conversion), and unique names for the copies.
#include "engine/video_index_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/process_file_lockers.h"
#include "engine/video_index_test_support.h"
#include "llib/media/sound_pump_test_support.h"
#include "llib/unix/process_interface_void.h"

namespace {

// The clip that FakeConversion hands out. It is a global because a converter is a plain function
// pointer and can capture nothing; a test sets it before the first conversion.
std::string gCopyFrom;
// The source path of each faked conversion, cleared before every case so that its size tells
// whether that case was re-encoded.
std::vector<std::string> gConversions;

// Writes a ready-made good clip where the conversion would.
LProcessResult FakeConversion(LProcessInterface&, ConvertVideoFileForIndexData& data, const LVideoSource& video,
                              const LSoundSource&) {
  gConversions.push_back(data.sourcePath);
  EXPECT_FALSE(video.Error());
  // The target is the path that Process has already chosen and made unique, so the naming and the
  // second index build run for real.
  return qmtest::WriteFile(data.outputPath, qmtest::ReadFile(gCopyFrom)) ? kLProcessCompleted : kLProcessFailed;
}

// Puts the export's chain back even when an ASSERT leaves the test early, so a fake cannot leak
// into the next test.
struct ConverterScope {
  explicit ConverterScope(LVideoIndexConverter converter) { SetVideoIndexConverter(converter); }
  ~ConverterScope() { SetVideoIndexConverter(nullptr); }
};

std::vector<std::string> OneKeyFrame() {
  // With scene cuts off and key frames at least 1000 frames apart, a clip of up to 1000 frames has
  // just its first one.
  return {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "1000", "-x264-params",
          "scenecut=0:min-keyint=1000"};
}

}  // namespace

TEST(VideoIndexImport, FilesThatCannotBeSeekedAreReEncoded) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  gCopyFrom = dir.file("good.mp4");
  // Two seconds, a length none of the cases has, so the duration of an index shows whether it came
  // from this clip or from the source.
  ASSERT_TRUE(indextest::MakeVideo(gCopyFrom, 2, indextest::H264(25)));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("junk.mp4"), qmtest::RandomBytes(3000, 7)));
  // The cases lie on both sides of the limits: 12 s and 16 s around the 15 s allowed with one key
  // frame, and 0.3 s below the shortest length. The GIF is just as short but exempt, and its
  // upper-case extension checks that case is ignored.
  struct Case {
    const char* name;
    double seconds;  // 0: the junk file
    std::vector<std::string> codec;
    bool reEncoded;
    LProcessResult result = kLProcessCompleted;
  } cases[] = {
      {"twelve.mp4", 12, OneKeyFrame(), false},
      {"sixteen.mp4", 16, OneKeyFrame(), true},
      {"short.mp4", 0.3, indextest::H264(25), true},
      {"short.GIF", 0.3, {"-f", "gif"}, false},
      // Nothing to build an index of, nor anything to re-encode.
      {"junk.mp4", 0, {}, false, kLProcessFailed},
  };
  ConverterScope fake(FakeConversion);
  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = dir.file(c.name);
    if (c.seconds > 0) {
      ASSERT_TRUE(indextest::MakeVideo(source, c.seconds, c.codec));
    }
    gConversions.clear();
    LFilePathBuffer path;
    std::strcpy(path, source.c_str());
    LVideoFileIndex index;
    LProcessInterfaceVoid process;
    ASSERT_EQ(ProcessBuildVideoIndex(process, index, cache, path), c.result);
    // The junk file counts no conversion although its failed build asks for one: Process returns
    // on the video's error before it reaches the converter.
    EXPECT_EQ(gConversions.size(), c.reEncoded ? 1u : 0u);
    if (c.result != kLProcessCompleted) continue;
    if (c.reEncoded) {
      const std::string folder = std::string(getenv("HOME")) + "/Videos/Qumara Video Editor Free/Video/";
      // rfind from position 0 is a prefix test: the copy must lie in the output folder under HOME,
      // not beside its source.
      EXPECT_EQ(std::string(path).rfind(folder, 0), 0u) << path;
      EXPECT_EQ(qmtest::ReadFile(path), qmtest::ReadFile(gCopyFrom));
      // The length of good.mp4, so the index was built again from the copy and is not the
      // source's.
      EXPECT_NEAR(index.duration, 2000, 50);
    } else {
      EXPECT_EQ(std::string(path), source);
    }
    EXPECT_GT(index.count, 0);
  }

  // Through the export's own conversion chain: a copy that seeks by its key frames.
  SetVideoIndexConverter(nullptr);
  LFilePathBuffer path;
  std::strcpy(path, dir.file("sixteen.mp4").c_str());
  std::remove(dir.file("cache.cmdt").c_str());
  // A cache with a folder and list of its own, so that no index saved by the loop above can answer
  // for the conversion.
  QMCacheManager fresh(dir.file("cache2").c_str(), dir.file("cache2.cmdt").c_str());
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache2").c_str()));
  LVideoFileIndex index;
  LProcessInterfaceVoid process;
  ASSERT_EQ(ProcessBuildVideoIndex(process, index, fresh, path), kLProcessCompleted);
  EXPECT_NE(std::string(path), dir.file("sixteen.mp4"));
  std::vector<indextest::ProbedPacket> packets = indextest::ProbePackets(path);
  // The source was refused for having one key frame in 16 s; a second one is what lets the copy
  // pass the same rule.
  EXPECT_GT(std::count_if(packets.begin(), packets.end(), [](const auto& p) { return p.key; }), 1);
  EXPECT_NEAR(index.duration, 16000, 100);
  // The index holds one entry for each packet that the probe finds.
  EXPECT_EQ(index.count, int(packets.size()));
  // The copy lies under HOME and not in the temporary folder, so the test deletes it itself.
  std::remove(path);
}

// The second time the saved index is loaded, not the file: the file's bytes can be
// anything as long as its name, size and time are the same. The index file stays locked.
TEST(VideoIndexImport, SavedIndexIsLoadedAndLocked) {
  ASSERT_TRUE(qmtest::RequireTool("flock"));
  qmtest::TempDir dir;
  const std::string source = dir.file("clip.mp4");
  ASSERT_TRUE(indextest::MakeVideo(source, 3, indextest::H264(25)));
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  LVideoFileIndex first;
  LProcessInterfaceVoid process;
  {
    // This manager lives only in the inner block. The second import has to find the entry through
    // the list that the first one saved to disk.
    QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
    LFilePathBuffer path;
    std::strcpy(path, source.c_str());
    ASSERT_EQ(ProcessBuildVideoIndex(process, first, cache, path), kLProcessCompleted);
  }
  // Drops the first import's lock, so the lock found further down can only be the one taken when
  // the saved index was loaded.
  QMProcessFileLockers::CacheFileLocker().UnlockAll();

  struct stat before;
  ASSERT_EQ(stat(source.c_str(), &before), 0);
  const std::string media = qmtest::ReadFile(source);
  struct utimbuf times = {before.st_atime, before.st_mtime};
  // No index could be built from random bytes, so success below proves that the saved one was
  // used. The size stays the same because it is part of the fingerprint.
  ASSERT_TRUE(qmtest::WriteFile(source, qmtest::RandomBytes(media.size(), 3)));
  // Writing the file changed its modification time; without the old one the fingerprint would
  // differ and the cache would miss.
  ASSERT_EQ(utime(source.c_str(), &times), 0);

  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  ASSERT_TRUE(cache.LoadFromFile(process));
  LFilePathBuffer path;
  std::strcpy(path, source.c_str());
  LVideoFileIndex second;
  ASSERT_EQ(ProcessBuildVideoIndex(process, second, cache, path), kLProcessCompleted);
  ASSERT_EQ(second.count, first.count);
  EXPECT_EQ(std::memcmp(second.entries.GetData(), first.entries.GetData(), size_t(first.count) * 17), 0);

  QMCacheFileTree tree;
  cache.GetCacheFiles(kQMCacheTypeVideoFileIndex, tree);
  std::string indexPath;
  // Only one file was imported, so the path left after the loop is that of its index.
  for (const auto& node : tree)
    for (const QMCacheFile& entry : *node.value) indexPath = entry.dataFilePath.GetString();
  ASSERT_FALSE(indexPath.empty());
  // With -n, flock fails at once when another process holds the lock. The same command succeeds
  // after UnlockAll, which shows that the lock caused the failure and not the tool.
  EXPECT_NE(qmtest::RunTool({"flock", "-n", "-x", indexPath, "true"}).exitCode, 0);
  QMProcessFileLockers::CacheFileLocker().UnlockAll();
  EXPECT_EQ(qmtest::RunTool({"flock", "-n", "-x", indexPath, "true"}).exitCode, 0);

  // A damaged index file is not taken: the index is built again from the file.
  ASSERT_TRUE(qmtest::WriteFile(source, media));
  // The real media is back because this time it must be read, and its old time is set so that the
  // lookup still leads to the damaged index file.
  ASSERT_EQ(utime(source.c_str(), &times), 0);
  ASSERT_TRUE(qmtest::WriteFile(indexPath, qmtest::ReadFile(indexPath).substr(0, 80)));
  LVideoFileIndex third;
  ASSERT_EQ(ProcessBuildVideoIndex(process, third, cache, path), kLProcessCompleted);
  ASSERT_EQ(third.count, first.count);
  EXPECT_EQ(std::memcmp(third.entries.GetData(), first.entries.GetData(), size_t(first.count) * 17), 0);
  QMProcessFileLockers::CacheFileLocker().UnlockAll();
}

TEST(VideoIndexImport, UniqueFilePaths) {
  qmtest::TempDir dir;
  ASSERT_TRUE(qmtest::WriteFile(dir.file("a.mp4"), "x"));
  ASSERT_TRUE(qmtest::WriteFile(dir.file("a 1.mp4"), "x"));
  struct Case {
    const char* name;
    const char* unique;
  } cases[] = {{"a.mp4", "a 2.mp4"}, {"b.mp4", "b.mp4"}, {"a 1.mp4", "a 1 1.mp4"}};
  // With "a" and "a 1" taken, "a" becomes "a 2". A number already in the name is not counted up:
  // "a 1" gets one of its own and becomes "a 1 1".
  for (const Case& c : cases) {
    LFilePathBuffer path;
    std::strcpy(path, dir.file(c.name).c_str());
    ASSERT_TRUE(CreateUniqueFilePath(path));
    EXPECT_EQ(std::string(path), dir.file(c.unique));
  }
  // A name that fits only without its number is refused, never cut.
  std::string folder = dir.path();
  while (folder.size() < 3700) folder += "/" + std::string(200, 'd');
  if (folder.size() < 3899) folder += "/" + std::string(3899 - folder.size(), 'e');
  ASSERT_TRUE(LFile::CreateFolderTree(folder.c_str()));
  // The 5 stands for the slash and ".mp4". The path ends up two characters short of
  // kLFilePathSize, so adding " 1" would use the whole size and leave no place for the closing
  // zero.
  const std::string longPath = folder + "/" + std::string(kLFilePathSize - 2 - folder.size() - 5, 'n') + ".mp4";
  ASSERT_EQ(longPath.size(), kLFilePathSize - 2);
  ASSERT_TRUE(qmtest::WriteFile(longPath, "x"));
  LFilePathBuffer path;
  std::strcpy(path, longPath.c_str());
  EXPECT_FALSE(CreateUniqueFilePath(path));
  EXPECT_EQ(std::string(path), longPath);
}

// A stop during the build ends the step at once: no index, no cache entry, no file left.
TEST(VideoIndexImport, StopDuringTheBuildLeavesNothing) {
  qmtest::TempDir dir;
  const std::string source = dir.file("clip.mp4");
  ASSERT_TRUE(indextest::MakeVideo(source, 3, indextest::H264(25)));
  ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
  QMCacheManager cache(dir.file("cache").c_str(), dir.file("cache.cmdt").c_str());
  soundtest::RecordingProgress process;
  // The stop comes after a few asks and not at the first, so that the build is already running and
  // has a cache file to clean up.
  process.stopAfterAsks = 5;
  LFilePathBuffer path;
  std::strcpy(path, source.c_str());
  LVideoFileIndex index;
  EXPECT_EQ(ProcessBuildVideoIndex(process, index, cache, path), kLProcessStopped);
  EXPECT_EQ(index.count, 0);
  // The path is the source's still, as it changes only after an index has been saved.
  EXPECT_EQ(std::string(path), source);
  QMCacheFileTree tree;
  cache.GetCacheFiles(kQMCacheTypeVideoFileIndex, tree);
  EXPECT_TRUE(tree.IsEmpty());
  // The list and the disk are checked separately: the entry is added only at the end, but the
  // cache file is created before the build and must be deleted again.
  EXPECT_EQ(qmtest::RunTool({"find", dir.file("cache"), "-type", "f"}).out, "");
  // The progress of the pass rose and the status line named the file.
  ASSERT_FALSE(process.progress.empty());
  EXPECT_EQ(process.status0.front(), "Indexing video...");
  EXPECT_NE(std::find(process.status0.begin(), process.status0.end(), source), process.status0.end());
}
