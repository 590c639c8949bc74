#include "llib/media/image_video_source.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "llib/graphics/image.h"
#include "llib/graphics/image_test_support.h"
#include "llib/media/sleep.h"
#include "llib/media/video_frame_duration.h"
#include "llib/media/video_stage_test_support.h"
#include "testsupport/test_support.h"

namespace {

std::vector<int> Positions(const LVideoSource& source) {
  std::vector<int> positions;
  for (const stagetest::Shown& s : stagetest::ReadAll(source)) positions.push_back(s.position);
  return positions;
}

TEST(StillImageSource, FramesAtTheRateUntilTheLengthAndSeekByFrame) {
  LImageBuffer picture(LImageFormat(LPF_B8G8R8A8, 16, 9));
  qmtest::FillPattern(picture, 4);
  LVideoSource still(new LImageVideoSourceBase(picture, 25, 100));
  EXPECT_TRUE(still.GetFormat().aspectRatio == LAspectRatio());
  EXPECT_EQ(still.GetFormat().frameRate, 25.0);
  LProcessInterfaceVoid process;
  LVideoFrame frame;
  ASSERT_TRUE(still.ReadFrame(process, frame, kLWaitForever));
  EXPECT_EQ(qmtest::PictureBytes(frame.image), qmtest::PictureBytes(picture));
  EXPECT_EQ(Positions(still), (std::vector<int>{40, 80}));
  EXPECT_TRUE(still.IsEnd());
  ASSERT_TRUE(still.Seek(50));
  EXPECT_FALSE(still.IsEnd());
  EXPECT_EQ(Positions(still), (std::vector<int>{40, 80}));
  EXPECT_EQ(LVideoSource(new LImageVideoSourceBase(picture, 0, 100)).GetFormat().frameRate, 30.0);
}

TEST(StillImageSource, FilesAreLoadedAtOneFramePerSecondAndBadOnesAreAnError) {
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::TempDir dir;
  const std::string png = dir.file("still.png");
  ASSERT_EQ(qmtest::RunTool({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                             "testsrc2=size=64x48", "-frames:v", "1", png})
                .exitCode,
            0);
  LVideoSource still = LOpenStillFrameSource(png.c_str(), 3000);
  ASSERT_FALSE(still.Error());
  EXPECT_EQ(still.GetFormat().imageFormat.width, 64);
  EXPECT_EQ(Positions(still), (std::vector<int>{0, 1000, 2000}));

  const std::string damaged = dir.file("damaged.png");
  ASSERT_TRUE(qmtest::WriteFile(damaged, "\x89PNG\r\n\x1a\n not really"));
  LVideoSource broken = LOpenStillFrameSource(damaged.c_str(), 3000);
  EXPECT_EQ(broken.GetErrorCode(), 2);
  EXPECT_FALSE(broken.GetFormat().IsValid());
}

TEST(FrameDuration, MillisecondsPerFrame) {
  EXPECT_EQ(LGetVideoFrameDuration(25.0), 40.0);
  EXPECT_NEAR(LGetVideoFrameDuration(29.97), 33.3667, 1e-4);
  EXPECT_EQ(LGetVideoFrameDuration(0.0), 0.0);
  EXPECT_EQ(LGetVideoFrameDuration(1e-17), 0.0);
}

void Interrupted(int) {}

TEST(SleepFor, SignalsDoNotCutTheSleepShort) {
  struct sigaction action = {}, old = {};
  action.sa_handler = Interrupted;  // no SA_RESTART: the sleep sees EINTR
  ASSERT_EQ(sigaction(SIGUSR1, &action, &old), 0);
  const pthread_t sleeper = pthread_self();
  std::atomic<bool> done{false};
  std::atomic<int> sent{0};
  std::thread interrupter([&] {
    while (!done.load()) {
      pthread_kill(sleeper, SIGUSR1);
      sent.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  while (sent.load() == 0) std::this_thread::yield();
  const auto start = std::chrono::steady_clock::now();
  Sleep(150);
  const auto slept = std::chrono::steady_clock::now() - start;
  done.store(true);
  interrupter.join();
  sigaction(SIGUSR1, &old, nullptr);
  EXPECT_GE(slept, std::chrono::milliseconds(150));
}

}  // namespace
