// The own colour picker on a real X display (the suite runs this under xvfb-run): its
// screenshot is kept among the artefacts and read back with ImageMagick.
#include "llib/gui/color_picker_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include <cstdlib>
#include <string>

#include "llib/gui/test_control_window.h"
#include "llib/gui/x_clipboard_test_support.h"

namespace {

namespace ui = platform::ui;
using Dialog = LGuiColorPickerDialog;

class ColorPickerOnDisplayTest : public qmtest::ModalWindowTest {
protected:
  qmtest::DisplayTurn turn_;

  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != 0)
        << "needs an X display: the suite runs these tests under xvfb-run (Debian package xvfb)";
    ASSERT_TRUE(qmtest::RequireTool("identify"));
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A window shown on X asks the session bus for the accessibility bus. Without an address
    // libdbus tries to launch a bus for the display, and what Qt's bus thread read then is
    // still held at exit (a leak report); a bus that is not there fails the question at once.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) bus_ = bus;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qumara-no-session-bus", 1);
    ModalWindowTest::SetUp();
    QApplication::setFont(QFont("DejaVu Sans", 10));
    ASSERT_TRUE(parent_.Open(500, 400));
  }
  void TearDown() override {
    parent_.DestroyCommon();
    ModalWindowTest::TearDown();
    if (bus_.empty())
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
      setenv("DBUS_SESSION_BUS_ADDRESS", bus_.c_str(), 1);
  }
  qmtest::RecordingWindow parent_;
  std::string bus_;
};

std::string Magick(const std::vector<std::string>& argv) {
  qmtest::ToolResult result = qmtest::RunTool(argv);
  EXPECT_EQ(result.exitCode, 0) << argv.front() << ": " << result.err;
  return result.out;
}

TEST_F(ColorPickerOnDisplayTest, TheScreenshotShowsTheInitialColourInTheSwatch) {
  const std::string path = qmtest::ArtifactsFolder() + "/color_picker_dialog.png";
  LGuiColor colour(30, 160, 220);
  int width = 0, height = 0, swatchX = 0, swatchY = 0, swatchW = 0, swatchH = 0;
  bool saved = false;
  qmtest::ModalWatchdog watchdog(parent_);
  qmtest::Later([&] {
    LWindow* dialog = LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow());
    ASSERT_NE(dialog, nullptr);
    ui::test::RunMainLoopUntil([] { return false; }, 300);  // mapped and painted
    dialog->GetClientSize(width, height);
    dialog->GetControlPixels(Dialog::kSwatch, swatchX, swatchY, swatchW, swatchH);
    saved = dialog->GetWindowRef()->SaveImage(path);
    qmtest::ClickControl(*dialog, kLCommandCancel);
  });
  EXPECT_FALSE(LGuiOpenColorPickerDialog(parent_, 250, 200, colour));
  ASSERT_TRUE(saved) << path;

  EXPECT_EQ(Magick({"identify", "-format", "%m %w %h", path}),
            "PNG " + std::to_string(width) + " " + std::to_string(height));
  auto pixel = [&path](int x, int y) {
    std::string at = "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]";
    return Magick({"convert", path, "-format", at, "info:"});
  };
  EXPECT_EQ(pixel(swatchX + swatchW / 2, swatchY + swatchH / 2), "srgb(30,160,220)");
  LGuiColor border = LGuiColor::GetSysInactiveBorderColor();
  EXPECT_EQ(pixel(swatchX, swatchY + swatchH / 2), "srgb(" + std::to_string(border.GetRed()) + "," +
                                                       std::to_string(border.GetGreen()) + "," +
                                                       std::to_string(border.GetBlue()) + ")");
}

}  // namespace
