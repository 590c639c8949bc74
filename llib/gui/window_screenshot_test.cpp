#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "llib/gui/window.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;
namespace fs = std::filesystem;

// build/<config>/artifacts: the folder above the test program that holds the CMake cache.
fs::path ArtifactsFolder() {
  std::error_code error;
  fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  while (!folder.empty() && folder != folder.root_path() && !fs::exists(folder / "CMakeCache.txt"))
    folder = folder.parent_path();
  if (folder.empty() || folder == folder.root_path())
    folder = qmtest::TestRoot();
  fs::create_directories(folder / "artifacts", error);
  return folder / "artifacts";
}

// A small settings dialog: a label, an edit, two check boxes, a radio button and buttons.
class ControlsWindow : public LWindow {
public:
  bool Build() {
    if (!CreateNonResizableModalWindow(360, 200))
      return false;
    SetCaption("Screenshot");
    Add(ui::kViewKindStaticText, 10, {16, 16, 328, 20}, "Name of the exported file:");
    Add(ui::kViewKindEditText, 11, {16, 40, 328, 24}, "Holiday 2024.mp4");
    Add(ui::kViewKindCheckBox, 12, {16, 76, 200, 22}, "Open when done")->SetValue(1);
    Add(ui::kViewKindCheckBox, 13, {16, 100, 200, 22}, "Keep the cache");
    Add(ui::kViewKindRadioButton, 14, {16, 124, 200, 22}, "Best quality")->SetValue(1);
    Add(ui::kViewKindPushButton, kLCommandCancel, {168, 156, 84, 28}, "Cancel");
    Add(ui::kViewKindPushButton, kLCommandOk, {260, 156, 84, 28}, "OK");
    return true;
  }

private:
  View* Add(uint32_t kind, int id, const Rect& frame, const char* title) {
    View* view = View::Create(GetRootControl(), kind, frame);
    _SetControlID(view, id);
    view->SetTitle(title);
    return view;
  }
};

QImage Render(const std::string& path) {
  ControlsWindow window;
  if (!window.Build())
    return {};
  window.ShowWindow(true);
  ui::test::RunPendingEvents();
  bool saved = window.GetWindowRef()->SaveImage(path);
  window.DestroyCommon();
  ui::test::RunPendingEvents();
  return saved ? QImage(QString::fromStdString(path)) : QImage();
}

TEST(WindowScreenshot, AWindowWithControlsRendersTheSameEveryTime) {
  ui::test::EnsureGuiApplication();
  QApplication::setFont(QFont("DejaVu Sans", 10));
  QApplication::setCursorFlashTime(0);  // a blinking caret would make two renderings differ
  fs::path artifact = ArtifactsFolder() / "window_controls.png";
  QImage reference = Render(artifact.string());
  ASSERT_FALSE(reference.isNull());
  qmtest::TempDir temp;
  QImage again = Render(temp.file("again.png"));
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(reference.size(), again.size());
  EXPECT_TRUE(reference == again) << "the second rendering differs from " << artifact;

  // Something was drawn: the controls bring more than a handful of colours.
  std::set<QRgb> colours;
  for (int y = 0; y < reference.height(); y += 2)
    for (int x = 0; x < reference.width(); x += 2)
      colours.insert(reference.pixel(x, y));
  EXPECT_GT(colours.size(), 8u);

  // The file is a PNG of the window's size to an independent reader too.
  if (qmtest::HaveTool("identify")) {
    qmtest::ToolResult info = qmtest::RunTool({"identify", "-format", "%m %w %h", artifact.string()});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.out, "PNG " + std::to_string(reference.width()) + " " + std::to_string(reference.height()));
  }
}

}  // namespace
