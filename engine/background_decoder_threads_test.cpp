#include "engine/background_decoder_threads.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <thread>

#include "llib/media/ffmpeg_manager.h"
#include "llib/media/video_file.h"
#include "llib/unix/process_interface_void.h"
#include "testsupport/test_support.h"

namespace {

int ThreadsOfTheProcess() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
  }
  return count;
}

// The threads a decoder of the file started: its source open and one frame read. The
// fewest of three tries, as a thread the process starts meanwhile for something else (a
// sanitizer's own, once) would count too.
int ThreadsOfADecoder(const std::string& path) {
  int fewest = -1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    LProcessInterfaceVoid process;
    const int before = ThreadsOfTheProcess();
    LVideoSource source = LVideoFile::OpenSource(process, path.c_str());
    EXPECT_FALSE(source.Error());
    LVideoFrame frame;
    EXPECT_TRUE(source.ReadFrame(process, frame, kLWaitForever));
    const int started = ThreadsOfTheProcess() - before;
    source.Close();
    if (fewest < 0 || started < fewest) fewest = started;
  }
  return fewest;
}

TEST(BackgroundDecoderThreads, TheCapHoldsOnTheThreadWithinTheScopeOnly) {
  ASSERT_EQ(LFFMPEGManager::GetThreadDecoderCap(), 0);
  const struct {
    int cap, asked, got;
  } cases[] = {{0, 0, 0}, {0, 7, 7}, {2, 0, 2}, {2, 7, 2}, {2, 1, 1}, {2, 2, 2}, {1, 0, 1}};
  for (const auto& c : cases) {
    LFFMPEGManager::SetThreadDecoderCap(c.cap);
    EXPECT_EQ(LFFMPEGManager::CappedDecoderThreads(c.asked), c.got) << c.cap << " " << c.asked;
  }
  LFFMPEGManager::SetThreadDecoderCap(0);

  {
    QMBackgroundDecoderThreadsScoped few;
    EXPECT_EQ(LFFMPEGManager::GetThreadDecoderCap(), QMBackgroundDecoderThreadsScoped::kThreads);
    int elsewhere = -1;
    std::thread([&elsewhere] { elsewhere = LFFMPEGManager::GetThreadDecoderCap(); }).join();
    EXPECT_EQ(elsewhere, 0) << "another thread's decoders are not capped";
    {
      LFFMPEGManager::SetThreadDecoderCap(1);
      QMBackgroundDecoderThreadsScoped nested;
      EXPECT_EQ(LFFMPEGManager::GetThreadDecoderCap(), 1) << "a tighter cap stays";
    }
    EXPECT_EQ(LFFMPEGManager::GetThreadDecoderCap(), 1);
    LFFMPEGManager::SetThreadDecoderCap(QMBackgroundDecoderThreadsScoped::kThreads);
  }
  EXPECT_EQ(LFFMPEGManager::GetThreadDecoderCap(), 0) << "put back when the scope ends";
}

// A real H.264 decoder opened within the scope starts no more frame threads than the cap
// beyond what a single-threaded one starts.
TEST(BackgroundDecoderThreads, ABackgroundJobsDecoderStartsAtMostTheCapsThreads) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string path = dir.file("clip.mp4");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-y", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=640x360:rate=25:duration=1", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                             path})
                .exitCode,
            0);
  // Outside an export: the library's choice unless capped.
  const int threadsBefore = LFFMPEGManager::iThreadsCount.exchange(0);
  int single, background, free;
  {
    LFFMPEGManager::SetThreadDecoderCap(1);
    single = ThreadsOfADecoder(path);
    LFFMPEGManager::SetThreadDecoderCap(0);
  }
  {
    QMBackgroundDecoderThreadsScoped few;
    background = ThreadsOfADecoder(path);
  }
  free = ThreadsOfADecoder(path);
  LFFMPEGManager::iThreadsCount.store(threadsBefore);
  EXPECT_LE(background, single + QMBackgroundDecoderThreadsScoped::kThreads);
  // The library's choice follows the processors: more than the cap wherever there are more.
  if (std::thread::hardware_concurrency() > 4) EXPECT_GT(free, background);
}

}  // namespace
