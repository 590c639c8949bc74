/*
 * Checks LScrollView in a real window with Qt widgets underneath: its range, clamping,
 * notifications, shrinking content, modal windows and creation. The notifications are mapped to
 * window commands that RecordingWindow collects, so the command list shows which axis moved and in
 * which order. Positions are compared in the object's fields, and the step test also compares the
 * content's bounds origin and the Qt scroll bars, which must all agree.
 */
#include "llib/gui/scroll_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>

#include "llib/gui/application.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

constexpr int kPane = 50;
constexpr int kScrollViewId = 60;
constexpr int kScrolledAcross = 7001;
constexpr int kScrolledDown = 7002;

// A 400 x 300 page over content of 1000 x 500: the pane that was in the window becomes the
// content, and its scroll notifications run commands of the window.
class ScrollViewTest : public testing::Test {
public:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(420, 320));
    window_.AddUserPane(kPane, 10, 10, 400, 300);
    // Set before Init, because CreateScrollView passes both flags to the new scroll view.
    view_.hasHorizontalBar = view_.hasVerticalBar = true;
    view_.wheelScrolling = true;
    view_.Init(window_, kScrollViewId, 0, 0);
    view_.EmbedSubControl(kPane);
    // EmbedSubControl returns silently when it fails, so the fixture stops here rather than
    // letting each test fail later.
    ASSERT_EQ(view_.content, window_.FindControlHandle(kPane));
    view_.SetContentSize(1000, 500);
    window_.HandleControlEvent(kLNotifyScrollHorizontal, kPane, kScrolledAcross);
    window_.HandleControlEvent(kLNotifyScrollVertical, kPane, kScrolledDown);
    ui::test::RunPendingEvents();
  }
  void TearDown() override {
    // The scroll view goes first, while the window that holds its views still exists.
    view_.Destroy();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  ui::Point Position() const { return {view_.scrollX, view_.scrollY}; }
  // Empties the list as it returns it, so each check sees only the commands fired since the last
  // one.
  std::vector<int> TakeCommands() { return std::exchange(window_.commands, {}); }
  QScrollBar* Bar(Qt::Orientation orientation) {
    for (QScrollBar* bar : ui::NativeWidget(view_.scrollView)->findChildren<QScrollBar*>()) {
      if (bar->orientation() == orientation)
        return bar;
    }
    return nullptr;
  }
  // The mouse wheel turned by one notch over the scroll view.
  void Wheel(QPoint notch) {
    QWidget* widget = ui::NativeWidget(view_.scrollView);
    QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // Qt counts one notch as 120, in eighths of a degree. A negative y scrolls down and a positive
    // x scrolls left.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), notch * 120, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
    ui::test::RunPendingEvents();
  }

  qmtest::RecordingWindow window_;
  LScrollView view_;
};

TEST_F(ScrollViewTest, TheScrollViewTakesThePlaceOfItsContentAndKnowsTheRange) {
  int x = 0, y = 0, width = 0, height = 0;
  window_.GetControlPixels(kScrollViewId, x, y, width, height);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  EXPECT_EQ(view_.GetPageWidthPixels(), 400);
  EXPECT_EQ(view_.GetPageHeightPixels(), 300);
  // 1000 - 400 across and 500 - 300 down.
  EXPECT_EQ(view_.GetHScrollbarMaxPosition(), 600);
  EXPECT_EQ(view_.GetVScrollbarMaxPosition(), 200);
  EXPECT_EQ(LScrollView::GetThisProperty(view_.content), &view_);
  EXPECT_EQ(LScrollView::GetThisProperty(view_.scrollView), &view_);
  ASSERT_NE(Bar(Qt::Horizontal), nullptr);
  EXPECT_EQ(Bar(Qt::Horizontal)->maximum(), 600);
  EXPECT_EQ(Bar(Qt::Vertical)->maximum(), 200);
  EXPECT_TRUE(view_.scrollView->IsScrollBarShown(true));
  EXPECT_TRUE(view_.scrollView->IsScrollBarShown(false));
}

TEST_F(ScrollViewTest, ScrollRequestsAreKeptInRangeAndTellWhichWayThePositionMoved) {
  struct Step {
    const char* what;
    std::function<void(ScrollViewTest&)> act;
    ui::Point position;
    std::vector<int> commands;
  };
  // Each step starts where the one before it ended, so the order matters. A wheel notch moves 60
  // pixels, three lines of 20, and an arrow click moves one line, from 600 to 580.
  const Step steps[] = {
      {"past the right and above the top", [](ScrollViewTest& t) { t.view_.ScrollToPixels(700, -5); }, {600, 0},
       {kScrolledAcross}},
      {"to where it is", [](ScrollViewTest& t) { t.view_.ScrollToPixels(600, 0); }, {600, 0}, {}},
      {"the wheel, one notch down", [](ScrollViewTest& t) { t.Wheel({0, -1}); }, {600, 60}, {kScrolledDown}},
      {"the left arrow of the bar",
       [](ScrollViewTest& t) {
         t.Bar(Qt::Horizontal)->triggerAction(QAbstractSlider::SliderSingleStepSub);
         ui::test::RunPendingEvents();
       },
       {580, 60},
       {kScrolledAcross}},
      {"both ways at once", [](ScrollViewTest& t) { t.view_.ScrollToPixels(10, 1000); }, {10, 200},
       {kScrolledAcross, kScrolledDown}},
      {"by the program, out of range: silent",
       [](ScrollViewTest& t) { t.view_.SetScrollPosition(5000, -3); }, {600, 0}, {}},
      {"the wheel sideways", [](ScrollViewTest& t) { t.Wheel({1, 0}); }, {540, 0}, {kScrolledAcross}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*this);
    EXPECT_EQ(Position().x, step.position.x);
    EXPECT_EQ(Position().y, step.position.y);
    EXPECT_EQ(TakeCommands(), step.commands);
    ui::Point origin = view_.content->GetBoundsOrigin();
    EXPECT_EQ(origin.x, step.position.x);
    EXPECT_EQ(origin.y, step.position.y);
    EXPECT_EQ(Bar(Qt::Horizontal)->value(), step.position.x);
    EXPECT_EQ(Bar(Qt::Vertical)->value(), step.position.y);
  }
}

TEST_F(ScrollViewTest, ContentThatShrinksScrollsBackIntoRange) {
  // Starts in the far corner, so that both axes fall out of range when the content shrinks.
  view_.ScrollToPixels(600, 200);
  TakeCommands();
  view_.SetContentSize(700, 400);  // the maxima become 300 and 100
  EXPECT_EQ(Position().x, 300);
  EXPECT_EQ(Position().y, 100);
  // Exactly one command for each axis: the scroll that corrects x also clamps y, and the later
  // check for y no longer fires.
  EXPECT_EQ(TakeCommands(), (std::vector<int>{kScrolledAcross, kScrolledDown}));
  view_.SetContentSize(300, 200);  // smaller than the page
  EXPECT_EQ(Position().x, 0);
  EXPECT_EQ(Position().y, 0);
  EXPECT_EQ(TakeCommands(), (std::vector<int>{kScrolledAcross, kScrolledDown}));
  EXPECT_FALSE(view_.scrollView->IsScrollBarShown(true));
  EXPECT_FALSE(view_.scrollView->IsScrollBarShown(false));
  // With auto-hide off the bar shows even though there is nothing to scroll.
  view_.SetScrollBarsAutoHide(false);
  EXPECT_TRUE(view_.scrollView->IsScrollBarShown(true));
}

TEST_F(ScrollViewTest, TheWheelDoesNotScrollAWindowBehindAModalWindow) {
  qmtest::RecordingWindow modal;
  ASSERT_TRUE(modal.Open(200, 100, true));
  // The scrolled window must be modal itself, because ContentHandler asks about availability only
  // when its owner is modal.
  window_.SetModal();
  LApplication::PushModalWindow(modal.GetWindowRef());
  Wheel({0, -1});
  EXPECT_EQ(Position().y, 0);
  // Once the other window is off the modal stack, the same notch scrolls by 60.
  LApplication::PopModalWindow();
  Wheel({0, -1});
  EXPECT_EQ(Position().y, 60);
  // Without wheel scrolling the wheel is taken and does nothing.
  view_.wheelScrolling = false;
  Wheel({0, -1});
  EXPECT_EQ(Position().y, 60);
  modal.DestroyCommon();
}

TEST_F(ScrollViewTest, AScrollViewWithAnIdInUseIsNotMade) {
  LScrollView second;
  // The id already belongs to the pane that is the first view's content, so CreateScrollView gives
  // up before making anything.
  second.Init(window_, kPane, 0, 0);
  EXPECT_EQ(second.scrollView, nullptr);
  EXPECT_EQ(second.content, nullptr);
  // Without an id, the content is a new empty view inside.
  LScrollView third;
  third.Init(window_, -1, 0, 0);
  ASSERT_NE(third.scrollView, nullptr);
  ASSERT_NE(third.content, nullptr);
  EXPECT_EQ(third.content->GetSuperview(), third.scrollView);
  // The content size is still 0 x 0, so the request is clamped to 0, 0; the result only tells that
  // there is content to scroll.
  EXPECT_EQ(third.ScrollToPixels(10, 10), 0);
  third.Destroy();
  EXPECT_EQ(third.ScrollToPixels(10, 10), -1);
}

}  // namespace
