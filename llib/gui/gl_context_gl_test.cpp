// A window control's OpenGL context on a real X display: made once, cleared and shown,
// and the cleared colour seen on the screen by ImageMagick.
#include "llib/gui/gl_context.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "llib/gui/screen_shot_test_support.h"
#include "llib/graphics/gl_wrapper.h"
#include "llib/gui/test_control_window.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/gl_calls.h"

namespace {

constexpr int kPane = 5;

class GLContextOnScreen : public qmtest::XScreenTest {
protected:
  // The base set-up runs first, and the environment is then read again so that this test starts
  // from the present settings.
  void SetUp() override {
    qmtest::XScreenTest::SetUp();
    platform::gl::RereadEnvironmentForTests();
  }
};

// "RRGGBB" of the screenshot's pixel.
std::string PixelHex(const std::string& path, int x, int y) {
  // The crop leaves a single pixel, which the format then reads as pixel 0,0. Cutting to six
  // digits drops anything printed after the colour. Empty tool output gives an empty string, so
  // the comparison fails rather than throws.
  qmtest::ToolResult hex = qmtest::RunTool({"convert", path, "-crop", "1x1+" + std::to_string(x) + "+" +
                                            std::to_string(y), "-format", "%[hex:u.p{0,0}]", "info:"});
  return hex.out.substr(0, 6);
}

TEST_F(GLContextOnScreen, ItIsMadeOnceAndItsClearedColourShows) {
  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(360, 260));
  window.SetCaption("OpenGL Context");
  ASSERT_NE(window.AddUserPane(kPane, 40, 30, 240, 160), nullptr);
  // Pending events run before InitIfNeeded, because a surface can only be attached to a pane that
  // is already visible.
  platform::ui::test::RunPendingEvents();
  LGLContext context;
  if (!context.InitIfNeeded(&window, kPane))
    GTEST_SKIP() << "no OpenGL for windows here: " << platform::gl::LastNotAvailableReason();
  LGLContextSurface* made = context.GetContext();
  ASSERT_TRUE(context.InitIfNeeded(&window, kPane));
  EXPECT_EQ(context.GetContext(), made) << "a second call makes no second context";
  EXPECT_TRUE(LIsOpenGLVersionAtLeast(1, 5));
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  QWidget* pane = window.Widget(kPane);
  // The viewport is in device pixels and the pane's size in logical ones: at a ratio of 1.5, a
  // width of 240 gives 360.
  EXPECT_EQ(viewport[2], GLint(pane->width() * pane->devicePixelRatioF()));
  EXPECT_EQ(viewport[3], GLint(pane->height() * pane->devicePixelRatioF()));

  ASSERT_TRUE(context.Begin());
  // 128 / 255 comes back as exactly byte 0x80 in an 8-bit channel, so the colour can be compared
  // exactly as 0080FF.
  glClearColor(0.0f, 128 / 255.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  context.End();
  unsigned argb = 0;
  ASSERT_TRUE(made->ReadPixel(120, 80, argb));
  EXPECT_EQ(argb, 0xFF0080FFu);

  std::string shot = qmtest::ShootScreen("gl_context_cleared");
  EXPECT_EQ(qmtest::IdentifySize(shot), qmtest::ScreenSize());
  QPoint at = pane->mapToGlobal(QPoint(0, 0));
  // The area is drawn in by 2 pixels on every side, so that blending or a border at the pane's
  // edge adds no second colour.
  EXPECT_EQ(qmtest::IdentifyColours(shot, {at.x() + 2, at.y() + 2, pane->width() - 4, pane->height() - 4}), 1) << shot;
  EXPECT_EQ(PixelHex(shot, at.x() + pane->width() / 2, at.y() + pane->height() / 2), "0080FF") << shot;
  EXPECT_NE(PixelHex(shot, at.x() - 10, at.y() + 10), "0080FF") << "the context draws in its control only";

  EXPECT_TRUE(context.SetEnabled(false));
  context.SetDisabled();
  // A key of 0 means that no context is current.
  EXPECT_EQ(platform::gl::CurrentContextKey(), 0u);
  context.Destroy();
  EXPECT_FALSE(context.HasContext());
  window.DestroyCommon();
  platform::ui::test::RunPendingEvents();
}

}  // namespace
