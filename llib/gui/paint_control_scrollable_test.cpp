/*
 * Drives a scrollable paint control inside a real window, with Qt events sent and pumped by hand.
 * TallList stands for the content: its measuring call reports contentW and contentH, and its
 * drawing call paints one red band that must move with the scroll offset. The fixture opens the
 * window and places the pane, but each test calls Init itself and then runs the pending events, so
 * that layout has happened before sizes and offsets are read.
 */
#include "llib/gui/paint_control_scrollable.h"

#include <gtest/gtest.h>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
constexpr int kList = 40;

class TallList : public LPaintControlScrollable {
public:
  // The size goes out on both kinds of call, so a test changes contentW or contentH and lets the
  // control measure again; paints counts drawing calls only.
  void PaintScrolled(LPaintContext& ctx, int& height, int& width, bool measureOnly) override {
    if (!measureOnly) {
      ++paints;
      // A band at content row 150, drawn as lists draw: less the scroll offset.
      FillRect(ctx, LGuiColor(255, 0, 0), 0, 150 - scrollY, 50, 10);
    }
    width = contentW;
    height = contentH;
  }
  void EvLButtonDown(int x, int y) override { clicks.push_back(std::to_string(x) + "," + std::to_string(y)); }
  std::vector<std::string> clicks;
  int contentW = 100;
  int contentH = 1000;
  int paints = 0;
};

class ScrollableTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(400, 320));
    window_.AddPaintControl(kList, 10, 10, 200, 150);
    window_.AddUserPane(kList + kLScrollablePaneIdOffset, 300, 10, 10, 10);  // taken already
  }
  void TearDown() override {
    list_.DestroyPaintControl();
    list_.Destroy();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  qmtest::RecordingWindow window_;
  TallList list_;
};

TEST_F(ScrollableTest, TheScrollViewKeepsTheIdAndThePaneTakesTheFirstFreeOneAbove) {
  ASSERT_TRUE(list_.Init(window_, kList));
  ui::test::RunPendingEvents();
  EXPECT_EQ(window_.FindControlHandle(kList), list_.scrollView);
  // SetUp put a user pane on the first id, so the search has to step one further; without that
  // pane this would only show the plain offset.
  ControlRef pane = window_.FindControlHandle(kList + kLScrollablePaneIdOffset + 1);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane, list_.GetView());
  EXPECT_EQ(LPaintControl::GetThisProperty(pane), &list_);
  EXPECT_EQ(LPaintControlScrollable::GetScrollableProperty(pane), &list_);
  EXPECT_EQ(list_.contentHeight, 1000);
}

TEST_F(ScrollableTest, OffsetsAreClampedAndTheBarTakesItsRoom) {
  ASSERT_TRUE(list_.Init(window_, kList));
  ui::test::RunPendingEvents();
  list_.SetScrollOffsetY(-5);
  EXPECT_EQ(list_.scrollY, 0);
  list_.SetScrollOffsetY(100000);
  EXPECT_EQ(list_.scrollY, list_.GetVScrollbarMaxPosition());
  EXPECT_GT(list_.scrollY, 0);
  EXPECT_EQ(list_.GetWidthPixels(), list_.surfaceWidth - 16);

  list_.contentH = 10;  // fits now: no bar
  // A changed contentH reaches the control only when it measures again, which this call has to
  // bring about.
  list_.Update();
  EXPECT_EQ(list_.GetWidthPixels(), list_.surfaceWidth);
  EXPECT_EQ(list_.GetHeightPixels(), list_.surfaceHeight);
}

TEST_F(ScrollableTest, MovingTakesTheRectangleAndGrowsTheContentToAtLeastIt) {
  ASSERT_TRUE(list_.Init(window_, kList));
  ui::test::RunPendingEvents();
  struct Case {
    int contentW, contentH;
    int wantW, wantH;
    bool bar;
  };
  const Case cases[] = {
      {100, 1000, 300, 1000, true},  // taller: keeps its height, widened to the rectangle
      {500, 10, 500, 200, false},    // wider, short: as tall as the rectangle
      {10, 10, 300, 200, false},     // smaller both ways: the rectangle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contentH);
    list_.contentW = c.contentW;
    list_.contentH = c.contentH;
    list_.MoveControlPixels(30, 40, 300, 200);
    ui::test::RunPendingEvents();
    EXPECT_EQ(list_.scrollView->GetFrame(), (ui::Rect{30, 40, 300, 200}));
    EXPECT_EQ(list_.contentWidth, c.wantW);
    EXPECT_EQ(list_.contentHeight, c.wantH);
    EXPECT_EQ(list_.surfaceWidth, 300);
    // Only the height decides here: 1000 rows in 200 need the bar and leave 300 - 16 = 284, while
    // the 500 wide content fits in height and keeps all 300.
    EXPECT_EQ(list_.GetWidthPixels(), c.bar ? 284 : 300);
  }
}

TEST_F(ScrollableTest, ClicksArriveInViewPixelsWhereverTheContentIsScrolled) {
  ASSERT_TRUE(list_.Init(window_, kList));
  ui::test::RunPendingEvents();
  QWidget* pane = ui::NativeWidget(list_.GetView());
  struct Case {
    int offset;
    QPoint at;
  };
  for (const Case& c : {Case{0, {15, 25}}, Case{120, {40, 60}}}) {
    list_.SetScrollOffsetY(c.offset);
    ui::test::RunPendingEvents();
    EXPECT_EQ(list_.scrollY, c.offset);
    qmtest::MoveMouse(pane, c.at);
    qmtest::SendMouse(pane, QEvent::MouseButtonPress, c.at, Qt::LeftButton, Qt::LeftButton);
    qmtest::SendMouse(pane, QEvent::MouseButtonRelease, c.at, Qt::LeftButton, Qt::NoButton);
  }
  // The second press is at 40,60 with the content 120 down, and it arrives as 40,60 and not
  // 40,180: a handler that needs the content row adds scrollY itself.
  EXPECT_EQ(list_.clicks, (std::vector<std::string>{"15,25", "40,60"}));
}

TEST_F(ScrollableTest, ScrolledContentShowsFromTheOffset) {
  ASSERT_TRUE(list_.Init(window_, kList));
  ui::test::RunPendingEvents();
  QWidget* pane = ui::NativeWidget(list_.GetView());
  list_.GetView()->SetOpaque(false);
  const QColor red(255, 0, 0);
  // Unscrolled, the band lies at rows 150 to 159, so row 55 is clear. At offset 100 it lies at 50
  // to 59: row 55 is red, 45 and 65 are outside.
  EXPECT_NE(pane->grab().toImage().pixelColor(10, 55), red);
  list_.SetScrollOffsetY(100);
  ui::test::RunPendingEvents();
  QImage image = pane->grab().toImage();
  EXPECT_EQ(image.pixelColor(10, 55), red);
  EXPECT_NE(image.pixelColor(10, 45), red);
  EXPECT_NE(image.pixelColor(10, 65), red);
}

}  // namespace
