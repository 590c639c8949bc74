/*
 * Drives a tabbed tool bar inside a shown window with injected mouse events, then checks the
 * items' flags and positions and the commands that reach the window. The fixture builds the bar
 * from the sample tables at a width of 1920, where the first tab's buttons all fit; several tests
 * lay it out again at 700 to force some into the chevron menu. Presses and releases go to the
 * bar's widget, and what it sends or posts is appended to the window's list, which tests read
 * back. Posted commands arrive only once pending events have run.
 */
#include "llib/gui/tabbed_tool_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <thread>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/tabbed_tool_bar_private.h"
#include "llib/gui/tabbed_tool_bar_sample_tabs.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;
// The control id of the fixture's bar. Tests that build a second bar in the same window give it
// 2001 or 2002, so that a lookup by this id still finds the first.
constexpr int kToolBar = 2000;

class TabbedToolBarTest : public testing::Test {
protected:
  // The application must exist before a widget is made, and the window before the bar is put into
  // it.
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(1920, 300));
    bar_.TabbedToolBarInit(window_, qmsample::kTabs, qmsample::kKeys, std::size(qmsample::kKeys), kToolBar);
    Layout(1920);
  }
  // TearDown destroys the paint control while its window still exists. Events run last, so that
  // what the teardown posted is dispatched before the members go.
  void TearDown() override {
    P().DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  LTabbedToolBarPrivate& P() { return bar_.GetTabbedToolBarPrivate(); }
  // Only the bar gets the new width; the window stays 1920 wide. The final call lays out the items
  // directly, so tests can read their positions as soon as this returns.
  void Layout(int width) {
    int y = 0;
    bar_.TabbedToolBarLayout(y, width, 0);
    ui::test::RunPendingEvents();
    P().LayoutItems(width);
  }
  QWidget* Widget() { return window_.Widget(kToolBar); }
  // The command must be on the current tab, as the result is dereferenced unchecked: 2308 can be
  // asked for only after the switch to tab 4.
  LToolBarItemInternal& Item(int command) { return *P().GetItemInTab(P().currentTab, command); }
  // Eight pixels inside the left edge, at a height below the row of tabs, which tests click at y
  // 12.
  QPoint LeftPartOf(int command) {
    const LToolBarItemInternal& item = Item(command);
    return {item.left + 8, 50};
  }
  // Three pixels inside the right edge, where a split button has its drop-down part: an item at
  // 100 that is 40 wide gives x 137.
  QPoint RightPartOf(int command) {
    const LToolBarItemInternal& item = Item(command);
    return {item.left + item.width - 3, 50};
  }
  void Press(QPoint at) {
    qmtest::MoveMouse(Widget(), at);
    qmtest::SendMouse(Widget(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  }
  // Qt reports the buttons still held after the event, so releasing the left one carries none.
  void Release(QPoint at) { qmtest::SendMouse(Widget(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
  void Click(QPoint at) {
    Press(at);
    Release(at);
  }
  int CountOf(int command) const {
    return static_cast<int>(std::count(window_.commands.begin(), window_.commands.end(), command));
  }

  // Declared before the bar, so it is destructed after it.
  qmtest::RecordingWindow window_;
  LTabbedToolBar bar_;
};

TEST_F(TabbedToolBarTest, BuildsTheTabsFromTheTable) {
  EXPECT_EQ(P().GetTabCount(), 6);  // "File" and the five
  EXPECT_TRUE(P().Tab(0).hidden);
  EXPECT_STREQ(P().Tab(0).caption, "File");
  EXPECT_STREQ(P().Tab(1).caption, "Home");
  EXPECT_EQ(bar_.GetCurrentTab(), 1);
  const auto& items = P().Tab(1).items;
  // The tab holds the table's items and two more at the end: one of type 5, then the chevron.
  ASSERT_EQ(items.size(), std::size(qmsample::kHome) + 2);
  EXPECT_EQ(items[items.size() - 2].type, 5);
  EXPECT_TRUE(items.back().chevron);
  EXPECT_STREQ(items.back().Tip(), "Show the hidden options");
  EXPECT_EQ(LTabbedToolBar::GetTabbedToolBarProperty(window_.GetWindowRef()), &bar_);
  int x = 0, y = 0, width = 0, height = 0;
  EXPECT_TRUE(bar_.GetTabbedToolBarControlBounds(1002, x, y, width, height));
  EXPECT_EQ(x, Item(1002).left + 1);
  EXPECT_EQ(height, 59);
  EXPECT_FALSE(bar_.GetTabbedToolBarControlBounds(2315, x, y, width, height));  // on another tab
  EXPECT_FALSE(bar_.IsToolBarItemEnabled(4242));
  bar_.EnableToolBarItem(4242, false);  // no such item: nothing
}

TEST_F(TabbedToolBarTest, TipsShowTheKeyNearestTheStartOfTheMap) {
  char text[260];
  LTabbedToolBarPrivate::GetToolTipText(Item(1101), text);
  EXPECT_STREQ(text, "Redo (Ctrl+Shift+Z)");
  // 1006 and 2013 share Ctrl+U; 2013 has one entry of its own.
  LTabbedToolBarPrivate::GetToolTipText(Item(2013), text);
  EXPECT_STREQ(text, "Preview the video as it would be exported (Ctrl+U)");
  LTabbedToolBarPrivate::GetToolTipText(Item(2005), text);
  EXPECT_STREQ(text, "Adjust options and settings");

  // Two keys for one command: the earlier entry's.
  const LKeyToCommandMap keys[] = {{LKey(0x10059), 1101}, {LKey(0x3005A), 1101}};
  // This map's first entry gives Ctrl+Y, although the fixture's map shows Ctrl+Shift+Z for the
  // same command. TearDown knows only bar_, so the paint control of this second bar is destroyed
  // by hand below.
  LTabbedToolBar other;
  other.TabbedToolBarInit(window_, qmsample::kTabs, keys, 2, 2001);
  LTabbedToolBarPrivate::GetToolTipText(*other.GetTabbedToolBarPrivate().GetItemInTab(1, 1101), text);
  EXPECT_STREQ(text, "Redo (Ctrl+Y)");
  other.GetTabbedToolBarPrivate().DestroyPaintControl();
}

TEST_F(TabbedToolBarTest, ButtonsThatDoNotFitGoIntoTheChevronMenu) {
  EXPECT_TRUE(P().GetChevronMenuCommands().empty());
  EXPECT_TRUE(P().Tab(1).items.back().hidden);  // the chevron shows only when needed

  Layout(700);
  // A reference, so the checks after the second layout below read the updated items.
  const auto& items = P().Tab(1).items;
  const LToolBarItemInternal& chevron = items.back();
  EXPECT_FALSE(chevron.hidden);
  // The chevron is 22 wide and ends at the inset from the right edge: with an inset of n it starts
  // at 678 - n.
  EXPECT_EQ(chevron.left + 22, 700 - LTabbedToolBarPrivate::kButtonsInset);
  // Worked out from the item flags alone, to compare with the menu: a button that is neither drawn
  // nor hidden found no room.
  std::vector<int> listed;
  for (const LToolBarItemInternal& item : items)
    if (!item.drawn && !item.hidden && !item.IsSeparator() && !item.chevron)
      listed.push_back(static_cast<int>(item.command));
  ASSERT_FALSE(listed.empty());
  for (const LToolBarItemInternal& item : items) {
    if (item.drawn && !item.chevron && item.type != 5) {
      EXPECT_LT(item.left + item.width, chevron.left);
    }
  }
  // In tab order, separators only between listed items.
  std::vector<int> menu = P().GetChevronMenuCommands();
  // A 0 in the menu stands for a separator, so neither end may be one.
  EXPECT_NE(menu.front(), 0);
  EXPECT_NE(menu.back(), 0);
  std::vector<int> withoutSeparators;
  for (int command : menu)
    if (command != 0)
      withoutSeparators.push_back(command);
  EXPECT_EQ(withoutSeparators, listed);
  EXPECT_EQ(listed.back(), 2005);
  EXPECT_NE(std::find(menu.begin(), menu.end(), 0), menu.end());

  // A hidden button takes no room and is never listed; a group left empty loses its line.
  bar_.HideToolBarItem(2005, true);
  P().LayoutItems(700);
  EXPECT_EQ(Item(2005).width, 0);
  menu = P().GetChevronMenuCommands();
  EXPECT_EQ(std::find(menu.begin(), menu.end(), 2005), menu.end());
  EXPECT_NE(menu.back(), 0);
  // Index size - 2 is the table's last entry but one, the line before the final button: 18 in a
  // table of 20. The two added items follow the table and do not shift it.
  const LToolBarItemInternal& lastSeparator = items[std::size(qmsample::kHome) - 2];
  ASSERT_EQ(lastSeparator.type, 6);
  EXPECT_TRUE(lastSeparator.separatorHidden);
}

// The first button stood on the window's edge, its frame and picture touching it; the
// chevron at the other end keeps the same distance (above).
TEST_F(TabbedToolBarTest, TheFirstButtonKeepsTheTabsDistanceFromTheEdge) {
  // Once with every button in sight and once with the chevron shown, as running out of room must
  // not move the left end.
  for (int width : {1920, 700}) {
    SCOPED_TRACE(width);
    Layout(width);
    const auto& items = P().Tab(1).items;
    EXPECT_GT(items.front().left, 0);
    EXPECT_EQ(items.front().left, P().Tab(1).x);
  }
}

TEST_F(TabbedToolBarTest, TheChevronMenuListsAndSendsTheHiddenButtons) {
  Layout(700);
  const LToolBarItemInternal& chevron = P().Tab(1).items.back();
  std::vector<std::string> texts;
  const QPoint at(chevron.left + 10, 50);
  qmtest::MoveMouse(Widget(), at);
  // Later than the pending events the press dispatches to show its pressed look.
  QTimer::singleShot(200, [&] {
    // Runs while events are being dispatched after the press below. A failed ASSERT leaves only
    // this lambda, so the test goes on and finds the texts empty.
    ASSERT_TRUE(ui::test::RunMainLoopUntil([] { return QApplication::activePopupWidget() != nullptr; }, 10000));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* last = nullptr;
    for (QAction* action : menu->actions()) {
      texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
      if (!action->isSeparator())
        last = action;
    }
    {
      // The toolbar with its menu open, as the user sees them.
      QImage shot = Widget()->grab().toImage();
      QImage menuShot = menu->grab().toImage();
      // As wide as the bar and as tall as both pictures. The menu is drawn flush right under the
      // bar: a menu 200 wide under a bar of 700 starts at x 500.
      QImage whole(shot.width(), shot.height() + menuShot.height(), QImage::Format_ARGB32);
      whole.fill(Qt::white);
      QPainter painter(&whole);
      painter.drawImage(0, 0, shot);
      painter.drawImage(shot.width() - menuShot.width(), shot.height(), menuShot);
      painter.end();
      whole.save(QString::fromStdString(qmtest::ArtifactsFolder() + "/tabbed_toolbar_700_chevron_menu.png"));
    }
    // Choosing an entry also closes the menu, so no pop-up is left open for later tests.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(last).center());
  });
  // The timer is armed before this press because the press may not return until the menu has
  // closed.
  qmtest::SendMouse(Widget(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  Release(at);
  ui::test::RunPendingEvents();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Preferences");
  EXPECT_NE(texts.front(), "-");
  EXPECT_EQ(CountOf(2005), 1);
}

TEST_F(TabbedToolBarTest, AButtonSendsOnlyWhenReleasedOverIt) {
  const QPoint open = LeftPartOf(1001);
  Press(open);
  EXPECT_TRUE(Item(1001).pressed);
  // The bar is 85 high, so y 150 is off it. The left button is still held, which makes this a drag
  // and not a plain move.
  qmtest::MoveMouse(Widget(), {open.x(), 150}, Qt::LeftButton);
  EXPECT_FALSE(Item(1001).pressed);
  Release({open.x(), 150});
  EXPECT_EQ(CountOf(1001), 0);

  // Dragging off and back before the release still counts as a click.
  Press(open);
  qmtest::MoveMouse(Widget(), {open.x(), 150}, Qt::LeftButton);
  qmtest::MoveMouse(Widget(), open, Qt::LeftButton);
  EXPECT_TRUE(Item(1001).pressed);
  Release(open);
  EXPECT_EQ(CountOf(1001), 1);
  EXPECT_FALSE(Item(1001).pressed);

  // Disabled: nothing.
  bar_.EnableToolBarItem(1001, false);
  EXPECT_FALSE(bar_.IsToolBarItemEnabled(1001));
  // The count is cumulative, so staying at 1 means that this click sent nothing.
  Click(open);
  EXPECT_EQ(CountOf(1001), 1);
}

TEST_F(TabbedToolBarTest, TabsSwitchTheButtonsAndSendTheirCommand) {
  const LTabbedToolBarTabInternal& home = P().Tab(1);
  Click({home.x + 10, 12});
  // Clicking the tab that is already current sends no command.
  EXPECT_TRUE(window_.commands.empty());
  const LTabbedToolBarTabInternal& audio = P().Tab(4);
  // Tabs stand 4 pixels apart: with home at 10 and widths of 50, 60 and 70, the fourth is at 10 +
  // 50 + 4 + 60 + 4 + 70 + 4 = 202.
  EXPECT_EQ(audio.x, home.x + home.width + 4 + P().Tab(2).width + 4 + P().Tab(3).width + 4);
  Click({audio.x + 10, 12});
  EXPECT_EQ(window_.commands, std::vector<int>{13});
  EXPECT_EQ(bar_.GetCurrentTab(), 4);

  // A check button toggles at each click; the check by id stops at a plain button.
  P().LayoutItems(1920);
  Click(LeftPartOf(2308));
  EXPECT_TRUE(Item(2308).checked);
  EXPECT_EQ(CountOf(2308), 1);
  bar_.SetToolBarItemCheck(2308, false);
  EXPECT_FALSE(Item(2308).checked);
  bar_.SetToolBarItemCheck(1001, true);  // a plain button
  // Tab 4 is current by now, so Item() would look for 1001 in the wrong tab; tab 1 is named
  // instead.
  EXPECT_FALSE(P().GetItemInTab(1, 1001)->checked);
}

TEST_F(TabbedToolBarTest, APlainButtonFirstStopsTheCheckById) {
  const qmsample::Item plain[] = {qmsample::Button(0, 77, 0, "Plain", "A plain one")};
  const qmsample::Item check[] = {qmsample::Button(8, 77, 0, "Check", "A check one")};
  // The empty entry ends the table. The bar puts its own "File" tab at index 0, so "A" is tab 1
  // and "B" is tab 2.
  const LTabbedToolBarTab tabs[] = {{20, "A", plain, 1, 0}, {21, "B", check, 1, 0}, {}};
  LTabbedToolBar other;
  other.TabbedToolBarInit(window_, tabs, nullptr, 0, 2002);
  other.SetToolBarItemCheck(77, true);
  // The search ends at the plain button of "A", so the check button with the same command on "B"
  // is never reached.
  EXPECT_FALSE(other.GetTabbedToolBarPrivate().GetItemInTab(2, 77)->checked);
  other.GetTabbedToolBarPrivate().DestroyPaintControl();
}

TEST_F(TabbedToolBarTest, DropDownPartsPostAndStayPressedUntilTheMenuCloses) {
  bar_.HandleToolBarItemDropdown(window_, 2014, 2015);
  Click(LeftPartOf(2014));
  EXPECT_EQ(window_.commands, std::vector<int>{2014});

  window_.commands.clear();
  Press(RightPartOf(2014));
  EXPECT_TRUE(Item(2014).dropdownPartPressed);
  // The menu the posted command opens takes the release.
  LWindow::bIsUsingPopupMenu = true;
  // With a pop-up counted open, dragging off the bar does not lift the pressed part, unlike the
  // plain button in the test above.
  qmtest::MoveMouse(Widget(), {5, 150}, Qt::LeftButton);
  ui::test::RunPendingEvents();
  EXPECT_EQ(window_.commands, std::vector<int>{2015});
  // The condition is never true, so this just runs the loop for 400 ms, time in which the part
  // could wrongly come up.
  ui::test::RunMainLoopUntil([] { return false; }, 400);
  EXPECT_TRUE(Item(2014).dropdownPartPressed);
  // The flag is static and shared by the whole process, so it is cleared before the ASSERT that
  // may leave the test early. The part must then come up without another mouse event.
  LWindow::bIsUsingPopupMenu = false;
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return !Item(2014).dropdownPartPressed; }, 2000));
  EXPECT_EQ(window_.commands, std::vector<int>{2015});

  // A whole-button drop-down posts its own command at the press.
  Press(LeftPartOf(2000));
  EXPECT_TRUE(Item(2000).pressed);
  Release(LeftPartOf(2000));
  ui::test::RunPendingEvents();
  EXPECT_EQ(window_.commands, (std::vector<int>{2015, 2000}));
}

TEST_F(TabbedToolBarTest, ScreenshotsAtTwoWidths) {
  window_.FindControlHandle(kToolBar)->SetOpaque(false);
  for (int width : {1920, 700}) {
    Layout(width);
    const std::string path = qmtest::ArtifactsFolder() + "/tabbed_toolbar_" + std::to_string(width) + ".png";
    ASSERT_TRUE(Widget()->grab().toImage().save(QString::fromStdString(path)));
    ASSERT_TRUE(qmtest::RequireTool("identify"));
    // An outside tool reads the saved file back, so this checks the PNG itself: "700 85" for the
    // narrow bar.
    EXPECT_EQ(qmtest::RunTool({"identify", "-format", "%w %h", path}).out, std::to_string(width) + " 85");
  }
}

}  // namespace
