// The render display controls without a display: the plain control chosen at once when
// the setting says so, an OpenGL failure turning the setting off for good, a frame
// letterboxed in black with the paint message after each paint, the ring of stores.
#include "llib/gui/video_render_controls.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "llib/gui/video_render_proxy.h"
#include "llib/gui/video_render_test_support.h"
#include "llib/sys/user_setting_values.h"
#include "platform/gl/gl_availability.h"

namespace {

namespace ui = platform::ui;
using Ids = LVideoDisplaySinkCallbackInterWins;

constexpr int kPane = 81;
constexpr int kWidth = 200, kHeight = 150;

// The tests here open their sinks on the main thread, where the control is made directly. A call
// to this override means the request went through the worker's route.
class NoWorkerHandler : public LVideoRenderOpenGLControlHandler {
public:
  void EvControlCreate(const Ids&, const LVideoFormat&) override { ADD_FAILURE() << "no worker asked"; }
};

LVideoFormat Format(int width, int height) { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 25.0); }

class RenderControlTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    platform::gl::RereadEnvironmentForTests();
    ASSERT_TRUE(window.Open(400, 300));
    window.AddPaintControl(kPane, 10, 10, kWidth, kHeight);
    window.Listen();
  }
  // The sink is closed while its window still exists, since the control works on one of the
  // window's panes. Closing again a sink that a test has closed must therefore do no harm.
  void TearDown() override {
    sink.Close();
    window.DestroyCommon();
    ui::test::RunPendingEvents();
    unsetenv("QUMARA_OPENGL");
    platform::gl::RereadEnvironmentForTests();
  }
  // Pending events run first so that a repaint already asked for is done. The grab then renders
  // the widget, which is itself a paint. RGB32 reads back with full alpha, so pixels can be
  // compared directly with qRgb values.
  QImage Grab() {
    for (int i = 0; i < 3; ++i) ui::test::RunPendingEvents();
    return window.Widget(kPane)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  qmtest::DisplayMessageWindow window;
  NoWorkerHandler handler;
  LVideoSink sink;
};

TEST_F(RenderControlTest, WithTheSettingOffThePlainControlComesAtOnce) {
  // Zero chooses the plain control; the setting is read when the sink is opened, so it must be
  // stored before.
  LUserSettingSet<int>("Settings", "VideoRenderer", 0);
  sink = LVideoOpenRenderSink(handler, window, kPane, Format(320, 240), Ids(), LGuiColorRef(255, 0, 0));
  ASSERT_FALSE(sink.Error());
  EXPECT_NE(dynamic_cast<LVideoRenderPaintControl*>(sink.Get()), nullptr);
  EXPECT_EQ(platform::gl::NotAvailableReportsWritten(), 0) << "OpenGL was not tried";
  // The opened sink reports the size it was given and BGRA pixels, the one layout the frame store
  // accepts.
  EXPECT_EQ(sink.GetFormat().imageFormat.width, 320);
  EXPECT_EQ(sink.GetFormat().imageFormat.pf, LPF_B8G8R8A8);
}

TEST_F(RenderControlTest, AnOpenGLFailureIsError6AndTurnsTheSettingOffInTheFile) {
  // Makes OpenGL unavailable, so the failure does not depend on the machine. TearDown removes the
  // variable again.
  setenv("QUMARA_OPENGL", "0", 1);
  platform::gl::RereadEnvironmentForTests();
  {
    // The block destroys this control before the opener puts another on the same pane.
    LVideoRenderGLControl gl(window, kPane, Ids(), Format(320, 240));
    EXPECT_EQ(gl.GetErrorCode(), kLVideoErrorDisplay);
  }
  // A failed control reports its error and nothing more; the fallback and the stored choice belong
  // to LVideoOpenRenderSink, tested next.
  EXPECT_EQ(qmtest::StoredVideoRenderer(), "") << "the control alone leaves the choice to its opener";
  sink = LVideoOpenRenderSink(handler, window, kPane, Format(320, 240), Ids(), LGuiColorRef());
  ASSERT_FALSE(sink.Error());
  EXPECT_NE(dynamic_cast<LVideoRenderPaintControl*>(sink.Get()), nullptr);
  EXPECT_EQ(qmtest::StoredVideoRenderer(), "0");
  // Two attempts have failed by now, the direct one and the opener's, yet the reason is reported
  // once.
  EXPECT_EQ(platform::gl::NotAvailableReportsWritten(), 1);

  // The setting set again to 1 retries OpenGL, which fails again here.
  sink.Close();
  // The stored "0" would otherwise lead straight to the plain control, and this second round would
  // not reach OpenGL at all.
  LUserSettingSet<int>("Settings", "VideoRenderer", 1);
  sink = LVideoOpenRenderSink(handler, window, kPane, Format(320, 240), Ids(), LGuiColorRef());
  EXPECT_NE(dynamic_cast<LVideoRenderPaintControl*>(sink.Get()), nullptr);
  EXPECT_EQ(qmtest::StoredVideoRenderer(), "0");
}

TEST_F(RenderControlTest, AFrameTwiceAsWideIsLetterboxedInBlackAndEachPaintIsReported) {
  LUserSettingSet<int>("Settings", "VideoRenderer", 0);
  sink = LVideoOpenRenderSink(handler, window, kPane, Format(2 * kWidth, kHeight), qmtest::DisplayMessageWindow::AllIds(),
                              LGuiColorRef(255, 0, 0));
  ASSERT_FALSE(sink.Error());
  QImage empty = Grab();
  // The sink was opened with red as its colour, which LVideoOpenRenderSink ignores, so the pane is
  // black here and the bars are black below.
  EXPECT_EQ(empty.pixel(kWidth / 2, kHeight / 2), qRgb(0, 0, 0)) << "before any frame: black";
  const int paintedBefore = window.Count(Ids::kPainted);
  EXPECT_GE(paintedBefore, 1);

  LVideoFrame frame;
  // Double the pane's width at the same height, so the picture has to shrink to half its size to
  // fit.
  qmtest::SmoothPicture(frame, 2 * kWidth, kHeight, 480);
  ASSERT_TRUE(sink.WriteFrame(frame));
  EXPECT_EQ(sink.GetPosition(), 480);
  // The rows probed below are 2, 30, 120 and 147. They keep clear of rows 37 and 112, which the
  // picture's edges cut in half and where scaling may blend black with colour.
  QImage shot = Grab();
  EXPECT_GT(window.Count(Ids::kPainted), paintedBefore);
  // 400 x 150 in 200 x 150: 200 x 75 from row 37.5.
  for (int y : {2, 30, kHeight - 30, kHeight - 3}) EXPECT_EQ(shot.pixel(kWidth / 2, y), qRgb(0, 0, 0)) << y;
  QRgb middle = shot.pixel(kWidth / 2, kHeight / 2);
  // Scaling to half size mixes neighbouring pixels, so the middle is compared within a few levels
  // instead of exactly.
  EXPECT_NEAR(qRed(middle), 128, 3);
  EXPECT_NEAR(qBlue(middle), 128, 6);
  EXPECT_NEAR(qGreen(middle), 128, 6);
  // Shows that the picture is neither mirrored nor cut off at the right, which the middle pixel
  // alone could not tell.
  EXPECT_GT(qBlue(shot.pixel(kWidth - 3, kHeight / 2)), 200) << "blue rises to the right";

  // Every paint, also without a new frame, sends its message.
  for (int i = 0; i < 3; ++i) {
    // Counted anew in each round, so one grab that sends several messages cannot cover for another
    // that sends none.
    const int before = window.Count(Ids::kPainted);
    Grab();
    EXPECT_GT(window.Count(Ids::kPainted), before);
  }
}

// Exposes the paint's hold on its store.
class ProbedControl : public LVideoRenderPaintControl {
public:
  using LVideoRenderPaintControl::LVideoRenderPaintControl;
  using LVideoRenderTemplate::BeginPaintFrame;
  using LVideoRenderTemplate::EndPaintFrame;
};

TEST_F(RenderControlTest, TheRingOfFourIsCycledPastTheStoreBeingPainted) {
  // The sink takes the control over on the next line; this pointer is for probing it and holds
  // until the sink is closed.
  auto* control = new ProbedControl(window, kPane, Ids(), Format(8, 8));
  sink = LVideoSink(control);
  LVideoFrame frame;
  qmtest::SmoothPicture(frame, 8, 8, 0);
  // There is nothing to paint until the first frame is written.
  EXPECT_EQ(control->GetPaintFrame(), nullptr);
  // Nine writes go twice round the four stores and one further: frame 3 is in store 3, frame 4 in
  // store 0 again, and frame 8 in store 0 too, which is the newest when the painting begins.
  for (int n = 0; n < 9; ++n) {
    frame.position = n;
    ASSERT_TRUE(sink.WriteFrame(frame));
    EXPECT_EQ(control->GetPaintFrame(), control->GetRingFrame(n % 4)) << n;
    EXPECT_EQ(control->GetPaintFrame()->GetPosition(), n);
  }
  // While store 0 is painted, four writes go to 1, 2, 3 and 1 again.
  LVideoRenderFrame* painted = control->BeginPaintFrame();
  ASSERT_EQ(painted, control->GetRingFrame(0));
  for (int n = 0; n < 4; ++n) {
    frame.position = 100 + n;
    ASSERT_TRUE(sink.WriteFrame(frame));
    // New frames become the one to paint next even while an older one is held, so a slow paint
    // does not hold the writer back.
    EXPECT_NE(control->GetPaintFrame(), painted) << n;
  }
  EXPECT_EQ(painted->GetPosition(), 8) << "the painted store was never written";
  control->EndPaintFrame();
  // With the hold ended, writing goes on as before and the newest frame is again the one offered.
  frame.position = 200;
  ASSERT_TRUE(sink.WriteFrame(frame));
  EXPECT_EQ(control->GetPaintFrame()->GetPosition(), 200);
}

TEST_F(RenderControlTest, AFrameForAHiddenWindowIsDroppedAndReportedWritten) {
  auto* control = new LVideoRenderPaintControl(window, kPane, Ids(), Format(8, 8));
  sink = LVideoSink(control);
  LVideoFrame frame;
  qmtest::SmoothPicture(frame, 8, 8, 5);
  // Gives the store a known frame, position 5, while the window is visible, so that the dropped
  // one can be told from it.
  ASSERT_TRUE(sink.WriteFrame(frame));
  window.ShowWindow(false);
  ui::test::RunPendingEvents();
  // A hidden window counts as minimized here; this is the state in which the control drops frames.
  ASSERT_TRUE(window.IsWindowMinimized());
  frame.position = 6;
  // The writer gets true, so a player does not take a hidden window for a failed display. The
  // position stays that of the last frame stored.
  EXPECT_TRUE(sink.WriteFrame(frame));
  EXPECT_EQ(control->GetPaintFrame()->GetPosition(), 5);
  EXPECT_EQ(sink.GetPosition(), 5);
}

}  // namespace
