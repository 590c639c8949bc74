/*
 * Drives the ruler's mouse handling and checks both what it tells its listener and what it leaves
 * in its own state. The fixture scales the ruler to one pixel a millisecond, so an x is also a
 * time unless a test changes the region. Handlers are called directly with pixel positions, except
 * in the last test, which sends Qt events to the widget. Reports gather as strings in reports_,
 * and Take() empties the list, so their order and number can be compared step by step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "llib/gui/mac_bubble_tip.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/paint_test_support.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/test_control_window.h"
#include "platform/ui/input_state.h"
#include "ui/test_menu_lines.h"
#include "ui/time_ruler_test_support.h"
#include "ui/video_time_line_control.h"

namespace {

namespace ui = platform::ui;
using Strings = std::vector<std::string>;

// 401 px over [0, 400] ms: position p lies at pixel p. The labelled part is 26 px high.
class TimeRulerMouse : public qmtest::ControlTest {
protected:
  static constexpr int kRuler = 40;
  void SetUp() override {
    ControlTest::SetUp();
    window_.AddPaintControl(kRuler, 10, 20, 401, 40);
    ASSERT_TRUE(ruler_.Init(window_, kRuler));
    ruler_.SetNotify(&reports_, 5);
    ruler_.SetEnd(400);
    ruler_.SetViewRegion(0, 400);
    // Set without a report, so that a test starts with an empty list.
    ruler_.SetPositionNoNotify(200, false);
    Repaint();
  }
  void TearDown() override {
    // The key modifiers are not part of the fixture, so a Shift set by one test would otherwise
    // reach the next.
    ui::SetCurrentKeyModifiers(0);
    ruler_.TipHide();
    ruler_.DestroyPaintControl();
    ControlTest::TearDown();
  }
  // The head's rectangle is known once drawn.
  void Repaint() {
    painttest::ViewCanvas canvas(401, 40);
    ruler_.Paint(canvas.ctx());
  }
  LTimeLineBookmark* AddBookmark(const char* name, int position) {
    auto* bookmark = new LTimeLineBookmark(name, position, LGuiColorRef(0, 120, 200));
    // The list owns the bookmark from here on; the returned pointer is good only until the list
    // removes it.
    ruler_.GetBookmarks().AddBottom(bookmark);
    return bookmark;
  }
  LVideoTimeLineControl ruler_;
  qmtest::RulerReports reports_;
};

TEST_F(TimeRulerMouse, PressingTheHeadOrTheLineDragsTheCursorWithoutMovingIt) {
  struct Case {
    bool compact;
    int x, y;
    Strings onPress;
  };
  // The head covers 191..208 across and 0..17 down, so (205, 5) hits it, while 198 and 202 at y =
  // 30 are the outermost pixels that still catch the line. With the icon off, a press in the
  // head's place catches the line, which sends no "drag".
  for (const Case& c : {Case{false, 205, 5, {"drag"}}, Case{false, 202, 30, {}}, Case{false, 198, 30, {}},
                        Case{true, 200, 5, {}}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " compact " << c.compact);
    ruler_.bDrawCursorIcon = !c.compact;
    ruler_.EvLButtonDown(c.x, c.y);
    EXPECT_EQ(reports_.Take(), c.onPress);
    EXPECT_TRUE(ruler_.IsCursorDragging());
    EXPECT_EQ(ruler_.GetPosition(), 200);
    ruler_.EvLButtonUp(c.x, c.y);
    EXPECT_EQ(reports_.Take(), Strings{"drop"});
    EXPECT_FALSE(ruler_.IsCursorDragging());
  }
  const RECT& head = ruler_.GetCursorHeadRect();
  EXPECT_EQ(head.left, 191);
  EXPECT_EQ(head.right, 209);
  EXPECT_EQ(head.top, 0);
  EXPECT_EQ(head.bottom, 18);
}

TEST_F(TimeRulerMouse, AClickMovesTheCursorAndMarksAndShiftExtendsASelectionEndingAtTheCursor) {
  ruler_.EvLButtonDown(300, 10);
  EXPECT_EQ(reports_.Take(), (Strings{"drag", "position"}));
  EXPECT_EQ(ruler_.GetPosition(), 300);
  ruler_.EvMouseMove(320, 10);
  EXPECT_EQ(reports_.Take(), Strings{"position"});
  EXPECT_EQ(ruler_.tpMarkStart, 300);
  EXPECT_EQ(ruler_.tpMarkEnd, 320);
  EXPECT_STREQ(ruler_.GetTipText(), "0:00:00.320");
  ruler_.EvMouseMove(900, 10);  // held at the end
  EXPECT_EQ(ruler_.GetPosition(), 400);
  ruler_.EvLButtonUp(900, 10);
  EXPECT_EQ(reports_.Take(), (Strings{"position", "drop"}));

  struct Case {
    bool shift;
    int markStart, markEnd, cursor;
    int start, end;
  };
  // Only the first case extends: Shift is down and the selection ends at the cursor. In the last
  // one it ends at 150 with the cursor at 200, so the click starts a new selection at 300.
  for (Case c : {Case{true, 100, 200, 200, 100, 300}, Case{false, 100, 200, 200, 300, 300},
                 Case{true, 100, 150, 200, 300, 300}}) {
    // Takes the cursor away from 300, where the press would catch its line and leave the marks
    // alone.
    ruler_.SetPositionNoNotify(c.cursor, false);
    ruler_.tpMarkStart = c.markStart;
    ruler_.tpMarkEnd = c.markEnd;
    ui::SetCurrentKeyModifiers(c.shift ? ui::kShiftKey : 0);
    ruler_.EvLButtonDown(300, 10);
    ruler_.EvLButtonUp(300, 10);
    EXPECT_EQ(ruler_.tpMarkStart, c.start) << c.shift << " " << c.markEnd;
    EXPECT_EQ(ruler_.tpMarkEnd, c.end) << c.shift << " " << c.markEnd;
  }
}

TEST_F(TimeRulerMouse, TheOutPointDragsToOnePastTheEndAndTheInPointStopsAtTheEnd) {
  ruler_.bShowInOutPoints = true;
  ruler_.tpIn = 100;
  ruler_.tpOut = 300;
  ruler_.EvLButtonDown(295, 10);  // the out bracket spans 285..300
  EXPECT_EQ(reports_.Take(), Strings{"out start"});
  // The press was 5 px left of the point, so this asks for 505 and is held at 401. The duration is
  // 401 - 100 = 301.
  ruler_.EvMouseMove(500, 10);
  EXPECT_EQ(ruler_.tpOut, 401);
  EXPECT_EQ(reports_.Take(), Strings{"out moved"});
  EXPECT_STREQ(ruler_.GetTipText(), "End Time: 0:00:00.401\r\nDuration: 0:00:00.301");
  ruler_.EvMouseMove(500, 10);  // no change, no report
  ruler_.EvLButtonUp(500, 10);
  EXPECT_EQ(reports_.Take(), Strings{"out end"});

  ruler_.EvLButtonDown(105, 10);
  ruler_.EvMouseMove(150, 10);  // dragged by the grip: 5 px off the point
  EXPECT_EQ(ruler_.tpIn, 145);
  EXPECT_STREQ(ruler_.GetTipText(), "Start Time: 0:00:00.145\r\nDuration: 0:00:00.256");
  // 900 less the 5 px of the grip is 895, held at 400, since the in point has no place past the
  // end.
  ruler_.EvMouseMove(900, 10);
  EXPECT_EQ(ruler_.tpIn, 400);
  ruler_.EvLButtonUp(900, 10);
  EXPECT_EQ(reports_.Take(), (Strings{"in start", "in moved", "in moved", "in end"}));
  EXPECT_EQ(ruler_.GetPosition(), 200);
}

TEST_F(TimeRulerMouse, LeavingDuringADragDropsOnceAndTheLaterReleaseSaysNothing) {
  ruler_.EvLButtonDown(300, 10);
  reports_.Take();
  ruler_.EvMouseOut();
  EXPECT_EQ(reports_.Take(), Strings{"drop"});
  EXPECT_FALSE(ruler_.IsCaptured());
  ruler_.EvLButtonUp(300, 10);
  EXPECT_TRUE(reports_.Take().empty());

  // The cursor is at 300 after the first part, so a press at 250 in the lower part reaches the
  // bookmark.
  AddBookmark("Cut", 250);
  ruler_.EvLButtonDown(250, 30);
  ruler_.EvMouseOut();  // the pressed bookmark is let go without a release report
  ruler_.EvLButtonUp(250, 30);
  EXPECT_EQ(reports_.Take(), Strings{"down Cut"});
}

TEST_F(TimeRulerMouse, ABookmarkUnderTheMouseIsChosenByPositionAndMidpoint) {
  AddBookmark("zero", 0);
  AddBookmark("five", 5);
  struct Case {
    int x;
    const char* found;
  };
  // Both bookmarks are within 10 px of 1 and 2, where the midpoint, 5 / 2 = 2, decides. At 14 only
  // "five" is near enough, and at 16 it is 11 px away.
  for (Case c : {Case{0, "zero"}, Case{1, "zero"}, Case{2, "five"}, Case{14, "five"}, Case{16, nullptr}}) {
    LTimeLineBookmark* b = ruler_.GetBookmarkAtPixel(c.x);
    EXPECT_STREQ(b != nullptr ? b->GetName() : nullptr, c.found) << c.x;
  }
  ruler_.GetBookmarks().Clear();
  AddBookmark("zero", 0);
  EXPECT_STREQ(ruler_.GetBookmarkAtPixel(3)->GetName(), "zero");  // never the largest above 0

  ruler_.GetBookmarks().Clear();
  ruler_.SetEnd(4000);
  ruler_.SetViewRegion(0, 4000);  // 10 ms a pixel
  // Positions 1004 and 1000 both round to pixel 100, so x below 100 gives the lower position and
  // 100 or more the higher. Adding the higher one first shows that the order in the list does not
  // decide.
  AddBookmark("b", 1004);
  AddBookmark("a", 1000);
  for (Case c : {Case{99, "a"}, Case{92, "a"}, Case{100, "b"}, Case{108, "b"}}) {
    EXPECT_STREQ(ruler_.GetBookmarkAtPixel(c.x)->GetName(), c.found) << c.x;
  }
}

TEST_F(TimeRulerMouse, DraggingABookmarkReportsItsOldPosition) {
  LTimeLineBookmark* cut = AddBookmark("Cut", 250);
  ruler_.EvLButtonDown(250, 30);
  ruler_.EvMouseMove(262, 30);
  EXPECT_EQ(cut->position, 262);
  EXPECT_STREQ(ruler_.GetTipText(), "Cut: 0:00:00.262");
  // The old position is that of the previous move, not of the press, hence 262 in the second
  // report.
  ruler_.EvMouseMove(270, 30);
  ruler_.EvLButtonUp(270, 30);
  EXPECT_EQ(reports_.Take(), (Strings{"down Cut", "moved Cut from 250", "moved Cut from 262", "up Cut"}));
  EXPECT_EQ(ruler_.GetPosition(), 200);

  ruler_.nUserEdit = 31 & ~LVideoTimeLineControl::kDragBookmarks;
  ruler_.EvLButtonDown(270, 30);  // without bookmark drags: a cursor click
  ruler_.EvLButtonUp(270, 30);
  EXPECT_EQ(reports_.Take(), (Strings{"drag", "position", "drop"}));
  EXPECT_EQ(cut->position, 270);
}

TEST_F(TimeRulerMouse, HoverTipsNameTheBracketsAndBookmarks) {
  ruler_.bShowInOutPoints = true;
  ruler_.tpIn = 100;
  ruler_.tpOut = 300;
  AddBookmark("Intro", 50);
  struct Case {
    int x, y;
    const char* tip;
  };
  // At (52, 10) the mouse is above the bookmark but in the labelled part, where bookmarks are not
  // looked up, so the tip left by the case before has to go.
  for (Case c : {Case{105, 10, "Click and drag to change the Start Time"},
                 Case{290, 30, "Click and drag to change the End Time"}, Case{52, 30, "Intro: 0:00:00.050"},
                 Case{52, 10, nullptr}, Case{350, 30, nullptr}}) {
    ruler_.EvMouseMove(c.x, c.y);
    EXPECT_EQ(ruler_.IsTipShowing(), c.tip != nullptr) << c.x << "," << c.y;
    if (c.tip != nullptr) {
      EXPECT_STREQ(ruler_.GetTipText(), c.tip);
      EXPECT_STREQ(window_.GetBubbleTip().GetBody(), c.tip);
    }
  }
}

TEST_F(TimeRulerMouse, TheContextMenuFollowsTheFlags) {
  LTimeLineBookmark* cut = AddBookmark("Cut", 250);
  struct Case {
    int flags, start, stop, markStart, markEnd, x, y;
    Strings lines;
  };
  // Bit 2 of the flags brings the zoom items, 4 the selection item and 16 the bookmark items. In
  // the second row 200..300 is already the minimum span, so Zoom In is disabled, and the bookmark
  // at 250 lies at pixel 50 * 400 / 100 = 200, under the mouse.
  const Case cases[] = {
      {31, 0, 400, 0, 0, 120, 30,
       {"20 Zoom In", "30 Zoom Out (disabled)", "40 Zoom Full (disabled)", "50 Zoom to selection (disabled)", "-",
        "60 Set Bookmark..."}},
      {18, 200, 300, 10, 20, 200, 30,
       {"20 Zoom In (disabled)", "30 Zoom Out", "40 Zoom Full", "-", "80 Edit Bookmark...", "70 Remove Bookmark"}},
      {22, 0, 100, 10, 20, 20, 10, {"20 Zoom In (disabled)", "30 Zoom Out", "40 Zoom Full", "50 Zoom to selection", "-",
                                    "60 Set Bookmark..."}},
      {16, 0, 400, 0, 0, 250, 10, {"60 Set Bookmark..."}},  // in the upper part: no bookmark
      {1, 0, 400, 0, 0, 250, 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ruler_.nUserEdit = c.flags;
    ruler_.SetViewRegion(c.start, c.stop);
    ruler_.tpMarkStart = c.markStart;
    ruler_.tpMarkEnd = c.markEnd;
    LPopupMenu menu;
    ruler_.BuildContextMenu(menu, c.x, c.y);
    EXPECT_EQ(qmtest::MenuLines(*menu.GetMenuRef()), c.lines);
    bool onBookmark = c.lines.size() > 1 && c.lines.back() == "70 Remove Bookmark";
    EXPECT_EQ(ruler_.GetActiveBookmark(), onBookmark ? cut : nullptr);
    // The place for a new bookmark is stored only along with the Set Bookmark item, so it is
    // checked only with bit 16 on and no bookmark hit.
    if (!onBookmark && (c.flags & 16)) EXPECT_EQ(ruler_.GetNewBookmarkPosition(), ruler_.GetPositionFromPixel(c.x));
  }
}

TEST_F(TimeRulerMouse, AListenerWithAMenuOfItsOwnSuppressesTheRulers) {
  reports_.ownMenu = true;
  ruler_.EvRButtonUp(100, 10);
  EXPECT_EQ(reports_.Take(), Strings{"menu"});
  EXPECT_TRUE(window_.commands.empty());

  reports_.ownMenu = false;
  bool shown = false;
  // Queued before the click, because the menu has to be answered while EvRButtonUp is still
  // running. Down selects the first item, Zoom In, and Return chooses it.
  qmtest::Later([&] {
    shown = ui::test::RunMainLoopUntil([] { return QApplication::activePopupWidget() != nullptr; }, 10000);
    if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Down), QTest::keyClick(menu, Qt::Key_Return);
  });
  ruler_.EvRButtonUp(100, 10);
  EXPECT_TRUE(shown);
  EXPECT_EQ(reports_.Take(), Strings{"menu"});
  EXPECT_EQ(window_.commands, std::vector<int>{LVideoTimeLineControl::kCmZoomIn});  // to the parent window
}

TEST_F(TimeRulerMouse, RealMouseEventsDragTheCursor) {
  QWidget* widget = window_.Widget(kRuler);
  ASSERT_NE(widget, nullptr);
  qmtest::MoveMouse(widget, QPoint(60, 10));
  // Pixel 80 is well away from the cursor at 200, so the press moves the cursor there instead of
  // catching its head or line.
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, QPoint(80, 10), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(ruler_.GetPosition(), 80);
  qmtest::SendMouse(widget, QEvent::MouseMove, QPoint(120, 10), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(ruler_.GetPosition(), 120);
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, QPoint(120, 10), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(reports_.Take(), (Strings{"drag", "position", "position", "drop"}));
  EXPECT_FALSE(ruler_.IsCaptured());
}

}  // namespace
