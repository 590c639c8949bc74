/*
 * Drives a real LStatusBar inside an 800 by 300 test window and checks part widths, texts, clicks,
 * the progress bar and the painted pixels. Each test gets a fresh window and bar from SetUp,
 * changes the bar through its own methods and then reads the result back from the bar, from the
 * control's frame or from a grabbed image. The 800 pixel width is the base of the expected
 * numbers, since a right edge of -1 stands for the end of the bar.
 */
#include "llib/gui/status_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/window_services.h"
#include "llib/sys/product_version.h"

namespace {

namespace ui = platform::ui;

class StatusBarTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(800, 300));
    bar_ = std::make_unique<LStatusBar>();
    bar_->StatusBarInit(window_);
    ui::test::RunPendingEvents();
  }
  void TearDown() override {
    // The bar goes before its window, and the events still pending are run last so that none is
    // left for the next test.
    bar_.reset();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  // Looked up by id on each call, so no widget pointer is kept across tests.
  QWidget* Widget() { return window_.Widget(LStatusBar::kControlId); }
  // Sends a press and a release at the same spot; y 15 is the middle of the 30 pixel bar. The
  // release names no held button, as Qt reports the state after the event.
  void ClickAt(int x) {
    qmtest::SendMouse(Widget(), QEvent::MouseButtonPress, {x, 15}, Qt::LeftButton, Qt::LeftButton);
    qmtest::SendMouse(Widget(), QEvent::MouseButtonRelease, {x, 15}, Qt::LeftButton, Qt::NoButton);
  }
  ui::Rect ProgressFrame() { return window_.FindControlHandle(LStatusBar::kProgressBarId)->GetFrame(); }

  qmtest::RecordingWindow window_;
  std::unique_ptr<LStatusBar> bar_;
};

TEST_F(StatusBarTest, InitMakesTheBarAlongTheBottomAndTellsItsHeight) {
  ControlRef pane = bar_->GetStatusBarHandle();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(LStatusBar::StatusBarGetThisProperty(pane), bar_.get());
  EXPECT_EQ(bar_->StatusBarGetParentThisProperty(), &window_);
  EXPECT_EQ(bar_->GetPartCount(), 1);
  EXPECT_EQ(bar_->GetPart(0).width, 800);
  // The bar takes the lowest 30 of 300 pixels, so it starts at 270.
  EXPECT_EQ(pane->GetFrame(), (ui::Rect{0, 270, 800, 30}));
  EXPECT_EQ(LStatusBar::StatusBarGetHeight(window_.GetWindowRef()), 30);
  EXPECT_EQ(LWindow::GetStatusbarHeightPixels(window_.GetWindowRef()), 30);

  int width = 800, height = 300;
  // A hidden bar reports height 0 and takes nothing from the layout. The height is passed in and
  // out: it stays 300 while hidden and becomes 270 once the bar shows again.
  bar_->StatusBarSetVisible(false);
  EXPECT_EQ(LStatusBar::StatusBarGetHeight(window_.GetWindowRef()), 0);
  bar_->StatusBarLayout(width, height);
  EXPECT_EQ(height, 300);  // the content takes the full height
  bar_->StatusBarSetVisible(true);
  bar_->StatusBarLayout(width, height);
  EXPECT_EQ(height, 270);
}

// The offscreen screen is 800 pixels wide, and so is the window at most.
TEST_F(StatusBarTest, RightEdgesGiveWidths) {
  // Edges are right edges measured from the bar's left, with -1 for its end: {200, 400, -1} gives
  // 200, 400 - 200 and 800 - 400. In {300, 100, -1} the last part still starts at 300, so it is
  // 500 wide and not 700. Ten edges leave eight parts.
  struct Case {
    std::vector<int> edges;
    std::vector<int> widths;
  } cases[] = {
      {{200, 400, -1}, {200, 200, 400}},
      {{300, 100, -1}, {300, 0, 500}},  // an edge left of the one before: empty, not negative
      {{-1}, {800}},
      {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {10, 10, 10, 10, 10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    bar_->StatusBarSetParts(int(c.edges.size()), c.edges.data());
    // The count is asserted first, so the loop reads only parts that exist.
    ASSERT_EQ(bar_->GetPartCount(), int(c.widths.size()));
    for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_EQ(bar_->GetPart(int(i)).width, c.widths[i]) << i;
  }
}

TEST_F(StatusBarTest, TextsRaiseThePartCountAndOutOfRangePartsAreIgnored) {
  int edges[] = {200, -1};
  bar_->StatusBarSetParts(2, edges);
  // Text for part 5 of a two-part bar makes parts 2 to 5 exist; part 3 in between is empty and
  // 2000 wide.
  bar_->StatusBarSetText("five", 5);
  EXPECT_EQ(bar_->GetPartCount(), 6);
  EXPECT_STREQ(bar_->GetPart(5).text, "five");
  EXPECT_STREQ(bar_->GetPart(3).text, "");
  EXPECT_EQ(bar_->GetPart(3).width, 2000);
  // Index 8 is one past the last possible part. Neither it, nor -1, nor a null text changes the
  // count.
  bar_->StatusBarSetText("eight", 8);
  bar_->StatusBarSetText("minus", -1);
  bar_->StatusBarSetText(nullptr, 1);
  EXPECT_EQ(bar_->GetPartCount(), 6);
  EXPECT_STREQ(bar_->GetPart(1).text, "");

  std::string longText(400, 'x');
  bar_->StatusBarSetText(longText.c_str(), 1);
  // Of 400 characters 259 are kept.
  EXPECT_EQ(strlen(bar_->GetPart(1).text), 259u);
  bar_->StatusBarSetTextDefault(0);
  EXPECT_STREQ(bar_->GetPart(0).text, QMProductVersionText());
}

TEST_F(StatusBarTest, AClickSendsThePartsCommandUnlessItHasNone) {
  int edges[] = {200, 400, -1};
  bar_->StatusBarSetParts(3, edges);
  // Only part 1 gets a command. It covers x 200 to 399, so the click at 399 counts and the one at
  // 400 falls into part 2.
  bar_->StatusBarHandleClick(window_, 1, 4711);
  ClickAt(100);  // part 0: command -1
  ClickAt(250);
  ClickAt(399);
  ClickAt(400);  // part 2
  EXPECT_EQ(window_.commands, (std::vector<int>{4711, 4711}));
}

TEST_F(StatusBarTest, TheProgressBarSitsInItsPartAndGoesNearTheEnd) {
  int edges[] = {200, 500, -1};
  bar_->StatusBarSetParts(3, edges);
  bar_->StatusBarAddProgress(1);
  // Part 1 starts at 200; the progress bar stands 10 pixels in and is 273 wide at first.
  EXPECT_EQ(ProgressFrame(), (ui::Rect{200 + 10, 6, 273, 15}));
  bar_->StatusBarSetProgressBarWidth(100);
  bar_->StatusBarSetParts(3, edges);
  // The right end stays at 483 when the width shrinks to 100: 200 + 10 + 273 before, 383 + 100
  // now.
  EXPECT_EQ(ProgressFrame(), (ui::Rect{200 + 173 + 10, 6, 100, 15}));

  ControlRef bar = window_.FindControlHandle(LStatusBar::kProgressBarId);
  bar_->StatusBarSetProgress(0.5);
  EXPECT_EQ(bar->GetValue(), 50);
  EXPECT_TRUE(bar->IsVisible());
  // A full bar hides itself, and a lower value brings it back.
  bar_->StatusBarSetProgress(1.0);
  EXPECT_FALSE(bar->IsVisible());
  bar_->StatusBarSetProgress(0.2);
  EXPECT_TRUE(bar->IsVisible());
  bar_->StatusBarShowProgressBar(false);
  EXPECT_FALSE(bar->IsVisible());
}

TEST_F(StatusBarTest, ProgressInPartZeroIsPlacedToo) {
  int edges[] = {300, -1};
  bar_->StatusBarSetParts(2, edges);
  bar_->StatusBarAddProgress(0);
  EXPECT_EQ(ProgressFrame(), (ui::Rect{10, 6, 273, 15}));
}

TEST_F(StatusBarTest, PaintsGreyWithTheTexts) {
  bar_->StatusBarSetText("Ready", 0);
  ui::test::RunPendingEvents();
  QImage image = Widget()->grab().toImage();
  ASSERT_EQ(image.height(), 30);
  // Pixel 700 lies far right of the short text, so it shows the bare background.
  EXPECT_EQ(QColor(image.pixel(700, 20)), QColor(0xC8, 0xC8, 0xC8));
  bool dark = false;
  // Smoothed glyph edges vary in shade, so one pixel darker than 100 within the text's area is
  // enough.
  for (int x = 10; x < 60; ++x)
    for (int y = 7; y < 25; ++y) dark |= qGray(image.pixel(x, y)) < 100;
  EXPECT_TRUE(dark) << "no text drawn";
}

// A long message of the first part was cut at its right edge (310 pixels of a bar four
// times as wide): it runs on over the parts after it that show nothing.
TEST_F(StatusBarTest, AProgressOrTextOfALaterPartEndsTheRoomOfALongText) {
  const int edges[] = {200, 400, 600, 650};
  bar_->StatusBarSetParts(4, edges);
  bar_->StatusBarAddProgress(2);
  // The progress bar exists in part 2 but is hidden, so it must not limit the text of part 0.
  bar_->StatusBarShowProgressBar(false);
  const std::string message = "You must add at least one clip to your sequence before exporting is possible.";
  bar_->StatusBarSetText(message.c_str(), 0);
  ui::test::RunPendingEvents();
  EXPECT_EQ(bar_->GetTextRight(0), 800);
  auto darkBetween = [this](int from, int to) {
    QImage image = Widget()->grab().toImage();
    for (int x = from; x < to; ++x)
      for (int y = 7; y < 25; ++y)
        if (qGray(image.pixel(x, y)) < 100) return true;
    return false;
  };
  // The scan starts 20 pixels past part 0's edge at 200, so dark pixels there come from text that
  // ran on.
  EXPECT_TRUE(darkBetween(220, 400)) << "the text stopped at its part's edge";

  bar_->StatusBarShowProgressBar(true);
  // Part 2 starts at 400, and its visible progress bar ends the room there.
  EXPECT_EQ(bar_->GetTextRight(0), 400);
  bar_->StatusBarShowProgressBar(false);
  bar_->StatusBarSetText("Exporting Videos: ", 1);
  // Text in part 1 stops part 0 at 200, while part 1 itself now runs to the bar's end at 800.
  EXPECT_EQ(bar_->GetTextRight(0), 200);
  EXPECT_EQ(bar_->GetTextRight(1), 800);
}

}  // namespace
