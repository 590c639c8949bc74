/*
 * Checks the arithmetic of the divider bars in a window of 400 by 600: the limits of the range,
 * the step between position and proportion, and a whole drag with Qt mouse events. The fixture
 * holds a horizontal bar that each test places itself with Init; vertical bars are made where
 * needed.
 */
#include "llib/gui/move_bar.h"

#include <gtest/gtest.h>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/status_bar.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/cursor.h"

namespace {

namespace ui = platform::ui;

constexpr int kBar = 9700;

class MoveBarTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(400, 600));
    // The positions expected below are worked out from a content height of exactly 600.
    ASSERT_EQ(window_.GetWindowRef()->GetContentView()->GetFrame().height, 600);
  }
  void TearDown() override {
    // The bar leaves its control while the window still exists.
    bar_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  QWidget* Widget() { return window_.Widget(kBar); }

  qmtest::RecordingWindow window_;
  LHMoveBar bar_;
};

TEST(MoveBarRange, IsKeptWithinTheLimits) {
  struct {
    double minimum, maximum, wantMinimum, wantMaximum;
  } cases[] = {{0.1, 0.9, 0.15, 0.85}, {0.2, 0.6, 0.2, 0.6}, {0.15, 0.85, 0.15, 0.85}, {-3, 7, 0.15, 0.85}};
  for (const auto& c : cases) {
    // No window is needed: the range and the proportion are plain numbers until the bar is placed.
    LVMoveBar bar;
    bar.SetRange(c.minimum, c.maximum);
    EXPECT_DOUBLE_EQ(bar.GetMinimumProportion(), c.wantMinimum);
    EXPECT_DOUBLE_EQ(bar.GetMaximumProportion(), c.wantMaximum);
    bar.SetProportion(0.99);
    EXPECT_DOUBLE_EQ(bar.GetProportion(), c.wantMaximum);
  }
}

TEST_F(MoveBarTest, AHorizontalBarStaysWithinTheRangeOfTheWindow) {
  ASSERT_TRUE(bar_.Init(window_, kBar, 0, 0));
  struct {
    // 600 * 0.15 = 90 and 600 * 0.85 = 510 are the ends; anything asked beyond them lands on the
    // nearer one.
    int asked, placed;
  } cases[] = {{0, 90}, {89, 90}, {300, 300}, {510, 510}, {599, 510}};
  for (const auto& c : cases) {
    bar_.SetControlPosition(c.asked);
    EXPECT_EQ(bar_.GetControlPosition(), c.placed) << c.asked;
    EXPECT_EQ(window_.FindControlHandle(kBar)->GetFrame(), (ui::Rect{0, c.placed, 400, 8}));
  }
  // The status bar's room is left out.
  LStatusBar status;
  status.StatusBarInit(window_);
  // The status bar takes 30 of the 600.
  EXPECT_EQ(bar_.GetMaxControlPosition(), 570);
}

TEST_F(MoveBarTest, ABarWithoutProportionTakesItFromItsPlaceAtTheFirstSize) {
  ASSERT_TRUE(bar_.Init(window_, kBar, 10, 200));
  bar_.SetControlPosition(150);
  bar_.EvSize(600);
  // 150 / 600 = 0.25, taken because no proportion had been set.
  EXPECT_DOUBLE_EQ(bar_.GetProportion(), 0.25);
  EXPECT_EQ(window_.FindControlHandle(kBar)->GetFrame(), (ui::Rect{10, 150, 200, 8}));

  LVMoveBar vertical;
  ASSERT_TRUE(vertical.Init(window_, kBar + 1, 0, 0));
  vertical.SetProportion(0.5);
  // Half of 400 puts the bar at x 200; its line length of 0 makes it as tall as the window, 600.
  vertical.EvSize(400);
  EXPECT_EQ(window_.FindControlHandle(kBar + 1)->GetFrame(), (ui::Rect{200, 0, 8, 600}));
}

TEST_F(MoveBarTest, DraggingSetsTheProportionAndAResizeKeepsIt) {
  ASSERT_TRUE(bar_.Init(window_, kBar, 0, 0));
  bar_.SetProportion(0.3);
  bar_.EvSize(600);
  ASSERT_EQ(bar_.GetControlPosition(), 180);
  QWidget* widget = Widget();
  qmtest::MoveMouse(widget, {50, 4});  // the mouse comes there first, as it does before a press
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, {50, 4}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(bar_.IsCaptured());
  // Points count from the bar's own top at 180, so y 120 asks for 300 in the window.
  qmtest::MoveMouse(widget, {50, 300 - 180}, Qt::LeftButton);
  EXPECT_EQ(bar_.GetControlPosition(), 300);
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeResizeUpDownCursor);
  // Released over the bar: the resize cursor stays.
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, {50, 4}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(bar_.IsCaptured());
  // The last EvSize gave an extent of 600, and 300 / 600 = 0.5.
  EXPECT_DOUBLE_EQ(bar_.GetProportion(), 0.5);
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeResizeUpDownCursor);

  // Only the bar is told of 800; the window is still 600 high and its limits still 90 to 510,
  // which 0.5 * 800 = 400 fits.
  bar_.EvSize(800);
  EXPECT_EQ(window_.FindControlHandle(kBar)->GetFrame().y, 400);
}

TEST_F(MoveBarTest, ReleasedAwayFromTheBarTheCursorComesBack) {
  ASSERT_TRUE(bar_.Init(window_, kBar, 0, 0));
  bar_.SetControlPosition(200);
  QWidget* widget = Widget();
  qmtest::MoveMouse(widget, {50, 4});  // the mouse comes there first, as it does before a press
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, {50, 4}, Qt::LeftButton, Qt::LeftButton);
  qmtest::MoveMouse(widget, {50, 40}, Qt::LeftButton);
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeResizeUpDownCursor);
  // At y 40 the release is beyond the 8 pixels of the strip, so EvLButtonUp itself gives the arrow
  // back.
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, {50, 40}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(ui::GetCurrentThemeCursor(), ui::kThemeArrowCursor);
}

}  // namespace
