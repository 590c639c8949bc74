/*
 * Runs a small tool window through opening, closing, shared commands and a screenshot, and checks
 * the placement helpers. The fixture makes an in-memory settings store current, so sizes saved on
 * closing can be read back. Tests pump the event loop after opening or closing, because part of
 * that work is only done there. The page test replaces the desktop's opener with a script and
 * reads its log.
 */
#include "llib/gui/frame_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <thread>

#include "llib/gui/info_bar.h"
#include "llib/gui/move_bar.h"
#include "llib/gui/status_bar.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/window_settings_store.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using Item = LToolBar::ToolBarItem;

// CommandBase answers none of these ids, so they would end up in the window's commands list.
constexpr int kRun = 7101, kPick = 7102, kBar = 7200;

const Item kTools[] = {
    {0, kRun, 9999, "Run", "Run", "Run the queue"},
    {3, kPick, 9999, "Pick", "Pick", "Pick an output"},
};

// A tool window as the program's are: a toolbar, a status bar, an information bar and a
// divider between two panes.
class ToolWindow : public LFrameWindow {
public:
  ToolWindow() : info(*this) {}
  void InitDialog() override {
    SetToolBar(*this, kTools, std::size(kTools), nullptr, 0);
    // The 10 by 10 panes are placeholders; LayoutControls gives them their real bounds.
    AddUserPane(100, 0, 0, 10, 10);
    AddUserPane(101, 0, 0, 10, 10);
    status.StatusBarInit(*this);
    info.Init();
    divider.Init(*this, kBar, 0, 0);
    divider.SetProportion(0.5);
  }
  // The order matters: the toolbar sets the top, the status and information bars are laid out
  // next, and only then do the divider and panes use bottom.
  void LayoutControls(int width, int height) override {
    int x = 0, y = 0;
    _LayoutBase(x, y, width, height);
    int bottom = height;
    status.StatusBarLayout(width, bottom);
    info.Layout(x, y, width, bottom);
    divider.EvSize(bottom);
    int at = divider.GetControlPosition();
    MoveControlPixels(100, 0, 0, width, std::max(0, at));
    // Eight pixels are left for the divider. With bottom 400 and the divider at 196, the lower
    // pane starts at 204 and is 196 high; in a very short window the result would be negative, so
    // it is held at 0.
    MoveControlPixels(101, 0, at + 8, width, std::max(0, bottom - at - 8));
  }
  void Command(int command, int code) override {
    // Shared commands are consumed by the base, so the list holds only what the window itself
    // would have to handle.
    if (!CommandBase(command, code))
      commands.push_back(command);
  }
  // This replaces the base override, so it must call FrameWindowDestroy itself or the size would
  // not be stored. The paint controls go first.
  void DestroyDialog() override {
    divider.DestroyPaintControl();
    info.DestroyPaintControl();
    FrameWindowDestroy();
  }

  LStatusBar status;
  LInfoBar<ToolWindow> info;
  LHMoveBar divider;
  std::vector<int> commands;
};

class FrameWindowTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    LWindowSettingsStore::SetCurrent(&store_);
  }
  // The window is closed and its events are run while the store is still current, since closing
  // writes the size there.
  void TearDown() override {
    if (window_.IsWindowValid())
      window_.Close(kLCommandCancel);
    ui::test::RunPendingEvents();
    LWindowSettingsStore::SetCurrent(nullptr);
    ModalWindowTest::TearDown();
  }
  // Declared before the window, so it is destroyed after it.
  LWindowSettingsStoreMemory store_;
  ToolWindow window_;
};

TEST_F(FrameWindowTest, ASecondOpenOnlyFocusesAndClosingStoresSizeAndToolbar) {
  ASSERT_TRUE(window_.OpenModeless(nullptr, "TestQueue", 60, 24, 40, 16));
  ui::test::RunPendingEvents();
  WindowRef first = window_.GetWindowRef();
  EXPECT_EQ(LToolBar::GetToolBarHeight(first), 64);
  EXPECT_FALSE(window_.OpenModeless(nullptr, "TestQueue", 60, 24, 40, 16));
  EXPECT_EQ(window_.GetWindowRef(), first);
  // y starts at -1 so that an untouched value cannot pass for a result.
  int x = 0, y = -1, w = 0, h = 0;
  window_._LayoutBase(x, y, w, h);
  EXPECT_EQ(y, 64);

  // With the toolbar hidden, Close has to store false; the default of true in the read below shows
  // that the value really was written.
  window_.ShowToolBar(false);
  window_.Close(kLCommandCancel);
  ui::test::RunPendingEvents();
  EXPECT_FALSE(LUserSettingGet<bool>("ToolBarState", "TestQueue", true));
  int width = 0;
  EXPECT_TRUE(store_.GetInt("TestQueue", "Width", &width));
  // Sizes are given in character units: 60 units of 8 pixels store 480.
  EXPECT_EQ(width, 60 * 8);
  // This setting is not kept in store_, so it is put back for later tests.
  LUserSettingSet<bool>("ToolBarState", "TestQueue", true);
}

TEST_F(FrameWindowTest, TheCloseCommandEndsTheWindow) {
  ASSERT_TRUE(window_.OpenModeless(nullptr, "TestQueue", 60, 24, 40, 16));
  window_.Command(LFrameWindow::kCommandClose, 0);
  // The close command only posts a cancel, so the loop has to run before the window is gone.
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return !window_.IsWindowValid(); }, 10000));
}

TEST(CenterFrameWindow, StoresAShrunkCentredFrameUnlessTheSectionHasX) {
  ui::test::EnsureGuiApplication();
  LWindowSettingsStoreMemory store;
  LWindowSettingsStore::SetCurrent(&store);
  qmtest::RecordingWindow parent;
  ASSERT_TRUE(parent.Open(500, 300));
  ui::Rect frame = parent.GetWindowRef()->GetStructureBounds();
  QMCenterFrameWindowToParentDefault(parent.GetWindowRef(), "Effects");
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(store.GetInt("Effects", "Width", &width));
  store.GetInt("Effects", "Height", &height);
  store.GetInt("Effects", "X", &x);
  store.GetInt("Effects", "Y", &y);
  EXPECT_EQ(width, frame.width * 8 / 10);
  EXPECT_EQ(height, frame.height * 8 / 10);
  EXPECT_EQ(x, frame.x + (frame.width - width) / 2);
  EXPECT_EQ(y, frame.y + (frame.height - height) / 2);

  store.SetInt("Subtitles", "X", 7);
  // No computed width could be -3. It must survive, and Height must stay absent, because the
  // presence of X alone blocks the defaults.
  store.SetInt("Subtitles", "Width", -3);
  QMCenterFrameWindowToParentDefault(parent.GetWindowRef(), "Subtitles");
  EXPECT_TRUE(store.GetInt("Subtitles", "Width", &width));
  EXPECT_EQ(width, -3);
  EXPECT_FALSE(store.GetInt("Subtitles", "Height", &height));

  RECT rect{1, 2, 11, 12};
  QMClientToScreen(parent.GetWindowRef(), rect);
  ui::Rect content = parent.GetWindowRef()->GetContentBounds();
  EXPECT_EQ(rect.left, content.x + 1);
  EXPECT_EQ(rect.bottom, content.y + 12);
  parent.DestroyCommon();
  // The store is a local, so the current pointer must be cleared before it goes out of scope.
  LWindowSettingsStore::SetCurrent(nullptr);
}

// A stand-in "xdg-open" first on PATH notes each address it is given: the product's home
// and support pages are the README and the guide that ship with the program, and the
// maker's suggestion and bug pages are not offered.
TEST(FrameWindowPages, TheSharedCommandsOpenTheProgramsOwnPages) {
  ui::test::EnsureGuiApplication();
  qmtest::TempDir dir;
  std::string log = dir.file("opened");
  std::string script = dir.file("xdg-open");
  ASSERT_TRUE(qmtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$QM_OPENED_LOG\"\n"));
  // The script must be executable to be picked up from PATH.
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
  setenv("QM_OPENED_LOG", log.c_str(), 1);
  // Never opened: the page commands need no native window.
  ToolWindow window;
  // The script writes one line per address, so counting newlines counts the pages opened.
  auto lines = [&log] {
    std::string text = qmtest::ReadFile(log);
    return int(std::count(text.begin(), text.end(), '\n'));
  };
  int opened = 0;
  for (int command : {9005, 9006, 9009}) {
    EXPECT_TRUE(window.CommandBase(command, 0));
    // One at a time, so the log keeps the order.
    ++opened;
    // The opener runs as its own process, so the log is polled, for up to 500 waits of 20 ms,
    // about 10 seconds per command.
    for (int i = 0; i < 500 && lines() < opened; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (int command : {9007, 9008, 9014}) EXPECT_FALSE(window.CommandBase(command, 0)) << command;
  setenv("PATH", oldPath.c_str(), 1);
  unsetenv("QM_OPENED_LOG");
  // The script receives the log's path on standard input and prints scheme, file name, whether the
  // file exists, and fragment. The [:-1] drops the empty piece after the last newline.
  std::vector<std::string> parsed = qmtest::PythonLines(R"(
import os, sys, urllib.parse
for line in open(sys.stdin.read()).read().split('\n')[:-1]:
    u = urllib.parse.urlsplit(line)
    path = urllib.parse.unquote(u.path)
    print(u.scheme, os.path.basename(path), os.path.isfile(path), u.fragment)
)",
                                                        log);
  EXPECT_EQ(parsed, (std::vector<std::string>{
                        "file README.md True ",
                        "file index.html True help",
                        "file README.md True ",
                    }));
  EXPECT_FALSE(window.CommandBase(4711, 0));
}

TEST_F(FrameWindowTest, AScreenshotOfAToolWindowIsKept) {
  ASSERT_TRUE(window_.OpenModeless(nullptr, "TestShot", 70, 26, 40, 16));
  window_.status.StatusBarSetText("Ready", 0);
  window_.info.Show("Sound is still being processed", "Wait", 0, nullptr, 0, 0);
  ui::test::RunPendingEvents();
  ui::test::RunPendingEvents();
  fs::path artifact = fs::path(qmtest::ArtifactsFolder()) / "frame_window.png";
  ASSERT_TRUE(window_.GetWindowRef()->SaveImage(artifact.string()));
  QImage image(QString::fromStdString(artifact.string()));
  ASSERT_FALSE(image.isNull());
  // The outside check of the format and size is made only where the tool is present.
  if (qmtest::RequireTool("identify")) {
    qmtest::ToolResult info = qmtest::RunTool({"identify", "-format", "%m %w %h", artifact.string()});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.out, "PNG " + std::to_string(image.width()) + " " + std::to_string(image.height()));
  }
  // 26 rows of 17 pixels plus the 64-pixel toolbar give at least 506.
  EXPECT_GE(image.height(), 26 * 17 + 64);
}

}  // namespace
