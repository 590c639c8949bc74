/*
 * Switches the layout of a real X server with setxkbmap and checks that key codes then give the
 * new layout's characters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/key_codes.h"
#include "platform/ui/keyboard_layout.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

using namespace platform::ui;

// The layout the X server has now is the one keys are read on.
TEST(DesktopKeyboardLayout, FollowsTheXServersLayout) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display != nullptr && *display != 0)
      << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
  ASSERT_TRUE(qmtest::RequireTool("setxkbmap"));
  // Set before the application is made, because Qt picks its platform plugin at that moment.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  test::EnsureGuiApplication();

  ASSERT_EQ(qmtest::RunTool({"setxkbmap", "-layout", "de"}).exitCode, 0);
  // The keymap is read once and kept, so each change on the server needs this call to be seen.
  ASSERT_TRUE(UseKeyboardLayout(nullptr));
  EXPECT_EQ(LayoutCharacterOfKeyCode(0x06, false), U'y');
  EXPECT_EQ(LayoutCharacterOfKeyCode(0x10, true), U'Z');

  ASSERT_EQ(qmtest::RunTool({"setxkbmap", "-layout", "us"}).exitCode, 0);
  ASSERT_TRUE(UseKeyboardLayout(nullptr));
  EXPECT_EQ(LayoutCharacterOfKeyCode(0x06, false), U'z');
}

}  // namespace
