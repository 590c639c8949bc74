/*
 * Checks where the palette opens, its limit of two buttons, how a click reaches the parent and how
 * a single button follows the mouse. Placement is tested through the static Place, with no palette
 * open. The click test opens the palette over a host that records the messages posted to it and
 * runs the main loop until one arrives. The button test drives a button without a window and
 * counts the commands it would send.
 */
#include "ui/timeline_tool_window.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/window.h"

namespace {

namespace ui = platform::ui;

class Host : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  bool Open() {
    if (!qmtest::RecordingWindow::Open(500, 300)) return false;
    // These are the ids that Fill gives its buttons; the host asks for their messages so that they
    // arrive in EvInterWinMessage.
    for (int id : {200, 201}) HandleInterWinMessage(*this, id);
    return true;
  }
  void EvInterWinMessage(int id, intptr_t a, intptr_t b) override { got.emplace_back(id, a, b); }
  std::vector<std::tuple<int, intptr_t, intptr_t>> got;
};

class TimelineToolWindowTest : public testing::Test {
protected:
  TimelineToolWindowTest() {
    // Qt needs its application object before the first widget is made, so this precedes opening
    // the host.
    ui::test::EnsureGuiApplication();
    EXPECT_TRUE(host.Open());
  }
  ~TimelineToolWindowTest() override {
    // Not every test opens the palette; one that is open closes before the host, its parent.
    if (palette.IsWindowValid()) palette.Close();
    host.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void Fill() {
    palette.AddToolButton(200, 586, "Split All Tracks");
    palette.AddToolButton(201, 587, "Delete Selected Region");
  }
  QWidget* ButtonWidget(int id) { return ui::NativeWidget(palette.FindControlHandle(id)); }

  Host host;
  QMTimelineToolWindow palette;
};

TEST_F(TimelineToolWindowTest, OpensBesideTheMouseKeptInsideTheBounds) {
  struct Case {
    int buttons, x;
    LRectangle bounds;
    int mx, my;
    int left, top;
  };
  const LRectangle area{100, 200, 900, 400};
  // In the third row 100 + 770 + 24 = 894 would end at 924, past 900, so the single button opens
  // at 870 - (30 + 24) = 816. In the fourth 390 + 15 = 405 passes the bottom at 400, which gives
  // 400 - 30 = 370.
  const Case cases[] = {
      {2, 300, area, 400, 300, 424, 285},  // room everywhere: right of the cursor, centred on the mouse
      {2, 760, area, 860, 300, 776, 285},  // near the right edge: left of the mouse
      {1, 770, area, 870, 300, 816, 285},
      {2, 300, area, 400, 390, 424, 370},  // near the bottom edge: lifted to end on it
      {2, 300, area, 400, 205, 424, 200},  // above the top: held at it
  };
  for (const Case& c : cases) {
    LRectangle r = QMTimelineToolWindow::Place(c.buttons, c.x, c.bounds, c.mx, c.my);
    EXPECT_EQ(std::tie(r.left, r.top), std::tie(c.left, c.top)) << c.x << "," << c.my;
    EXPECT_EQ(r.GetWidth(), 30 * c.buttons);
    EXPECT_EQ(r.GetHeight(), 30);
  }
}

TEST_F(TimelineToolWindowTest, AThirdButtonIsIgnored) {
  Fill();
  palette.AddToolButton(202, 586, "More");
  EXPECT_EQ(palette.GetButtonCount(), 2);
  // Slots fill in the order of the calls, and the third call replaces neither of the first two.
  EXPECT_EQ(palette.GetButton(1)->GetCommand(), 201);
  EXPECT_STREQ(palette.GetButton(0)->GetTip(), "Split All Tracks");
}

// The palette tells the desktop that it takes no keyboard focus (the offscreen platform
// activates every window shown all the same; the timeline screenshot checks the focus under
// a window manager).
TEST_F(TimelineToolWindowTest, AClickPostsItsIdAndItAsksForNoKeyboardFocus) {
  Fill();
  int x = 0, y = 0;
  host.GetWindowPosition(x, y);
  // The bounds are the host's own screen rectangle, since Open reads the mouse in screen pixels.
  ASSERT_TRUE(palette.Open(&host, 50, LRectangle{x, y, x + 500, y + 300}));
  QWidget* shown = ui::NativeWidget(palette.GetWindowRef());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(shown->testAttribute(Qt::WA_ShowWithoutActivating));
  QWidget* second = ButtonWidget(201);
  ASSERT_NE(second, nullptr);
  // The second button starts one button width along, which shows that Open laid the controls out.
  EXPECT_EQ(second->geometry(), QRect(30, 0, 30, 30));
  // Calling the button directly leaves the desktop's mouse out of it and still runs the path from
  // the button through its window to the host.
  palette.GetButton(1)->EvLButtonDown(10, 10);
  palette.GetButton(1)->EvLButtonUp(10, 10);
  EXPECT_TRUE(host.got.empty());  // posted, not sent
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return !host.got.empty(); }, 3000));
  EXPECT_EQ(host.got, (decltype(host.got){{201, 0, 0}}));
}

// Replaces the sending step, which otherwise needs an owner window, with a counter.
class CountingButton : public QMToolButton {
public:
  using QMToolButton::QMToolButton;
  int sent = 0;

protected:
  void SendCommand() override { ++sent; }
};

TEST_F(TimelineToolWindowTest, ToolButtonCountsItsFarEdgesForTheRelease) {
  CountingButton button(200, 586, nullptr);
  EXPECT_STREQ(button.GetTip(), "");
  // No window lays this button out, so its size is set by hand; the release and move checks both
  // read it.
  button.surfaceWidth = 30;
  button.surfaceHeight = 30;
  struct Case {
    int x, y;
    bool sends;
  };
  // A release at 30 still counts on a 30 pixel button, while 31 and -1 do not.
  const Case releases[] = {{0, 0, true}, {30, 30, true}, {30, 10, true}, {31, 10, false}, {10, -1, false}};
  for (const Case& c : releases) {
    button.sent = 0;
    button.EvLButtonDown(5, 5);
    EXPECT_EQ(button.GetPressState(), QMToolButton::kPressed);
    button.EvLButtonUp(c.x, c.y);
    EXPECT_EQ(button.sent, c.sends ? 1 : 0) << c.x << "," << c.y;
  }
  button.EvMouseIn();
  EXPECT_TRUE(button.IsInside());
  EXPECT_EQ(button.GetPressState(), QMToolButton::kHover);
  button.EvMouseMove(30, 10);  // the far edge is outside for a move
  EXPECT_FALSE(button.IsInside());
  button.EvMouseMove(29, 29);
  EXPECT_TRUE(button.IsInside());
  button.sent = 0;
  // A double click sends by itself, without waiting for a release.
  button.EvDoubleClick(5, 5);
  EXPECT_EQ(button.sent, 1);
  button.EvMouseOut();
  EXPECT_EQ(button.GetPressState(), QMToolButton::kNormal);
}

}  // namespace
