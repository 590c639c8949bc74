/*
 * Calls the bar's mouse handlers and Prepaint directly and checks the messages, flags, tip and
 * pixels that result. Make puts a bar with two tabs into a real window, and RecordingBar collects
 * the undock ids in sent instead of passing them to the parent. The bounds test needs only a
 * surface size and so does without Make.
 */
#include "ui/preview_tab_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/gui/paint_test_support.h"
#include "llib/gui/test_control_window.h"
#include "ui/track_view_test_support.h"

namespace {

namespace ui = platform::ui;
constexpr int kBar = 60;

class RecordingBar : public QMPreviewTabBar {
public:
  std::vector<int> sent;

protected:
  void SendUnDock(int id) override { sent.push_back(id); }
};

class PreviewTabBarTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(600, 200));
  }
  void TearDown() override {
    // The tip and the paint control go before the window they belong to; events still pending are
    // run last.
    bar_.TipHide();
    bar_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void Make(int width, int height) {
    window_.AddPaintControl(kBar, 10, 10, width, height);
    bar_.Init(window_, kBar);
    // The size is given by hand, so the button's bounds are known without waiting for a paint.
    bar_.surfaceWidth = width, bar_.surfaceHeight = height;
    bar_.AddTab("Clip Preview", 1);
    bar_.AddTab("Sequence Preview", 2);
  }
  void Click(int downX, int downY, int upX, int upY) {
    bar_.EvLButtonDown(downX, downY);
    bar_.EvLButtonUp(upX, upY);
  }

  qmtest::RecordingWindow window_;
  RecordingBar bar_;
};

TEST_F(PreviewTabBarTest, TheDockButtonIsASquareAtTheRightEnd) {
  struct Case {
    int width, height;
    LRectangle expected;
  };
  // With width 500 and height 30, left is 500 - 30 + 3 = 473 and right is 500 - 3 = 497. At height
  // 6 left and right are both 297, so the button is empty.
  const Case cases[] = {
      {500, 30, {473, 3, 497, 27}},
      {300, 24, {279, 3, 297, 21}},
      {300, 6, {297, 3, 297, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    bar_.surfaceWidth = c.width, bar_.surfaceHeight = c.height;
    LRectangle r;
    bar_.GetDockButtonBounds(r);
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
              std::vector<int>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
  }
}

TEST_F(PreviewTabBarTest, AClickOnTheDockButtonUndocksTheSelectedPreview) {
  Make(500, 30);
  struct Case {
    int tab;  // -1: none selected
    int downX, upX;
    std::vector<int> sent;
  };
  // Hits run from 473 to 496, as the right edge 497 is already outside.
  const Case cases[] = {
      {0, 480, 490, {101}},
      {1, 480, 480, {102}},
      {1, 473, 496, {102}},  // the edges that belong to it
      {0, 480, 497, {}},     // released outside: nothing
      {0, 480, 200, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downX * 1000 + c.upX);
    bar_.SelectTabAtIndex(c.tab);
    bar_.sent.clear();
    Click(c.downX, 15, c.upX, 15);
    EXPECT_EQ(bar_.sent, c.sent);
    // A press on the button must not reach the tabs, so the selection stays.
    EXPECT_EQ(bar_.GetSelectedTabIndex(), c.tab);
    EXPECT_FALSE(bar_.IsPressingDockButton());
  }
}

TEST_F(PreviewTabBarTest, ABarSixPixelsHighHasNoButtonToHit) {
  Make(500, 6);
  bar_.SelectTabAtIndex(0);
  // Clicks each pixel of the last 10 columns, which include column 497, where the empty button
  // lies.
  for (int x = 490; x < 500; ++x)
    for (int y = 0; y < 6; ++y) Click(x, y, x, y);
  EXPECT_TRUE(bar_.sent.empty());
}

TEST_F(PreviewTabBarTest, HoverLightsTheButtonAndShowsItsTip) {
  Make(500, 30);
  bar_.SetBackColor(LGuiColor(40, 44, 52));
  bar_.SetTitle("Sequence 1 - 00:00:12.500");
  EXPECT_STREQ(bar_.GetTitle(), "Sequence 1 - 00:00:12.500");
  auto dockPixel = [&] {
    painttest::ViewCanvas canvas(500, 30);
    bar_.Prepaint(canvas.ctx());
    // Pixel (475, 5) is 2 px inside the button's corner at (473, 3), so it shows the fill and not
    // the outline.
    return trackviewtest::Pixel(canvas.Finish(), 475, 5);
  };
  const trackviewtest::Rgb background{40, 44, 52};
  EXPECT_TRUE(trackviewtest::Near(dockPixel(), background));

  bar_.EvMouseMove(480, 15);
  EXPECT_TRUE(bar_.IsOverDockButton());
  EXPECT_TRUE(bar_.IsTipActive());
  EXPECT_STREQ(bar_.GetLastText(), "UnDock the preview into an independent window");
  EXPECT_TRUE(trackviewtest::Near(dockPixel(), {225, 239, 251}));
  bar_.EvLButtonDown(480, 15);
  EXPECT_TRUE(trackviewtest::Near(dockPixel(), {201, 229, 252}));

  // The button is still held down here, so leaving has to end the press as well as the hover.
  bar_.EvMouseOut();
  EXPECT_FALSE(bar_.IsOverDockButton());
  EXPECT_FALSE(bar_.IsPressingDockButton());
  EXPECT_FALSE(bar_.IsTipActive());
  EXPECT_TRUE(trackviewtest::Near(dockPixel(), background));

  // A long title is cut, never more than its 259 bytes kept.
  const std::string longTitle(400, 'x');
  bar_.SetTitle(longTitle.c_str());
  EXPECT_EQ(std::string(bar_.GetTitle()).size(), 259u);
}

}  // namespace
