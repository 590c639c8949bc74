/*
 * Runs the screen queries against made-up display lists, so the results do not depend on the
 * desktop the tests run on. Use() installs a list as the display source and TearDown() takes it
 * away again. Only the test that places a window needs the GUI application, and even there the
 * displays are the made-up ones.
 */
#include "llib/gui/screen.h"

#include <gtest/gtest.h>

#include "platform/ui/test_gui_application.h"
#include "platform/ui/window.h"

namespace {

using platform::ui::DisplayInfo;

class ScreenTest : public testing::Test {
protected:
  // The source is static and outlives the fixture, so a list left in place would reach later
  // tests.
  void TearDown() override { LScreen::SetDisplaySource({}); }
  void Use(std::vector<DisplayInfo> displays) {
    LScreen::SetDisplaySource([displays] { return displays; });
  }
};

TEST_F(ScreenTest, OneDisplayAnswersForEveryIndexAndMonitor) {
  Use({{{0, 0, 1920, 1080}, 24}});
  EXPECT_EQ(LScreen::GetNumberOfMonitors(), 1);
  EXPECT_EQ(LMonitorInfo::GetMonitorImageFormat(0), LMonitorInfo::GetMonitorImageFormat(1));
  LImageFormat f = LScreen::GetPrimaryMonitorImageFormat();
  EXPECT_EQ(f.pf, LPF_B8G8R8A8);  // 24-bit colour is captured as 32-bit pixels
  EXPECT_EQ(f.width, 1920);
  EXPECT_EQ(f.stride, 1920u * 4);
  // Index 0 is the display itself, 1 lies past the list, and 10 and 99 lie past the cap; all end
  // at the first entry.
  for (unsigned long index : {0ul, 1ul, 10ul, 99ul}) {
    LRectangle r;
    EXPECT_TRUE(LScreen::GetMonitorProperties(index, r));
    EXPECT_EQ(r, LRectangle(0, 0, 1920, 1080)) << index;
  }
}

TEST_F(ScreenTest, SeveralDisplays) {
  Use({{{0, 0, 1920, 1080}, 32}, {{-1280, 0, 1280, 1024}, 32}, {{1920, 0, 800, 600}, 16}});
  EXPECT_EQ(LScreen::GetNumberOfMonitors(), 3);
  LRectangle left;
  ASSERT_TRUE(LScreen::GetMonitorProperties(1ul, left));
  EXPECT_EQ(left, LRectangle(-1280, 0, 0, 1024));
  LImageFormat leftFormat = LScreen::GetMonitorImageFormat(1ul);
  EXPECT_EQ(leftFormat.pf, LPF_B8G8R8A8);
  EXPECT_EQ(leftFormat.width, 1280);
  EXPECT_EQ(leftFormat.height, 1024);
  EXPECT_EQ(LScreen::GetMonitorImageFormat(2ul).pf, LPF_NONE);  // 16 bits
  EXPECT_EQ(LMonitorInfo::GetMonitorImageFormat(3).pf, LPF_NONE);
  int w = 0, h = 0;
  ASSERT_TRUE(LScreen::GetMonitorProperties(10ul, w, h));  // out of range: the main display
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);

  // Straddling the main and the left display, with more of it on the left one.
  LRectangle window(-600, 100, 200, 500);
  // The window covers 600 by 400 on the left display and 200 by 400 on the main one, so index 1
  // wins by 240000 to 80000.
  EXPECT_EQ(LScreen::GetMonitorThatMostlyContains(window), 1ul);
  EXPECT_EQ(LScreen::GetMonitorThatMostlyContains(LRectangle(-100, 100, 700, 500)), 0ul);
  EXPECT_EQ(LScreen::GetMonitorThatMostlyContains(LRectangle(5000, 0, 5100, 100)), 0ul);  // on none
  unsigned long indexes[3] = {};
  EXPECT_EQ(LScreen::GetAllMonitorsContaining(window, indexes, 3), 2);
  EXPECT_EQ(indexes[0], 0ul);
  EXPECT_EQ(indexes[1], 1ul);
  // This rectangle touches all three displays, from -10 to 2000, but the array has been offered
  // for two.
  EXPECT_EQ(LScreen::GetAllMonitorsContaining(LRectangle(-10, 0, 2000, 10), indexes, 2), 2);  // capped
}

TEST_F(ScreenTest, MonitorsCountFromTheMainDisplayAndAWindowFindsTheDisplayItIsOn) {
  Use({{{0, 0, 1920, 1080}, 24}, {{1920, 0, 1280, 1024}, 24}});
  struct Case {
    int monitor;
    LRectangle rect;
  };
  // Monitors 0 and 1 are the same display; monitor 2 is the first to reach index 1.
  for (Case c : {Case{0, {0, 0, 1920, 1080}}, Case{1, {0, 0, 1920, 1080}}, Case{2, {1920, 0, 3200, 1024}}}) {
    LRectangle r;
    int w = 0, h = 0;
    EXPECT_TRUE(LMonitorInfo::GetMonitorRect(c.monitor, r));
    EXPECT_EQ(r, c.rect) << c.monitor;
    EXPECT_TRUE(LMonitorInfo::GetMonitorResolution(c.monitor, w, h));
    EXPECT_EQ(w, c.rect.right - c.rect.left) << c.monitor;
    EXPECT_EQ(h, c.rect.bottom - c.rect.top) << c.monitor;
  }

  platform::ui::test::EnsureGuiApplication();
  // At x 2100 the window lies wholly on the second display, which spans 1920 to 3200.
  platform::ui::Window* window = platform::ui::Window::Create(platform::ui::kDocumentWindowClass, 0, {2100, 200, 300, 200});
  ASSERT_NE(window, nullptr);
  LRectangle r;
  EXPECT_TRUE(LMonitorInfo::GetFullMonitorRect(window, r));
  EXPECT_EQ(r, LRectangle(1920, 0, 3200, 1024));
  // Beyond the edges of both displays, so the rectangle found before must be cleared.
  window->SetContentBounds({5000, 3000, 300, 200});
  EXPECT_FALSE(LMonitorInfo::GetFullMonitorRect(window, r));
  EXPECT_EQ(r, LRectangle());
  window->Dispose();
  EXPECT_FALSE(LMonitorInfo::GetFullMonitorRect(nullptr, r));
}

TEST_F(ScreenTest, NoDisplaysGiveEmptyAnswers) {
  // The braces make an empty list, not an empty function: the source stays installed and reports
  // no displays, where an empty function would bring back the desktop's.
  Use({});
  EXPECT_EQ(LScreen::GetNumberOfMonitors(), 0);
  // Starts with values other than zero to show that a failed query overwrites them.
  LRectangle r(1, 2, 3, 4);
  EXPECT_FALSE(LScreen::GetPrimaryMonitorProperties(r));
  EXPECT_EQ(r, LRectangle());
  EXPECT_EQ(LScreen::GetPrimaryMonitorImageFormat().pf, LPF_NONE);
  int w = 1, h = 1;
  EXPECT_FALSE(LMonitorInfo::GetMonitorResolution(0, w, h));
  EXPECT_EQ(w + h, 0);
  EXPECT_FALSE(LMonitorInfo::GetMonitorRect(2, r));
}

}  // namespace
