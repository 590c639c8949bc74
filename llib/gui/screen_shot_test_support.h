// For tests only, on a real X display (the suite runs *_gl_test under xvfb-run): the whole
// screen kept among the build's artefacts for a person to look at, and what ImageMagick's
// identify reads of it.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <string>

#include "llib/gui/x_clipboard_test_support.h"
#include "platform/ui/geometry.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace qmtest {

// Windows on the X display the suite gives: each test holds the display while it runs.
class XScreenTest : public testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != 0)
        << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
    for (const char* tool : {"import", "identify"}) ASSERT_TRUE(RequireTool(tool));
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Without a session bus, libdbus would start one for the X display on the first window
    // shown; the tests talk to none.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + TestRoot() + "/no-session-bus").c_str(), 0);
    platform::ui::test::EnsureGuiApplication();
  }
  DisplayTurn turn_;
};

// The screen, once what is waiting is painted, into <artifacts>/<name>.png: the file's path.
inline std::string ShootScreen(const std::string& name) {
  platform::ui::test::RunMainLoopUntil([] { return false; }, 400);
  std::string path = ArtifactsFolder() + "/" + name + ".png";
  ToolResult shot = RunTool({"import", "-window", "root", path});
  EXPECT_EQ(shot.exitCode, 0) << shot.err;
  return path;
}

// identify's "%w %h" of the picture.
inline std::string IdentifySize(const std::string& path) { return RunTool({"identify", "-format", "%w %h", path}).out; }

// identify's count of distinct colours inside the rectangle of the picture.
inline int IdentifyColours(const std::string& path, const platform::ui::Rect& r) {
  std::string region = path + "[" + std::to_string(r.width) + "x" + std::to_string(r.height) + "+" +
                       std::to_string(r.x) + "+" + std::to_string(r.y) + "]";
  ToolResult count = RunTool({"identify", "-format", "%k", region});
  return count.exitCode == 0 ? std::atoi(count.out.c_str()) : -1;
}

inline std::string ScreenSize() {
  QRect g = QGuiApplication::primaryScreen()->geometry();
  return std::to_string(g.width()) + " " + std::to_string(g.height());
}

}  // namespace qmtest
