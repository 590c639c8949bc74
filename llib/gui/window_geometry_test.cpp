/*
 * Checks the pure placement rules with fixed numbers, then real windows against the screen the
 * tests run on. The fixture puts an in-memory settings store in place of the current one, so sizes
 * stored by a window are read back from the same test's store and nowhere else. The round trips
 * store a window's bounds, disturb or recreate the window, restore, and compare. Expected values
 * for real windows are mostly derived from the measured area and frame, since both depend on the
 * system.
 */
#include <gtest/gtest.h>

#include <vector>

#include "llib/gui/window.h"
#include "llib/gui/window_settings_store.h"
#include "llib/gui/window_size_rules.h"
#include "platform/ui/screen.h"
#include "platform/ui/test_gui_application.h"

namespace {

using platform::ui::Rect;
namespace ui = platform::ui;

TEST(WindowSizeRules, ANewWindowIsCentredAcrossAndAThirdDown) {
  int x = 0, y = 0;
  // Across, (1440 - 400) / 2 is 520. Down, (877 - 300) / 3 is 192 in whole numbers, the remainder
  // dropped.
  LCenteredWindowPosition(1440, 877, 400, 300, x, y);
  EXPECT_EQ(x, 520);
  EXPECT_EQ(y, 192);
}

TEST(WindowSizeRules, StoredSizesAndPositionsAreBroughtWithinTheScreen) {
  struct Case {
    const char* what;
    int width, height, x, y;            // stored
    int minimumWidth, minimumHeight, bars;
    LRestoredWindowPlacement expected;
  };
  // Available area 1440 x 877 with a 22-pixel top bar.
  const Case cases[] = {
      {"fits as stored", 800, 600, 100, 50, 300, 200, 0, {800, 600, 100, 50}},
      {"wider than the screen", 3000, 600, 100, 50, 300, 200, 0, {1440, 600, 0, 50}},
      {"x beyond half the free width", 800, 600, 900, 50, 300, 200, 0, {800, 600, 320, 50}},
      {"y above the top bar", 800, 600, 100, 5, 300, 200, 0, {800, 600, 100, 22}},
      {"height 0: the minimum plus the bars", 800, 0, 100, 50, 300, 200, 86, {800, 286, 100, 50}},
      {"bars push past the screen", 800, 877, 100, 50, 300, 200, 86, {800, 877, 100, 22}},
      {"minimum larger than the screen", 100, 100, 0, 0, 2000, 1000, 0, {1440, 877, 0, 22}},
  };
  // In the third case 1440 - 800 leaves 640 free, so x 900 is brought back to half of that, 320.
  // In the sixth, 877 plus 86 for the bars exceeds the screen, so the height stays 877 and y falls
  // back to 22, just under the top bar.
  for (const Case& c : cases) {
    LRestoredWindowPlacement placed =
        LRestoreWindowPlacement(1440, 877, 22, c.width, c.height, c.x, c.y, c.minimumWidth, c.minimumHeight, c.bars);
    EXPECT_EQ(placed.width, c.expected.width) << c.what;
    EXPECT_EQ(placed.height, c.expected.height) << c.what;
    EXPECT_EQ(placed.x, c.expected.x) << c.what;
    EXPECT_EQ(placed.y, c.expected.y) << c.what;
  }
}

class WindowGeometryTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    // The store is installed by address, so TearDown must take it out again before the fixture and
    // its store_ are destroyed.
    LWindowSettingsStore::SetCurrent(&store_);
    area_ = ui::GetAvailableScreenBounds();
    // An empty area would make the windows use the fallback size, and the expectations built on
    // area_ would no longer apply.
    ASSERT_GT(area_.width, 0);
  }
  void TearDown() override {
    LWindowSettingsStore::SetCurrent(nullptr);
    ui::test::RunPendingEvents();
  }

  LWindowSettingsStoreMemory store_;
  Rect area_;
};

TEST_F(WindowGeometryTest, NewWindowsAreCentredOnTheAvailableArea) {
  LWindow window;
  ASSERT_TRUE(window.CreateNonResizableModalWindow(400, 300));
  int x, y, width, height;
  window.GetWindowPosition(x, y);
  window.GetWindowSize(width, height);
  // The frame's size enters the rule, not the 400 by 300 asked for, which is the content's size
  // and is checked separately below.
  EXPECT_EQ(x, (area_.width - width) / 2);
  EXPECT_EQ(y, (area_.height - height) / 3);
  window.GetClientSize(width, height);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  window.DestroyCommon();
}

TEST_F(WindowGeometryTest, TheStoredSizeComesBackAndIsClampedToTheScreen) {
  LWindow window;
  ASSERT_TRUE(window.CreateResizableModelessWindow(500, 400));
  window.ShowWindow(true);
  window.MoveWindowPixels(40, 30, 320, 240);
  window.WindowSizeSettingsStore("TestDialog");
  int storedWidth = 0, storedHeight = 0;
  ASSERT_TRUE(store_.GetInt("TestDialog", "Width", &storedWidth));
  ASSERT_TRUE(store_.GetInt("TestDialog", "Height", &storedHeight));
  // Compared with the content the window really has, not with the 320 requested, so the test also
  // holds where the window comes out at another width.
  EXPECT_EQ(storedWidth, window.GetWindowRef()->GetContentBounds().width);
  EXPECT_EQ(storedHeight, 240);
  // Starts as true, so the false below must have come from the store.
  bool maximized = true;
  ASSERT_TRUE(store_.GetBool("TestDialog", "Maximized", &maximized));
  EXPECT_FALSE(maximized);

  // Moves the window away and shrinks it, so that the restore has something to undo. The defaults
  // of 100 also differ from what was stored.
  window.MoveWindowPixels(100, 100, 200, 150);
  window.WindowSizeSettingsRestore("TestDialog", 100, 100, 50, 50, false);
  int width, height;
  window.GetClientSize(width, height);
  EXPECT_EQ(width, storedWidth);
  EXPECT_EQ(height, 240);
  int x, y;
  window.GetWindowPosition(x, y);
  // The content's position was stored, yet the frame returns to 40, 30, because the same frame
  // surrounds the content both times.
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);

  // Stored far too large and off the screen: the whole available area.
  store_.SetInt("TestDialog", "Width", 20000);
  store_.SetInt("TestDialog", "Height", 20000);
  store_.SetInt("TestDialog", "X", 9000);
  store_.SetInt("TestDialog", "Y", -500);
  window.WindowSizeSettingsRestore("TestDialog", 100, 100, 50, 50, false);
  Rect frame = window.GetWindowRef()->GetStructureBounds();
  // The oversized width is cut to the area, and x 9000 and y -500 are both pulled back to its
  // corner.
  EXPECT_EQ(frame.width, area_.width);
  EXPECT_EQ(frame.x, area_.x);
  EXPECT_EQ(frame.y, area_.y);
  EXPECT_LE(frame.height, area_.height);
  window.DestroyCommon();
}

// Stored at the close, restored into a new window before it shows, three times over: the
// window stays where it was (it had climbed by its frame's top at every start, a title bar
// under a window manager).
TEST_F(WindowGeometryTest, AWindowRestoredBeforeItShowsComesBackInPlace) {
  std::vector<Rect> shown;
  for (int start = 0; start < 3; ++start) {
    LWindow window;
    ASSERT_TRUE(window.CreateResizableModelessWindow(500, 400));
    // The first round sets the place by hand; the later two know it only from the store, each in a
    // new window not yet shown.
    if (start == 0) window.MoveWindowPixels(100, 80, 400, 300);
    else window.WindowSizeSettingsRestore("Restarted", 100, 100, 50, 50, false);
    window.ShowWindow(true);
    ui::test::RunPendingEvents();
    // Read after the pending events have run, so that the placement on screen has settled.
    shown.push_back(window.GetWindowRef()->GetContentBounds());
    window.WindowSizeSettingsStore("Restarted");
    window.DestroyCommon();
  }
  for (int start = 1; start < 3; ++start) {
    // Each start is compared with the first, not with the one before, so a small drift per start
    // would add up.
    EXPECT_EQ(shown[start].x, shown[0].x) << start;
    EXPECT_EQ(shown[start].y, shown[0].y) << start;
  }
}

TEST_F(WindowGeometryTest, NothingStoredGivesTheDefaults) {
  LWindow window;
  ASSERT_TRUE(window.CreateResizableModelessWindow(500, 400));
  // Each test has a fresh store, so "Fresh" holds nothing. The minimum of 100 lies below both
  // defaults and does not affect them.
  window.WindowSizeSettingsRestore("Fresh", 420, 260, 100, 100, false);
  int width, height;
  window.GetClientSize(width, height);
  EXPECT_EQ(width, 420);
  EXPECT_EQ(height, 260);
  window.DestroyCommon();
}

TEST_F(WindowGeometryTest, ButtonsChangeTheWindowsAttributes) {
  LWindow window;
  ASSERT_TRUE(window.CreateNonResizableModalWindow(300, 200));
  WindowRef ref = window.GetWindowRef();
  // The close box must be there to begin with, or its absence after the call would prove nothing.
  EXPECT_NE(ref->GetAttributes() & ui::kWindowCloseBoxAttribute, 0u);
  window.SetWindowCloseButton(false);
  window.SetWindowMaximizeButton(true);
  EXPECT_EQ(ref->GetAttributes() & ui::kWindowCloseBoxAttribute, 0u);
  EXPECT_EQ(ref->GetAttributes() & ui::kWindowFullZoomAttribute, ui::kWindowFullZoomAttribute);
  EXPECT_FALSE(window.IsMetalLook());
  window.DestroyCommon();
}

}  // namespace
