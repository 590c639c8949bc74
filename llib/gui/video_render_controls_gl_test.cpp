// The OpenGL display control on a real X display: a frame twice as wide as the control
// shows letterboxed in black, with the rectangle texture and with the power-of-two
// fallback, and its screenshot agrees with the plain control's of the same frame.
#include "llib/gui/video_render_controls.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "llib/gui/screen_shot_test_support.h"
#include "llib/gui/video_render_proxy.h"
#include "llib/gui/video_render_test_support.h"
#include "llib/sys/user_setting_values.h"
#include "platform/gl/gl_availability.h"
#include "platform/main_queue/test_main_loop.h"

namespace {

namespace ui = platform::ui;
using Ids = LVideoDisplaySinkCallbackInterWins;

// The two panes sit side by side in one window, so a single screenshot holds both controls'
// pictures of the same frame.
constexpr int kGLPane = 82, kPlainPane = 83;
constexpr int kWidth = 240, kHeight = 180;

LVideoFormat Format(int width, int height) { return LVideoFormat(LImageFormat(LPF_B8G8R8A8, width, height), 25.0); }

// Opens one window with both panes for each test. With the sizes above it is 540 by 220: the first
// pane covers columns 20 to 259, the second 280 to 519, so a 20 pixel margin separates them and no
// crop takes in part of its neighbour.
class GLDisplayOnScreen : public qmtest::XScreenTest {
protected:
  void SetUp() override {
    qmtest::XScreenTest::SetUp();
    platform::gl::RereadEnvironmentForTests();
    ASSERT_TRUE(window.Open(2 * kWidth + 60, kHeight + 40));
    window.SetCaption("Video Display");
    window.AddPaintControl(kGLPane, 20, 20, kWidth, kHeight);
    window.AddPaintControl(kPlainPane, kWidth + 40, 20, kWidth, kHeight);
    window.Listen();
    ui::test::RunPendingEvents();
  }
  // Runs after a skipped or failed test too, so the variable that refuses non-power-of-two
  // textures does not carry over into the next test. The window goes first and its pending events
  // are run before the environment changes.
  void TearDown() override {
    window.DestroyCommon();
    ui::test::RunPendingEvents();
    unsetenv("QUMARA_GL_REFUSE_NPOT");
    platform::gl::RereadEnvironmentForTests();
  }
  // The pane's area of the screenshot, as its own picture among the artefacts.
  std::string Crop(const std::string& shot, int pane, const std::string& name) {
    QWidget* widget = window.Widget(pane);
    // The screenshot is of the whole screen, so the pane's corner is needed in screen coordinates
    // rather than window ones.
    QPoint at = widget->mapToGlobal(QPoint(0, 0));
    std::string path = qmtest::ArtifactsFolder() + "/" + name + ".png";
    // The geometry is width x height + x + y: a pane whose corner is at 100, 50 gives
    // "240x180+100+50". Without +repage the picture would remember its place on the old canvas,
    // and the one-pixel crops in Hex, which count from the canvas, would miss it.
    qmtest::ToolResult crop = qmtest::RunTool({"convert", shot, "-crop",
                                               std::to_string(kWidth) + "x" + std::to_string(kHeight) + "+" +
                                                   std::to_string(at.x()) + "+" + std::to_string(at.y()),
                                               "+repage", path});
    EXPECT_EQ(crop.exitCode, 0) << crop.err;
    return path;
  }
  // Gives one pixel as six hex digits, red first. The cut to six characters drops an alpha pair or
  // anything else the tool prints after them.
  std::string Hex(const std::string& path, int x, int y) {
    return qmtest::RunTool({"convert", path, "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-format",
                            "%[hex:u.p{0,0}]", "info:"})
        .out.substr(0, 6);
  }

  qmtest::DisplayMessageWindow window;
};

TEST_F(GLDisplayOnScreen, AWideFrameIsLetterboxedAndAgreesWithThePlainControl) {
  struct Case {
    const char* name;
    bool refuseRectangles;
  } cases[] = {{"rectangle", false}, {"power_of_two", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The variable is set or removed in both cases, so neither depends on the order of the table,
    // and it is reread before the control is made because the control picks its kind of texture
    // afterwards.
    if (c.refuseRectangles)
      setenv("QUMARA_GL_REFUSE_NPOT", "1", 1);
    else
      unsetenv("QUMARA_GL_REFUSE_NPOT");
    platform::gl::RereadEnvironmentForTests();
    // The raw pointer is kept beside the sink to reach the texture and the context. The sink holds
    // the control, so gl may be used only until glSink is closed.
    auto* gl = new LVideoRenderGLControl(window, kGLPane, qmtest::DisplayMessageWindow::AllIds(),
                                         Format(2 * kWidth, kHeight));
    LVideoSink glSink(gl);
    // GTEST_SKIP returns from the whole test, so when the first case finds no OpenGL the second is
    // not tried either. The sink already holds the control and lets it go on the way out.
    if (gl->GetErrorCode() != 0) GTEST_SKIP() << "no OpenGL for windows here: " << platform::gl::LastNotAvailableReason();
    // Mesa names "GL_EXT_texture_rectangle"; with it hidden the square is used.
    EXPECT_EQ(gl->GetTexture().IsRectangle(), !c.refuseRectangles);
    LVideoSink plainSink(new LVideoRenderPaintControl(window, kPlainPane, Ids(), Format(2 * kWidth, kHeight)));

    LVideoFrame frame;
    qmtest::SmoothPicture(frame, 2 * kWidth, kHeight, 40);
    // Messages received up to here are forgotten, so a paint from the opening of the controls does
    // not count as the paint of the new frame.
    window.got.clear();
    ASSERT_TRUE(glSink.WriteFrame(frame));
    ASSERT_TRUE(plainSink.WriteFrame(frame));
    ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return window.Count(Ids::kPainted) > 0; }, 5000));
    if (c.refuseRectangles) {
      // The frame is 480 pixels wide, and 512 is the smallest power of two that holds it.
      EXPECT_EQ(gl->GetTexture().GetWidth(), 512) << "the square's side";
    }

    unsigned argb = 0;
    // Row 5 lies in a black bar whether rows are counted from the top or the bottom, as the bars
    // are 45 rows high each. The mask in the check leaves alpha out.
    ASSERT_TRUE(gl->GetGLContext().GetContext()->ReadPixel(kWidth / 2, 5, argb));
    EXPECT_EQ(argb & 0xFFFFFFu, 0u) << "black bar above";

    // The context was read directly above; the screenshot shows what reached the display, which is
    // what the remaining checks compare.
    const std::string shot = qmtest::ShootScreen(std::string("video_display_") + c.name);
    const std::string glShot = Crop(shot, kGLPane, std::string("video_display_gl_") + c.name);
    const std::string plainShot = Crop(shot, kPlainPane, std::string("video_display_plain_") + c.name);
    const std::string size = std::to_string(kWidth) + " " + std::to_string(kHeight);
    EXPECT_EQ(qmtest::IdentifySize(glShot), size);
    EXPECT_EQ(qmtest::IdentifySize(plainShot), size);
    // 480 x 180 in 240 x 180: 240 x 90 from row 45.
    for (int y : {3, 40, kHeight - 40, kHeight - 3}) {
      // The rows are 3, 40, 140 and 177. The picture covers rows 45 to 134, so two of them fall in
      // each bar, one near the pane's edge and one five or so rows from the picture.
      EXPECT_EQ(Hex(glShot, kWidth / 2, y), "000000") << glShot << " row " << y;
      EXPECT_EQ(Hex(plainShot, kWidth / 2, y), "000000") << plainShot << " row " << y;
    }
    // Guards against a pane that is black all over, which would pass the bar checks.
    EXPECT_NE(Hex(glShot, kWidth / 2, kHeight / 2), "000000") << glShot;

    qmtest::ToolResult psnr = qmtest::RunTool({"compare", "-metric", "PSNR", glShot, plainShot, "null:"});
    // compare writes the figure on its standard error; "inf" when the two are the same.
    const std::string figure = psnr.err;
    // Searching backwards from position 0 tests whether the text starts with "inf". Identical
    // pictures then count as 1000 dB, while text that is no number becomes 0 and fails the limit
    // below.
    const double db = figure.rfind("inf", 0) == 0 ? 1000.0 : std::atof(figure.c_str());
    // For 8-bit channels 40 dB is a root mean square difference of about 2.55 levels, since 20 *
    // log10(255 / 2.55) = 40. That leaves room for the two scalers to round differently but not
    // for a shifted or missing picture.
    EXPECT_GE(db, 40.0) << figure << " " << glShot << " " << plainShot;

    // Both panes are given up before the next case puts new controls on them.
    glSink.Close();
    plainSink.Close();
    ui::test::RunPendingEvents();
  }
}

TEST_F(GLDisplayOnScreen, OpenedOnTheMainThreadItIsTheOpenGLControlAndTheSettingStays) {
  // The override can stay empty: on the main thread LVideoOpenRenderSink makes the control itself
  // and posts nothing to the handler.
  class Handler : public LVideoRenderOpenGLControlHandler {
    void EvControlCreate(const Ids&, const LVideoFormat&) override {}
  } handler;
  LVideoSink sink = LVideoOpenRenderSink(handler, window, kGLPane, Format(64, 48), Ids(), LGuiColorRef());
  if (platform::gl::NotAvailableReportsWritten() > 0)
    GTEST_SKIP() << "no OpenGL for windows here: " << platform::gl::LastNotAvailableReason();
  EXPECT_NE(dynamic_cast<LVideoRenderGLControl*>(sink.Get()), nullptr);
  // The default of 1 is also what an unwritten setting reads as, so this fails only if opening the
  // sink stored another value.
  EXPECT_EQ(LUserSettingGet<int>("Settings", "VideoRenderer", 1), 1);
  sink.Close();
  ui::test::RunPendingEvents();
}

// A worker's control made on the main thread is the OpenGL one, and what the worker
// writes reaches its surface.
TEST_F(GLDisplayOnScreen, AWorkersControlIsTheOpenGLOneAndShowsItsFrames) {
  // Declared before the handler and so destroyed after it.
  TestMainLoop queue;
  class Handler : public LVideoRenderOpenGLControlHandler {
  public:
    explicit Handler(LWindow& window) : window_(window) {}
    // Has to be called from this class: once the base destructor runs, window_ and the override of
    // EvControlCreate are already gone, and a creation message could no longer be carried out.
    ~Handler() override { StopNotifications(); }
    void EvControlCreate(const Ids& callbacks, const LVideoFormat& format) override {
      // The creation message brings only the callbacks and the format, so the window and the
      // control's id come from the handler.
      ControlCreate(window_, kGLPane, callbacks, format);
    }

  private:
    LWindow& window_;
  } handler(window);
  std::atomic<bool> written{false}, release{false};
  // Opening the sink blocks the worker until the main thread has made the control, which happens
  // in the main loop run below. The sink then stays open until release is set, so the control can
  // be examined meanwhile.
  std::thread worker([&] {
    LVideoSink sink = LVideoOpenRenderSink(handler, window, kGLPane, Format(kWidth, kHeight),
                                           qmtest::DisplayMessageWindow::AllIds(), LGuiColorRef());
    LVideoFrame frame;
    frame.SetFrame(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 0);
    for (int n = 0; n < 10; ++n) {
      frame.position = n;
      // Blue steps by 20 from 0 to 180, so the colour on the surface tells which of the ten frames
      // is shown.
      frame.image.Clear(LPixelColour(uint8_t(20 * n), 200, 40, 255));
      sink.WriteFrame(frame);
    }
    written.store(true);
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return written.load(); }, 20000));
  // The temporary handle is gone after this line, but the handler keeps its own, and no destroy
  // message comes before release is set, so the pointer stays good until then.
  auto* gl = dynamic_cast<LVideoRenderGLControl*>(handler.GetControl().Get());
  if (gl == nullptr) {
    release.store(true);
    // The worker's sink posts a destroy message on closing and waits for the answer, so the loop
    // has to run before the join.
    ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return !handler.HasControl(); }, 20000));
    worker.join();
    GTEST_SKIP() << "no OpenGL for windows here: " << platform::gl::LastNotAvailableReason();
  }
  // The paint waited for next is thus one reported after all ten frames were written.
  window.got.clear();
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return window.Count(Ids::kPainted) > 0; }, 5000));
  unsigned argb = 0;
  ASSERT_TRUE(gl->GetGLContext().GetContext()->ReadPixel(kWidth / 2, kHeight / 2, argb));
  // The bytes are 0x28 = 40, 0xC8 = 200 and 0xB4 = 180 = 20 * 9, the blue of frame 9.
  EXPECT_EQ(argb & 0xFFFFFFu, 0x28C8B4u) << std::hex << argb << ": the last frame (red 40, green 200, blue 180)";
  EXPECT_EQ(gl->GetPosition(), 9);
  // The control is destroyed during the loop below.
  gl = nullptr;
  release.store(true);
  std::atomic<bool> joined{false};
  // Joining on the main thread would stop the loop that the closing worker waits for, so another
  // thread joins and the main thread goes on handling messages.
  std::thread watcher([&] {
    worker.join();
    joined.store(true);
  });
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return joined.load(); }, 20000));
  watcher.join();
  EXPECT_FALSE(handler.HasControl());
}

}  // namespace
