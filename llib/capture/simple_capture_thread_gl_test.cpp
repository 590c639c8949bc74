/*
 * Records the real X screen through the whole chain of screen source, capture thread and MP4
 * writer, then has ffprobe judge the file. The test polls the thread's counters instead of waiting
 * for notifications, and reads the file only after the thread has been joined.
 */
#include "llib/capture/simple_capture_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "llib/media/screen_capture.h"
#include "llib/media/screen_capture_grabber.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/test_support.h"

namespace {

// The capture thread needs a handler to post to; its notifications are of no interest here.
class Quiet : public LQueuedNotifyDataHandler {
public:
  void EvQueuedNotifyData(unsigned, const void*, unsigned long) override {}
};

// The screen device: 2 s of the X screen at its size and the rate asked for.
TEST(ScreenRecording, RecordsTheScreenAtItsSizeAndTheAskedRate) {
  const char* display = std::getenv("DISPLAY");
  // Without a display the test fails rather than being skipped.
  ASSERT_TRUE(display != nullptr && *display) << "needs an X display: run under xvfb-run (Debian package xvfb)";
  TestMainLoop loop;
  const LRectangle screen = LMacScreenCapture::GetScreenRectangle();
  ASSERT_GT(screen.GetWidth(), 0);
  qmtest::TempDir dir;
  const std::string path = dir.file("screen.mp4");
  Quiet quiet;
  LSimpleCaptureThread thread(quiet, LCaptureThreadBase::kSoundOff);
  thread.SetSource(LScreenCapture::OpenSource(LVideoCaptureDevice("OrvaneScreenCapture 0 0 0 0 15")));
  thread.SetOutput(path, LVideoOutputSettings(kLOutputTypeMP4, "ImportFootage"));
  ASSERT_TRUE(thread.Start());
  // The limit keeps a stalled capture from hanging the test; IsActive ends the wait early if the
  // thread gave up.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (thread.IsActive() && thread.GetRecordedMs() < 2000 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // A plain stop, not CallOffSoon, which would drop the file that is probed next.
  thread.StopThreadSoon();
  thread.WaitToStop();
  qmtest::ToolResult probe =
      qmtest::RunTool({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                       "stream=codec_name,width,height,r_frame_rate:format=duration", "-of", "default=nw=1", path});
  // Matched as one string because ffprobe prints width and height on successive lines.
  const std::string size = "width=" + std::to_string(screen.GetWidth()) + "\nheight=" + std::to_string(screen.GetHeight());
  EXPECT_NE(probe.out.find("codec_name=h264"), std::string::npos) << probe.out;
  EXPECT_NE(probe.out.find(size), std::string::npos) << probe.out;
  // The stream's rate; a frame a loaded machine grabbed late may be missing from the average.
  EXPECT_NE(probe.out.find("r_frame_rate=15/1"), std::string::npos) << probe.out;
  const size_t at = probe.out.find("duration=");
  ASSERT_NE(at, std::string::npos) << probe.out;
  // The 9 skips "duration="; the tolerance of 0.2 s is three frames at 15 a second.
  EXPECT_NEAR(std::atof(probe.out.c_str() + at + 9), 2.0, 0.2) << probe.out;
}

}  // namespace
