/*
 * Checks the installed hooks on real windows: that a number finds its window only while the window
 * lives, and that captured frames are measured in physical pixels. The scaling test runs in two
 * processes: the parent sets the environment and starts this program again with a filter for that
 * one test, and the child, told apart by kChild, captures and checks.
 */
#include "llib/gui/screen_capture_windows_install.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "llib/gui/window.h"
#include "llib/gui/window_number.h"
#include "llib/media/screen_capture.h"
#include "llib/media/screen_capture_windows.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

constexpr const char* kChild = "QM_SCALED_SCREEN_CAPTURE_CHILD";

TEST(ScreenCaptureWindows, NumbersNameLiveWindowsOnly) {
  platform::ui::test::EnsureGuiApplication();
  uint32_t number = 0;
  {
    LWindow window;
    ASSERT_TRUE(window.CreateNonResizableModalWindow(200, 100));
    number = LWindowGetNumber(window);
    EXPECT_NE(number, 0u);
    EXPECT_EQ(LWindowFromNumber(number), &window);
    EXPECT_EQ(LWindowFromNumber(number + 100000), nullptr);

    // A copy, not a reference, because the install writes over the shared object; it is put back
    // below for the tests that follow.
    const LScreenCaptureWindows saved = LScreenCaptureWindows::Current();
    LInstallScreenCaptureWindows();
    EXPECT_EQ(LScreenCaptureWindows::Current().windowFromNumber(number), window.GetWindowRef());
    LScreenCaptureWindows::Current() = saved;
    window.DestroyCommon();
  }
  EXPECT_EQ(LWindowFromNumber(number), nullptr) << "a window that has gone";
  EXPECT_EQ(LWindowFromNumber(0), nullptr);
}

// Qt takes its scale factor when the application is made, so a child process of this test
// program, started with the factor, does the capture.
TEST(ScreenCaptureWindows, FramesOfADisplayScaledTwiceHoldPhysicalPixels) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display != nullptr && *display != 0)
      << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
  if (std::getenv(kChild) == nullptr) {
    // Set before the start so that the child inherits it and takes the capture branch instead of
    // starting another child.
    setenv(kChild, "1", 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    auto child = qmtest::RunTool(
        {"/proc/self/exe", "--gtest_filter=ScreenCaptureWindows.FramesOfADisplayScaledTwiceHoldPhysicalPixels"});
    // Removed again so that later tests in the parent run unscaled and are not taken for the
    // child.
    unsetenv(kChild);
    unsetenv("QT_SCALE_FACTOR");
    EXPECT_EQ(child.exitCode, 0) << child.out << child.err;
    return;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  platform::ui::test::EnsureGuiApplication();
  LInstallScreenCaptureWindows();
  LSyncClockBase clock;
  LProcessInterfaceVoid process;

  LVideoSource source = LScreenCapture::OpenSource(LRectangle(0, 0, 640, 480), nullptr, LVideoFormat(),
                                                   LScreenCapture::kEngineDisplay, LScreenCapture::kOptionDevice);
  ASSERT_TRUE(source.StartCapture(clock));
  LVideoFrame frame;
  ASSERT_TRUE(source.ReadFrame(process, frame, 0));
  // 640 by 480 units at factor 2 make 1280 by 960 pixels.
  EXPECT_EQ(frame.image.GetWidth(), 1280);
  EXPECT_EQ(frame.image.GetHeight(), 960);

  LWindow window;
  ASSERT_TRUE(window.CreateNonResizableModalWindow(200, 100));
  // The window's number is written into the device name, so opening the source has to find the
  // window through the installed hook.
  const std::string name =
      "OrvaneScreenCapture 0 0 0 0 30 0 " + std::to_string(LWindowGetNumber(window)) + " 0 0 0 0 1 0 0";
  LVideoSource whole = LScreenCapture::OpenSource(LVideoCaptureDevice(name));
  ASSERT_TRUE(whole.StartCapture(clock));
  ASSERT_TRUE(whole.ReadFrame(process, frame, 0));
  EXPECT_EQ(frame.image.GetWidth(), 1280) << "the whole screen, whatever its size in Qt's units";
  window.DestroyCommon();
}

}  // namespace
