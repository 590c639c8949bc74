// A worker's display control through the handler: made and destroyed on the main thread,
// the last of a video's frames on screen; a main thread that does not answer costs the
// worker 5 s and an error, never a hang; no wait once the event loop has ended; create
// messages of a handler that went are dropped.
#include "llib/gui/video_render_proxy.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "llib/gui/application.h"
#include "llib/gui/video_render_controls.h"
#include "llib/gui/video_render_test_support.h"
#include "llib/sys/user_setting_values.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/test_support.h"

namespace {

namespace ui = platform::ui;
using Ids = LVideoDisplaySinkCallbackInterWins;
using Clock = std::chrono::steady_clock;

// The handler makes its control under this id, and the picture test grabs the widget with the same
// id.
constexpr int kPane = 84;
// Pane and video share one size, so a frame is drawn unscaled and can be compared pixel by pixel.
constexpr int kWidth = 320, kHeight = 240;

LVideoFormat Format(int width, int height) { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 20.0); }

class PaneHandler : public LVideoRenderOpenGLControlHandler {
public:
  explicit PaneHandler(LWindow& window) : window_(window) {}
  // Must run here and not only in the base: once this part of the object is gone, a create message
  // delivered late would call a pure virtual EvControlCreate.
  ~PaneHandler() override { StopNotifications(); }
  void EvControlCreate(const Ids& callbacks, const LVideoFormat& format) override {
    // Adds 1 only on the main thread, so the count equals creates exactly when every call came in
    // there.
    onMainThread += LIsMainThread();
    ++creates;
    ControlCreate(window_, kPane, callbacks, format);
  }
  std::atomic<int> creates{0}, onMainThread{0};

private:
  LWindow& window_;
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

class ProxyTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    queue.emplace();
    // Written before each test, so a renderer choice left in the settings by an earlier run does
    // not carry over.
    LUserSettingSet<int>("Settings", "VideoRenderer", 0);
    ASSERT_TRUE(window.Open(kWidth + 40, kHeight + 40));
    window.AddPaintControl(kPane, 20, 20, kWidth, kHeight);
    window.Listen();
  }
  void TearDown() override {
    // A test that stops early at a failed ASSERT may leave the flag set, and the next test's
    // proxies would then not wait for their control to go.
    LApplication::SetApplicationEventLoopFinished(false);
    // The handler goes before the window because it refers to the window and its control sits
    // there; the queue goes last, after the pending events have run.
    handler.reset();
    window.DestroyCommon();
    ui::test::RunPendingEvents();
    queue.reset();
  }
  // Runs the loop, waking it now and then to look at the condition.
  struct Loop {
    bool RunUntil(const std::function<bool()>& done) { return ui::test::RunMainLoopUntil(done, 30000); }
    void RunPending() { ui::test::RunPendingEvents(); }
  } loop;

  // Optional, so that SetUp can build it after the GUI application exists.
  std::optional<TestMainLoop> queue;
  qmtest::DisplayMessageWindow window;
  // Declared after the window it is built from, so it is also destroyed before it.
  std::unique_ptr<PaneHandler> handler = std::make_unique<PaneHandler>(window);
};

TEST_F(ProxyTest, AWorkerWritesAVideoAndItsLastFrameIsOnScreen) {
  // 5 s at 20 frames a second, as raw BGRA frames.
  const std::string video = qmtest::TestRoot() + "/testsrc2.bgra";
  ASSERT_TRUE(qmtest::RequireTool("ffmpeg"));
  qmtest::ToolResult made = qmtest::RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                             "testsrc2=size=320x240:rate=20", "-t", "5", "-pix_fmt", "bgra", "-f",
                                             "rawvideo", video});
  // 5 s at 20 frames a second make 100 frames of 320 x 240 x 4 = 307200 bytes.
  ASSERT_EQ(made.exitCode, 0) << made.err;

  // Used in both directions: the worker sets it when its results can be read, and the test clears
  // it to let the worker drop the sink.
  std::atomic<bool> done{false};
  int written = 0, failed = 0, positionSeen = -1;
  LVideoFrame last;
  std::thread worker([&] {
    LVideoSink sink = LVideoOpenRenderSink(*handler, window, kPane, Format(kWidth, kHeight),
                                           qmtest::DisplayMessageWindow::AllIds(), LGuiColorRef());
    if (!sink.Error()) {
      FILE* file = std::fopen(video.c_str(), "rb");
      LVideoFrame frame;
      for (int n = 0; file != nullptr; ++n) {
        // Positions step by 50 ms, which is 1 / 20 s: 0, 50, up to 4950 for frame 99.
        frame.SetFrame(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), n * 50);
        // Reads a whole frame as one item, so the end of the file gives 0 and ends the loop
        // without counting a frame.
        if (std::fread(frame.image.GetData(), size_t(kWidth) * kHeight * 4, 1, file) != 1) break;
        if (sink.WriteFrame(frame)) ++written; else ++failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (file != nullptr) std::fclose(file);
      last.CopyFrom(frame);
      positionSeen = sink.GetPosition();
    }
    done.store(true);
    // Kept until the test has looked at the screen.
    while (done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  // The loop has to run here: the worker sits in LVideoOpenRenderSink until this thread has
  // handled the create message.
  ASSERT_TRUE(loop.RunUntil([&] { return done.load(); }));
  EXPECT_EQ(handler->creates.load(), 1);
  EXPECT_EQ(handler->onMainThread.load(), 1);
  EXPECT_EQ(written, 100);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(positionSeen, 99 * 50);

  // Lets repaints still queued for the last frame run before the widget is grabbed.
  for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
  QImage shot = window.Widget(kPane)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.width(), kWidth);
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = last.image.GetPictureRowAs<uint8_t>(y) + 4 * x;
      // The frame's bytes lie as B, G, R, A, so red is p[2]; both sides of the comparison carry
      // full alpha.
      differing += shot.pixel(x, y) != qRgb(p[2], p[1], p[0]);
    }
  // Fewer than 76800 / 100 = 768 pixels may differ.
  EXPECT_LT(differing, kWidth * kHeight / 100) << "the last frame, drawn at its own size";
  EXPECT_GT(window.Count(Ids::kPainted), 0);

  done.store(false);
  // The sink goes on the worker: the control is destroyed on the main thread meanwhile.
  std::atomic<bool> gone{false};
  // Joining on the main thread would stop the loop that must handle the destroy message, while the
  // proxy waits for that very message. A second thread joins instead.
  std::thread watcher([&] {
    worker.join();
    gone.store(true);
  });
  ASSERT_TRUE(loop.RunUntil([&] { return gone.load(); }));
  watcher.join();
  EXPECT_FALSE(handler->HasControl());
}

TEST_F(ProxyTest, AMainThreadBlockedFor6SecondsCostsTheWorker5SecondsAndError6) {
  std::atomic<bool> constructed{false}, release{false}, finished{false};
  double waited = 0;
  int code = -1;
  bool wrote = true;
  std::thread worker([&] {
    const auto start = Clock::now();
    {
      LVideoSink sink = LVideoOpenRenderSink(*handler, window, kPane, Format(64, 48), Ids(), LGuiColorRef());
      waited = Seconds(start);
      code = sink.GetErrorCode();
      LVideoFrame frame;
      qmtest::SmoothPicture(frame, 64, 48, 0);
      wrote = sink.WriteFrame(frame);
      // Set after the other results are stored, so the test can read them once it sees this flag.
      constructed.store(true);
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    finished.store(true);
  });
  // Sleeps without running the loop, so the create message stays queued past the worker's 5 s
  // limit.
  std::this_thread::sleep_for(std::chrono::seconds(6));
  ASSERT_TRUE(loop.RunUntil([&] { return constructed.load(); }));
  EXPECT_GE(waited, 4.9);
  // Below 5.9 s the worker gave up by itself; had it waited for this thread to wake, it would have
  // taken about 6 s.
  EXPECT_LT(waited, 5.9);
  EXPECT_EQ(code, kLVideoErrorDisplay);
  EXPECT_FALSE(wrote) << "a writer hears of the failure";
  // The late create still comes; the proxy's end takes its control away.
  ASSERT_TRUE(loop.RunUntil([&] { return handler->creates.load() == 1; }));
  // Released only after the late create ran, so the proxy's destroy request is queued behind a
  // control that exists.
  release.store(true);
  ASSERT_TRUE(loop.RunUntil([&] { return finished.load(); }));
  worker.join();
  loop.RunPending();
  EXPECT_FALSE(handler->HasControl());
}

TEST_F(ProxyTest, AfterTheEventLoopEndedAProxyGoesWithoutWaitingAndTheHandlerCleansUp) {
  std::atomic<bool> constructed{false}, release{false}, finished{false};
  double destroying = -1;
  std::thread worker([&] {
    {
      LVideoSink sink = LVideoOpenRenderSink(*handler, window, kPane, Format(64, 48), Ids(), LGuiColorRef());
      constructed.store(true);
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const auto start = Clock::now();
      sink.Close();
      destroying = Seconds(start);
    }
    finished.store(true);
  });
  ASSERT_TRUE(loop.RunUntil([&] { return constructed.load(); }));
  ASSERT_TRUE(handler->HasControl());
  // Set before the release, so the proxy already finds the loop ended when it goes.
  LApplication::SetApplicationEventLoopFinished(true);
  release.store(true);
  worker.join();  // no event loop runs meanwhile
  EXPECT_TRUE(finished.load());
  // A wait for the main thread would show here as about 5 s, since nothing handles messages during
  // the join.
  EXPECT_LT(destroying, 1.0);
  EXPECT_TRUE(handler->HasControl()) << "nobody destroyed it yet";
  handler.reset();  // drops the queued destroy, destroys the control here

  // Create messages of a handler that went are dropped, their data with them.
  auto gone = std::make_unique<PaneHandler>(window);
  std::thread poster([&] {
    LVideoRenderGLControlCreateData create{Ids(), Format(8, 8)};
    gone->GetNotify().PostNotifyFromSender(LVideoRenderOpenGLControlHandler::kCreate, &create, sizeof create);
  });
  // Joined before the handler goes, so the create message is certainly posted by then.
  poster.join();
  gone.reset();
  LApplication::SetApplicationEventLoopFinished(false);
  // There is no value to check: a create delivered now would reach a handler that no longer
  // exists.
  loop.RunPending();
}

}  // namespace
