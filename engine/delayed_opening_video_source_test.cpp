/*
 * Checks that a source for an indexed clip keeps its file closed until a frame is wanted, and that
 * playback threads hand decoders on through the manager's cache. The fixture makes a three second
 * clip and builds its index into a cache of its own, so a source opened over that cache can tell
 * its length with the file still closed. Several tests count the process's descriptors on the clip
 * to see how often it is open, so a source left alive by an earlier step would change the result.
 * The last test needs neither index nor fixture and looks at the native format of a rotated clip.
 */
#include "engine/delayed_opening_video_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/background_decoder_threads.h"
#include "engine/cache_manager.h"
#include "engine/video_file_manager.h"
#include "engine/video_index_import.h"
#include "engine/video_index_test_support.h"
#include "engine/video_source_cache.h"
#include "llib/capture/playback_single.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

namespace {

// A player registered on the constructing thread, which the engine then treats as playback.
class ThisThreadPlays : public QMPlaybackSingle {
public:
  ThisThreadPlays() {
    PlaybackSingleInit();
    PlaybackSingleSetThread();
  }
  ~ThisThreadPlays() override { PlaybackSingleDestroy(); }

protected:
  void EvSinglePlaybackStop() override {}
};

// Descriptors this process holds on path: how often the file was opened and kept.
int OpenDescriptors(const std::string& path) {
  // The links are compared as text, so path has to be the absolute, resolved name the kernel
  // reports. A descriptor that closes before its link is read gives an empty path and is not
  // counted.
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path(), ignored) == path) ++count;
  }
  return count;
}

class DelayedOpening : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // clip and its index.
    ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
    ASSERT_TRUE(LFile::CreateFolderTree(dir.file("cache").c_str()));
    path = dir.file("clip.mp4");
    ASSERT_TRUE(indextest::MakeVideo(path, 3, indextest::H264(25)));
    LVideoFileIndex index;
    LFilePathBuffer buffer;
    std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
    LProcessInterfaceVoid quiet;
    ASSERT_EQ(ProcessBuildVideoIndex(quiet, index, cache, buffer), kLProcessCompleted);
  }
  // The manager's kept sources outlive a test; released here, they hold no descriptor when dir
  // goes or the next test counts.
  void TearDown() override { QMVideoFileManager::ReleaseAllSources(); }

  QMVideoFileManagerOpenSourceParams Params() const {
    QMVideoFileManagerOpenSourceParams params;
    // Points into the fixture's string, so the parameters are good only while path is alive and
    // unchanged.
    params.filePath = path.c_str();
    params.format = LVideoFormat(LImageFormat(0, 160, 120), 25, LAspectRatio(4, 3));
    return params;
  }
  LVideoSource Open() { return QMVideoFileManager::OpenVideoSource(cache, Params()); }

  // Declared before the cache, whose initializer takes its paths from it, and so also destroyed
  // after it.
  qmtest::TempDir dir;
  QMCacheManager cache{dir.file("cache").c_str(), dir.file("cache.cmdt").c_str()};
  std::string path;
  LProcessInterfaceVoid process;
};

// Polls up to 500 times with 10 ms between, about five seconds, before giving up. The request is
// made anew each round so that a set flag can only come from that round's message.
bool AwaitBackgroundOpen(const LVideoSource& source) {
  for (int i = 0; i < 500; ++i) {
    LVideoOpenRequest request{0, false};
    if (source.ControlMessage(kLVideoMsgTakeOpened, &request) && request.opened) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(DelayedOpening, OpensOnlyWhenNeededAndMarksItsFrames) {
  LVideoSource source = Open();
  ASSERT_FALSE(source.Error());
  // The length comes from the index: the next check finds the file not yet open.
  EXPECT_EQ(source.GetLength(), 3000);
  EXPECT_EQ(OpenDescriptors(path), 0);
  // Without a request to fill in, each of these messages is refused, and the refusal must not open
  // the file either.
  for (int id : {kLVideoMsgTakeOpened, kLVideoMsgOpenNow, kLVideoMsgOpenInBackground})
    EXPECT_FALSE(source.ControlMessage(id, nullptr)) << id;
  EXPECT_EQ(OpenDescriptors(path), 0);
  LVideoFrame frame;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    EXPECT_EQ(frame.flags & 8u, 8u);
    EXPECT_EQ(frame.image.GetWidth(), 160);
  }
  EXPECT_EQ(OpenDescriptors(path), 1);
}

// The open at 2000 is asked ahead, polled for, and then used by the first read, which starts there
// without a seek. The tolerance of 40 is one frame at 25 frames a second.
TEST_F(DelayedOpening, BackgroundOpenIsTakenAndNotRepeated) {
  LVideoSource source = Open();
  LVideoOpenRequest ahead{2000, false};
  ASSERT_TRUE(source.ControlMessage(kLVideoMsgOpenInBackground, &ahead));
  ASSERT_TRUE(AwaitBackgroundOpen(source));
  EXPECT_EQ(OpenDescriptors(path), 1);
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_NEAR(frame.position, 2000, 40);
  LVideoOpenRequest now{0, false};
  // On a source that is already open this only reports success; a second open would show as two
  // descriptors.
  ASSERT_TRUE(source.ControlMessage(kLVideoMsgOpenNow, &now));
  EXPECT_TRUE(now.opened);
  EXPECT_EQ(OpenDescriptors(path), 1);
}

TEST_F(DelayedOpening, OpenNowStartsAtTheAskedPosition) {
  LVideoSource source = Open();
  LVideoOpenRequest now{1000, false};
  ASSERT_TRUE(source.ControlMessage(kLVideoMsgOpenNow, &now));
  // The flag is set as soon as the call returns, whereas the background form has to be polled.
  EXPECT_TRUE(now.opened);
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_NEAR(frame.position, 1000, 40);
}

TEST_F(DelayedOpening, AClipWithoutItsIndexFailsQuietly) {
  QMCacheManager empty(dir.file("other").c_str(), dir.file("other.cmdt").c_str());
  LVideoSource source = QMVideoFileManager::OpenVideoSource(empty, Params());
  LVideoFrame frame;
  EXPECT_FALSE(source.ReadFrame(process, frame, kLWaitForever));
  EXPECT_FALSE(source.Seek(500));
  EXPECT_TRUE(source.IsEnd());
  // The flag starts out true so that the test sees it cleared: the message counts as handled, and
  // only the flag tells that the open failed.
  LVideoOpenRequest now{0, true};
  EXPECT_TRUE(source.ControlMessage(kLVideoMsgOpenNow, &now));
  EXPECT_FALSE(now.opened);
}

TEST_F(DelayedOpening, PlaybackThreadsShareDecodersThroughTheCache) {
  QMVideoFileManagerLowLevel& sources = QMVideoFileManagerLowLevel::Get();
  std::thread playback([&] {
    // Declared before the sources, the player is destroyed after them, so they still end on a
    // playback thread.
    ThisThreadPlays player;
    LVideoFrame frame;
    {
      LVideoSource first = Open();
      EXPECT_TRUE(first.ReadFrame(process, frame, kLWaitForever));
    }
    // Leaving the block destroyed the first source, and its decoder went to the cache.
    EXPECT_EQ(sources.GetCount(), 1);
    LVideoSource second = Open();
    EXPECT_TRUE(second.Seek(1500));
    EXPECT_TRUE(second.ReadFrame(process, frame, kLWaitForever));
    EXPECT_NEAR(frame.position, 1500, 40);
    // The second source took the kept decoder out, and the single descriptor below shows that the
    // file was not opened again.
    EXPECT_EQ(sources.GetCount(), 0);
    EXPECT_EQ(OpenDescriptors(path), 1);
  });
  // The second source gives its decoder back as the thread ends, so the release that follows must
  // come after the join for the counts to start from zero.
  playback.join();

  // Off playback threads a source neither takes nor, unless told, gives back.
  sources.ReleaseAllSources();
  LVideoFrame frame;
  LVideoSource other = Open();
  ASSERT_TRUE(other.ReadFrame(process, frame, kLWaitForever));
  LVideoSource kept = Open();
  ASSERT_TRUE(kept.ReadFrame(process, frame, kLWaitForever));
  // Drops the source while off playback: its decoder is not kept, and the count stays at zero.
  other = LVideoSource();
  EXPECT_EQ(sources.GetCount(), 0);
  EXPECT_TRUE(kept.ControlMessage(kLVideoMsgReturnDecoder, nullptr));
  EXPECT_EQ(sources.GetCount(), 1);
}

int ThreadsOfTheProcess() {
  int count = 0;
  std::error_code error;
  // Stepped by hand because the range form throws when a step fails; here an error ends the walk
  // with the count so far.
  for (auto at = std::filesystem::directory_iterator("/proc/self/task", error); !error && at != end(at);
       at.increment(error))
    ++count;
  return count;
}

// A preview opening a file while an export runs takes a decoder of few frame threads; the
// library's choice otherwise.
TEST_F(DelayedOpening, APreviewOpenedWhileAnExportRunsDecodesOnFewThreads) {
  // A process-wide setting, put back after the join. The checks in between don't return early, so
  // the restore is reached.
  const int threadsBefore = LFFMPEGManager::iThreadsCount.exchange(0);
  int single = 0, exporting = 0, free = 0;
  std::thread playback([&] {
    ThisThreadPlays player;
    auto threadsOfAnOpen = [&] {
      const int before = ThreadsOfTheProcess();
      LVideoSource source = Open();
      LVideoFrame frame;
      EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
      const int started = ThreadsOfTheProcess() - before;
      // The decoder goes to the cache and is then dropped from it by path, so the next measurement
      // has to build a new one.
      source.ControlMessage(kLVideoMsgReturnDecoder, nullptr);
      QMVideoFileManager::ReleaseSource(path.c_str());
      return started;
    };
    LFFMPEGManager::SetThreadDecoderCap(1);
    // The baseline: the threads an open starts even with the decoder capped at one.
    single = threadsOfAnOpen();
    LFFMPEGManager::SetThreadDecoderCap(0);
    {
      QMVideoFileManagerDisableSourceCacheScoped export_;
      exporting = threadsOfAnOpen();
    }
    free = threadsOfAnOpen();
  });
  playback.join();
  LFFMPEGManager::iThreadsCount.store(threadsBefore);
  EXPECT_LE(exporting, single + QMBackgroundDecoderThreadsScoped::kThreads);
  // On few processors the library's own choice may be no larger, and an unknown count is reported
  // as 0, so the check is skipped in both cases.
  if (std::thread::hardware_concurrency() > 4) EXPECT_GT(free, exporting) << "the library's choice without an export";
}

TEST(VideoFileManagerNativeFormat, RotationTurnsTheFrame) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string path = dir.file("wide.mp4");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=1920x1080:rate=25:duration=0.2", "-pix_fmt", "yuv420p", path})
                .exitCode,
            0);
  QMVideoFileManagerOpenSourceParams params;
  params.filePath = path.c_str();
  params.rotation = 90;
  LProcessInterfaceVoid process;
  LVideoFormat format;
  ASSERT_TRUE(QMVideoFileManager::GetNativeVideoFormat(process, format, params));
  // A quarter turn swaps the sides, 1920 x 1080 to 1080 x 1920, and the aspect ratio with them,
  // 16:9 to 9:16.
  EXPECT_EQ(format.imageFormat.width, 1080);
  EXPECT_EQ(format.imageFormat.height, 1920);
  EXPECT_EQ(format.aspectRatio.num, 9);
  EXPECT_EQ(format.aspectRatio.den, 16);
}

}  // namespace
