// A window control's OpenGL context where no display can give one (Qt's offscreen
// platform) and with OpenGL turned off: InitIfNeeded says no, once in the log, and
// offscreen rendering is unaffected by the first and off with the second.
#include "llib/gui/gl_context.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "llib/gui/test_control_window.h"
#include "platform/gl/gl_availability.h"
#include "platform/gl/offscreen_context.h"

namespace {

constexpr int kPane = 5;

class GLContextWithoutDisplay : public testing::Test {
protected:
  void SetUp() override {
    // The application object has to exist before a test asks for its platform name or opens a
    // window.
    platform::ui::test::EnsureGuiApplication();
    platform::gl::RereadEnvironmentForTests();
  }
  // Runs even when an assertion ends the test early, so neither the variable nor a current
  // offscreen context reaches the next test. The variable is removed before the reread, so that
  // the reread finds it gone.
  void TearDown() override {
    unsetenv("QUMARA_OPENGL");
    platform::gl::RereadEnvironmentForTests();
    platform::gl::OffscreenContext::ReleaseCurrent();
    platform::ui::test::RunPendingEvents();
  }
};

TEST_F(GLContextWithoutDisplay, InitIfNeededIsFalseAndSaysWhyOnce) {
  if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "runs on Qt's offscreen platform";
  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(300, 200));
  ASSERT_NE(window.AddUserPane(kPane, 10, 10, 200, 100), nullptr);
  LGLContext context;
  testing::internal::CaptureStderr();
  // The same failure is provoked twice while stderr is captured. The comparison below is with the
  // whole text, so a second report would break it.
  EXPECT_FALSE(context.InitIfNeeded(&window, kPane));
  EXPECT_FALSE(context.InitIfNeeded(&window, kPane));
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(logged, "OpenGL is not available: no display for windows (Qt platform \"offscreen\")\n");
  EXPECT_FALSE(context.HasContext());
  // With no context made, Begin must refuse, and End and Destroy must still be callable.
  EXPECT_FALSE(context.Begin());
  context.End();
  context.Destroy();

  std::string reason;
  // Offscreen rendering goes through EGL rather than a Qt window, so Qt's platform does not decide
  // whether it works. A machine without it skips the rest.
  std::unique_ptr<platform::gl::OffscreenContext> offscreen = platform::gl::OffscreenContext::Create(&reason);
  if (offscreen == nullptr) GTEST_SKIP() << "no EGL surfaceless OpenGL on this machine: " << reason;
  EXPECT_TRUE(offscreen->MakeCurrent()) << "offscreen rendering still works";
  window.DestroyCommon();
}

TEST_F(GLContextWithoutDisplay, TurnedOffNothingIsLoadedAndNeitherKindIsMade) {
  // Set before the reread, so that the new value is the one found.
  setenv("QUMARA_OPENGL", "0", 1);
  platform::gl::RereadEnvironmentForTests();
  // The function table is global and may have been filled by an earlier test. It is swapped for an
  // empty one, so that anything loaded here would show, and is put back at the end.
  const LAGL_10_5_AndLaterOnly kept = gAGL_10_5_AndLaterOnly;
  gAGL_10_5_AndLaterOnly = LAGL_10_5_AndLaterOnly();
  qmtest::RecordingWindow window;
  ASSERT_TRUE(window.Open(300, 200));
  ASSERT_NE(window.AddUserPane(kPane, 10, 10, 200, 100), nullptr);
  testing::internal::CaptureStderr();
  {
    // The inner scope destroys the context while stderr is still captured, so a message from its
    // destructor would be caught too.
    LGLContext context;
    EXPECT_FALSE(gAGL_10_5_AndLaterOnly.IsLoaded());
    EXPECT_FALSE(context.InitIfNeeded(&window, kPane));
    EXPECT_EQ(platform::gl::OffscreenContext::Create(), nullptr);
  }
  const std::string logged = testing::internal::GetCapturedStderr();
  // Two different requests were refused, the window context and the offscreen one, yet the shared
  // reason is logged once.
  EXPECT_EQ(logged, "OpenGL is not available: turned off by QUMARA_OPENGL=0\n");
  EXPECT_EQ(gAGL_10_5_AndLaterOnly.mQueryRendererInfo, nullptr);
  gAGL_10_5_AndLaterOnly = kept;
  window.DestroyCommon();
}

TEST(LAGL_10_5_AndLaterOnly, TheSixNamesAreLookedUpOnce) {
  LAGL_10_5_AndLaterOnly functions;
  // Before loading, a call through the table returns false instead of following an empty pointer.
  EXPECT_FALSE(functions.CallAglCreatePixelFormat(nullptr, nullptr)) << "nothing loaded yet";
  functions.LoadFunctionsIfNotAlready();
  EXPECT_TRUE(functions.IsLoaded());
  for (const char* name : {"aglCreatePixelFormat", "aglQueryRendererInfoForCGDirectDisplayIDs", "aglSetWindowRef",
                           "aglGetWindowRef", "aglSetHIViewRef", "aglGetHIViewRef"})
    EXPECT_NE(LAGLLookUpFunction(name), nullptr) << name;
  // A name outside the list above is not found, so the lookup does not answer for just any name.
  EXPECT_EQ(LAGLLookUpFunction("aglChoosePixelFormat"), nullptr);
  EXPECT_EQ(functions.mSetHIViewRef, functions.mSetWindowRef) << "a GL surface belongs to one control";
  // The 24 belongs to the depth word before it and is not a word of its own, which the check that
  // RGBA is still found after it confirms.
  const int attributes[] = {kLGLAttributeDoubleBuffer, kLGLAttributeDepthSize, 24, kLGLAttributeRGBA,
                            kLGLAttributeNone};
  LGLPixelFormat format;
  ASSERT_TRUE(functions.CallAglCreatePixelFormat(attributes, &format));
  EXPECT_TRUE(format.doubleBuffer);
  EXPECT_EQ(format.depthSize, 24);
  EXPECT_TRUE(format.rgba);
  // 99 is none of the attribute words, and one such word is enough to refuse the list.
  const int unknown[] = {99, kLGLAttributeNone};
  EXPECT_FALSE(functions.CallAglCreatePixelFormat(unknown, &format));
  EXPECT_FALSE(functions.CallAglSetWindowRef(nullptr, nullptr));
}

}  // namespace
