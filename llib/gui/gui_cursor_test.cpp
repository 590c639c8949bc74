/*
 * Tests reading hot spots from cursor files and setting cursors through Qt's override cursor. The
 * files are made with external tools in a temporary directory, which then serves as the resources
 * folder for the resource cursor. The override cursor and LMouseHandler's fields are shared by the
 * whole process, so the fixture resets them after each test.
 */
#include "llib/gui/gui_cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <filesystem>

#include "llib/unix/resources_folder.h"
#include "llib/gui/mouse_handler.h"
#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a Qt application and a temporary directory, and undoes the global cursor and
// resources folder afterwards.
class CursorTest : public testing::Test {
protected:
  void SetUp() override { platform::ui::test::EnsureGuiApplication(); }
  void TearDown() override {
    LGuiCursor::Restore();
    LGuiSetResourcesFolder(nullptr);
  }

  // A 16 x 16 cursor file with its hot spot at (5, 7), made by icoutils.
  std::string MakeCursorFile(const std::string& path) {
    std::string png = dir_.file("arrow.png");
    EXPECT_EQ(qmtest::RunTool({"convert", "-size", "16x16", "xc:red", "PNG32:" + png}).exitCode, 0);
    EXPECT_EQ(qmtest::RunTool({"icotool", "-c", "--cursor", "--hotspot-x", "5", "--hotspot-y", "7", "-o", path, png})
                  .exitCode,
              0);
    // Lists the file with the tool itself, so a wrong hot spot made by the tool is not taken for a
    // reading error.
    qmtest::ToolResult listed = qmtest::RunTool({"icotool", "-l", path});
    EXPECT_NE(listed.out.find("--hotspot-x=5 --hotspot-y=7"), std::string::npos) << listed.out;
    return path;
  }

  qmtest::TempDir dir_;
};

TEST_F(CursorTest, HotSpotOfACursorFile) {
  ASSERT_TRUE(qmtest::RequireTool("icotool"));
  std::string cursor = MakeCursorFile(dir_.file("made.cur"));
  int x = 0, y = 0;
  EXPECT_TRUE(LGuiCursor::GetCursorFileHotspot(cursor.c_str(), x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);

  // An icon (type 1), a cursor without images and a file cut short keep the given spot.
  std::string bytes = qmtest::ReadFile(cursor);
  struct Damage {
    size_t at;
    char value;
  };
  // Each case changes one byte of the good file: offset 2 is the low byte of the type, 2 for a
  // cursor, and offset 4 that of the image count.
  for (Damage damage : {Damage{2, 1}, Damage{4, 0}}) {
    std::string bad = bytes;
    bad[damage.at] = damage.value;
    qmtest::WriteFile(dir_.file("bad.cur"), bad);
    // Neither 5 nor 7, so a write by the failing call would show.
    x = y = 3;
    EXPECT_FALSE(LGuiCursor::GetCursorFileHotspot(dir_.file("bad.cur").c_str(), x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
  }
  // 9 bytes are fewer than the 14 the reader needs, so the read itself fails.
  qmtest::WriteFile(dir_.file("short.cur"), bytes.substr(0, 9));
  EXPECT_FALSE(LGuiCursor::GetCursorFileHotspot(dir_.file("short.cur").c_str(), x, y));
  EXPECT_FALSE(LGuiCursor::GetCursorFileHotspot(dir_.file("missing.cur").c_str(), x, y));
  EXPECT_EQ(x, 3);
}

TEST_F(CursorTest, ResourceCursorsTakeTheirFilesHotSpot) {
  ASSERT_TRUE(qmtest::RequireTool("icotool"));
  // The resource lookup expects the file as cur/<id>.cur below the resources folder, so the
  // directory has to exist before the file is made.
  fs::create_directories(dir_.file("cur"));
  MakeCursorFile(dir_.file("cur/77.cur"));
  LGuiSetResourcesFolder(dir_.path().c_str());
  LGuiCursor::SetResource(77);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  // SetResource passes 0, 0 as the spot, so 5, 7 can only come from the file.
  EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(5, 7));
  EXPECT_EQ(LMouseHandler::iMouseHandlerIconId, 77);
  EXPECT_FALSE(LGuiCursor::SetCustomCursor(78, 1, 1));  // no such picture
}

TEST_F(CursorTest, ThemeCursorsAndTheArrowAgain) {
  const std::pair<int, Qt::CursorShape> cases[] = {
      {1, Qt::DragCopyCursor},  {10, Qt::PointingHandCursor}, {17, Qt::SplitHCursor},
      {18, Qt::ForbiddenCursor}, {21, Qt::SplitVCursor},      {4, Qt::IBeamCursor},
  };
  for (auto [theme, shape] : cases) {
    LGuiCursor::SetCursor(theme);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), shape) << theme;
    EXPECT_EQ(LMouseHandler::iMouseHandlerCursorType, theme);
  }
  LGuiCursor::Restore();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(LMouseHandler::iMouseHandlerCursorType, 0);
}

}  // namespace
