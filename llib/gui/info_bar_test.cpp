/*
 * Opens a real host window with the bar in it and checks what the bar does to the window's height,
 * where its buttons are painted and which commands reach the host. The fixture prepares resizing
 * before it initialises the bar. The tests call Show, paint once so that the button rectangles are
 * recorded, and then send mouse events at those rectangles. The click tests run the pending events
 * before they look at the outcome.
 */
#include "llib/gui/info_bar.h"

#include <gtest/gtest.h>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/resizable.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

// The members a host of the bar has: a window laid out through LResizable, the bar last.
class Host : public qmtest::RecordingWindow, public LResizable {
public:
  Host() : bar(*this) {}
  // Layout takes the bar's share out of height, so contentHeight ends as the room left for
  // everything else.
  void LayoutControls(int width, int height) override {
    int x = 0, y = 0;
    bar.Layout(x, y, width, height);
    contentHeight = height;
  }
  LInfoBar<Host> bar;
  int contentHeight = 0;
};

class InfoBarTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(host_.Open(600, 300));
    host_.ResizableInitCommon(host_, 100, 100);
    host_.bar.Init();
    ui::test::RunPendingEvents();
  }
  // Undoes SetUp in reverse: the bar's paint control goes before the host's resizing state.
  void TearDown() override {
    host_.bar.DestroyPaintControl();
    host_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  int ClientHeight() {
    int width = 0, height = 0;
    host_.GetClientSize(width, height);
    return height;
  }
  QWidget* Widget() { return host_.Widget(LInfoBar<Host>::kControlId); }
  // Paints now, which records where the buttons are.
  void Paint() { Widget()->grab(); }
  QPoint Middle(const LInfoBarButton& b) { return {(b.left + b.right) / 2, (b.top + b.bottom) / 2}; }
  // The mouse is moved first, so the press comes at a place the bar has already seen the mouse
  // reach.
  void Press(QPoint at) {
    qmtest::MoveMouse(Widget(), at);
    qmtest::SendMouse(Widget(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  }
  // Qt names the released button in the event, while the set of buttons still held no longer
  // contains it.
  void Release(QPoint at) { qmtest::SendMouse(Widget(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

  Host host_;
};

TEST_F(InfoBarTest, ShowGrowsTheWindowOnceAndHideGivesTheRoomBack) {
  EXPECT_FALSE(host_.FindControlHandle(9599)->IsVisible());
  host_.bar.Show("Sound is still being processed", nullptr, 0, nullptr, 0, -1);
  // Without command buttons, 34 is still kept free at the right, the same margin the button test
  // finds.
  EXPECT_EQ(host_.bar.MeasureButtons(), 34);
  EXPECT_EQ(host_.bar.GetCloseButton().id, 0);
  // 300 + 32: the window grows by the bar's height, so the content keeps its 300.
  EXPECT_EQ(ClientHeight(), 332);
  EXPECT_EQ(host_.contentHeight, 300);
  EXPECT_EQ(host_.FindControlHandle(9599)->GetFrame(), (ui::Rect{0, 300, 600, 32}));
  // A second Show while the bar is visible replaces the text but must not add another 32.
  host_.bar.Show("Another notice", nullptr, 0, nullptr, 0, 5);
  EXPECT_EQ(ClientHeight(), 332);
  EXPECT_STREQ(host_.bar.GetMessage(), "Another notice");
  host_.bar.Hide();
  EXPECT_EQ(ClientHeight(), 300);
  EXPECT_EQ(host_.contentHeight, 300);
  EXPECT_FALSE(host_.FindControlHandle(9599)->IsVisible());
}

TEST_F(InfoBarTest, AMaximisedHostKeepsItsSize) {
  host_.GetWindowRef()->Zoom(true);
  ui::test::RunPendingEvents();
  ASSERT_TRUE(host_.GetWindowRef()->IsZoomed());
  int before = ClientHeight();
  host_.bar.Show("Notice", nullptr, 0, nullptr, 0, 0);
  EXPECT_EQ(ClientHeight(), before);
  // A maximised window cannot grow, so here the content gives up the 32.
  EXPECT_EQ(host_.contentHeight, before - 32);
  host_.bar.Hide();
  EXPECT_EQ(ClientHeight(), before);
}

TEST_F(InfoBarTest, ButtonsAreAtLeast120WideAndSitAtTheRight) {
  host_.bar.Show("Your graphics driver is old", "Go", 7001, "Update driver", 7002, 7003);
  EXPECT_EQ(host_.bar.MeasureCommandButtonWidth("Go"), 120);
  EXPECT_EQ(host_.bar.MeasureButtons(), 120 + 10 + host_.bar.MeasureCommandButtonWidth("Update driver") + 44);
  Paint();
  const LInfoBarButton& second = host_.bar.GetButton(1);
  const LInfoBarButton& first = host_.bar.GetButton(0);
  EXPECT_EQ(second.right, 600 - 34);
  EXPECT_EQ(first.right, second.left - 10);
  EXPECT_EQ(first.right - first.left, 120);
  // 16 is the middle of the 32 high bar, and the button starts 10 above it.
  EXPECT_EQ(second.top, 16 - 10);
}

TEST_F(InfoBarTest, AReleaseOnThePressedButtonActsAnyOtherOnlyClears) {
  host_.bar.Show("Notice", "One", 7001, "Two", 7002, 7003);
  Paint();
  QPoint one = Middle(host_.bar.GetButton(0)), two = Middle(host_.bar.GetButton(1));
  Press(one);
  Release(two);
  Press({5, 5});
  Release({5, 5});  // nothing under the mouse
  ui::test::RunPendingEvents();
  EXPECT_TRUE(host_.bar.IsShown());
  EXPECT_TRUE(host_.commands.empty());

  // Press and release on the same button hide the bar and send that button's id, 7002.
  Press(two);
  Release(two);
  ui::test::RunPendingEvents();
  EXPECT_FALSE(host_.bar.IsShown());
  EXPECT_EQ(host_.commands, (std::vector<int>{7002}));
}

TEST_F(InfoBarTest, TheCrossClosesAndSendsOnlyARealCommand) {
  // With -1 or 0 the cross only hides the bar; 7003 is also sent to the host.
  for (int close : {-1, 0, 7003}) {
    host_.commands.clear();
    host_.bar.Show("Notice", nullptr, 0, nullptr, 0, close);
    Paint();
    const LInfoBarCloseButton& cross = host_.bar.GetCloseButton();
    EXPECT_EQ(cross.right, 600 - 16);
    QPoint at((cross.left + cross.right) / 2, (cross.top + cross.bottom) / 2);
    Press(at);
    Release(at);
    ui::test::RunPendingEvents();
    EXPECT_FALSE(host_.bar.IsShown());
    EXPECT_EQ(host_.commands, close > 0 ? std::vector<int>{close} : std::vector<int>{}) << close;
  }
}

}  // namespace
