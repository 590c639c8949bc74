#include "llib/gui/tab_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "llib/gui/mouse_test_support.h"
#include "llib/gui/test_control_window.h"

namespace {

namespace ui = platform::ui;

constexpr int kBar = 80;
constexpr int kSelectRequested = 2560;
constexpr int kSelected = 2553;
constexpr int kClose = 2554;
constexpr int kRightClick = 2555;

class TabBarTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(600, 200));
    window_.AddPaintControl(kBar, 0, 0, 400, 30);
    bar_.Init(window_, kBar);
    bar_.commandIdTabSelectRequested = kSelectRequested;
    bar_.commandIdTabSelected = kSelected;
    bar_.commandIdTabCloseRequested = kClose;
    bar_.commandIdTabRightClicked = kRightClick;
  }
  void TearDown() override {
    bar_.DestroyPaintControl();
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }
  void Resize(int width, int height) {
    window_.MoveControlPixels(kBar, 0, 0, width, height);
    ui::test::RunPendingEvents();
  }
  void AddTabs(int count) {
    for (int i = 0; i < count; ++i)
      bar_.AddTab(("Sequence " + std::to_string(i + 1)).c_str(), i + 1);
  }
  static int Mid(const RECT& r) { return (r.left + r.right) / 2; }
  static int MidY(const RECT& r) { return (r.top + r.bottom) / 2; }
  std::vector<int>& Commands() { return window_.commands; }
  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* widget = window_.Widget(kBar);
    qmtest::MoveMouse(widget, at);
    qmtest::SendMouse(widget, QEvent::MouseButtonPress, at, button, button);
    qmtest::SendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }

  qmtest::RecordingWindow window_;
  LTabBar bar_;
};

TEST_F(TabBarTest, MeasuresScaleFromTheHeight) {
  struct Row {
    int height;
    int bottomSpace, topWidth, bottomWidth, buttonTop, otherTop, padX, padY, content, padded, closeWidth,
        closeSpacing;
  };
  const Row rows[] = {
      {26, 3, 23, 31, 1, 4, 5, 3, 20, 14, 10, 3},
      {40, 4, 36, 48, 1, 6, 8, 4, 31, 23, 16, 5},
      {3, 0, 3, 4, 1, 1, 1, 1, 2, 0, 1, 1},
  };
  for (const Row& row : rows) {
    Resize(300, row.height);
    SCOPED_TRACE(row.height);
    EXPECT_EQ(bar_.GetBottomSpaceHeight(), row.bottomSpace);
    EXPECT_EQ(bar_.GetTabsBottom(), row.height - row.bottomSpace);
    EXPECT_EQ(bar_.GetScrollButtonTopWidth(), row.topWidth);
    EXPECT_EQ(bar_.GetScrollButtonBottomWidth(), row.bottomWidth);
    EXPECT_EQ(bar_.GetScrollButtonTop(), row.buttonTop);
    EXPECT_EQ(bar_.GetSelectedTabTop(), row.buttonTop);
    EXPECT_EQ(bar_.GetNonSelectedTabsTop(), row.otherTop);
    EXPECT_EQ(bar_.GetTabPaddingX(), row.padX);
    EXPECT_EQ(bar_.GetTabPaddingY(), row.padY);
    EXPECT_EQ(bar_.GetSuperscriptLeftSpacing(), row.padY);
    EXPECT_EQ(bar_.GetTabContentHeight(), row.content);
    EXPECT_EQ(bar_.GetTabContentPaddedHeight(), row.padded);
    EXPECT_EQ(bar_.GetCloseButtonWidth(), row.closeWidth);
    EXPECT_EQ(bar_.GetCloseButtonLeftSpacing(), row.closeSpacing);
    EXPECT_EQ(bar_.GetScrollingTabAreaRight(), 300 - row.height / 2);
    EXPECT_EQ(bar_.GetScrollingTabAreaWidth(), 300 - 2 * (row.height / 2));
  }
}

TEST_F(TabBarTest, LayoutPlacesTabsAndAZeroSizeKeepsTheLast) {
  LTab* first = bar_.AddTab("Clip Preview", 1);
  LTab* second = bar_.AddTab("Sequence Preview", 2);
  bar_.SetTabSuperscriptText(second, "3");
  bar_.SelectTab(second);
  EXPECT_GT(first->textWidth, 40);
  EXPECT_EQ(first->bounds.left, 15);  // H div 2
  EXPECT_EQ(first->bounds.top, bar_.GetNonSelectedTabsTop());
  EXPECT_EQ(first->iWidth, 2 * bar_.GetTabPaddingX() + first->textWidth);
  EXPECT_EQ(second->bounds.left, first->bounds.right);
  EXPECT_EQ(second->bounds.top, bar_.GetSelectedTabTop());
  EXPECT_EQ(second->textBounds.top, bar_.GetTabPaddingY() + 1 + (5 - 1) / 2);
  EXPECT_EQ(second->superscriptTextBounds.left, second->textBounds.right + bar_.GetSuperscriptLeftSpacing());
  EXPECT_EQ(second->iWidth, 2 * bar_.GetTabPaddingX() + second->textWidth + bar_.GetSuperscriptLeftSpacing() +
                                second->superscriptWidth);
  EXPECT_EQ(bar_.GetTotalTabsWidth(), first->iWidth + second->iWidth);

  const RECT kept = second->bounds;
  Resize(0, 30);
  EXPECT_EQ(second->bounds.right, kept.right);
  Resize(400, 0);
  EXPECT_EQ(second->bounds.left, kept.left);
  EXPECT_EQ(second->bounds.bottom, kept.bottom);
}

TEST_F(TabBarTest, ScrollButtonsStopAtTheEnds) {
  AddTabs(12);
  ASSERT_TRUE(bar_.IsScrollingRequired());
  EXPECT_FALSE(bar_.IsScrollButtonLeftShown());
  EXPECT_TRUE(bar_.IsScrollButtonRightShown());
  QWidget* widget = window_.Widget(kBar);
  const QPoint right(400 - 5, 12);
  qmtest::MoveMouse(widget, right);
  EXPECT_TRUE(bar_.bScrollButtonRightHighlighted);
  for (int i = 0; i < 100 && bar_.CanScrollRight(); ++i) {
    qmtest::SendMouse(widget, QEvent::MouseButtonPress, right, Qt::LeftButton, Qt::LeftButton);
    qmtest::SendMouse(widget, QEvent::MouseButtonRelease, right, Qt::LeftButton, Qt::NoButton);
    EXPECT_GE(bar_.iScrollOffset, -bar_.GetMaxScrollOffset());
    if (bar_.iScrollOffset < 0) {
      EXPECT_TRUE(bar_.IsScrollButtonLeftShown());
    }
  }
  EXPECT_EQ(bar_.iScrollOffset, -bar_.GetMaxScrollOffset());
  EXPECT_FALSE(bar_.IsScrollButtonRightShown());
  EXPECT_FALSE(bar_.bScrollButtonRightHighlighted);
  EXPECT_TRUE(Commands().empty());  // scrolling selects nothing
  EXPECT_EQ(bar_.GetTabAtIndex(11)->bounds.right, bar_.GetScrollingTabAreaRight());

  bar_.ScrollLeft();
  EXPECT_EQ(bar_.iScrollOffset, std::min(0, -bar_.GetMaxScrollOffset() + 60));

  // Room for every tab again: back to the start.
  Resize(bar_.GetTotalTabsWidth() + 100, 30);
  EXPECT_EQ(bar_.iScrollOffset, 0);
  EXPECT_FALSE(bar_.IsScrollingRequired());
}

TEST_F(TabBarTest, SelectingScrollsTheTabIntoView) {
  AddTabs(12);
  LTab* partly = nullptr;
  for (int i = 0; i < 12 && partly == nullptr; ++i)
    if (bar_.IsTabScrolledOffscreenPartially(bar_.GetTabAtIndex(i)))
      partly = bar_.GetTabAtIndex(i);
  ASSERT_NE(partly, nullptr);
  bar_.SelectTab(partly);
  EXPECT_EQ(partly->bounds.right, bar_.GetScrollingTabAreaRight());
  EXPECT_FALSE(bar_.IsTabScrolledOffscreenPartially(partly));
  EXPECT_TRUE(Commands().empty());  // the owner's own selection sends nothing

  // Wider than the area: its left edge wins.
  LTab* wide = bar_.AddTab(std::string(80, 'W').c_str(), 99);
  ASSERT_GT(wide->iWidth, bar_.GetScrollingTabAreaWidth());
  bar_.SelectTab(wide);
  EXPECT_EQ(wide->bounds.left, 15);
}

TEST_F(TabBarTest, ClicksOnTabsSendTheSelectionCommands) {
  LTab* first = bar_.AddTab("One", 1);
  LTab* second = bar_.AddTab("Two", 2);
  bar_.SelectTab(first);
  QWidget* widget = window_.Widget(kBar);
  Click(QPoint(Mid(first->bounds), MidY(first->bounds)), Qt::LeftButton);
  EXPECT_TRUE(Commands().empty());  // already selected

  Click(QPoint(Mid(second->bounds), MidY(second->bounds)), Qt::LeftButton);
  EXPECT_EQ(Commands(), (std::vector<int>{kSelectRequested, kSelected}));
  EXPECT_EQ(bar_.pSelectedTab, second);
  EXPECT_EQ(bar_.pPressedTab, nullptr);  // cleared on release

  // The column two tabs share belongs to the left one.
  Commands().clear();
  bar_.SelectTab(second);
  const int shared = first->bounds.right;
  ASSERT_EQ(second->bounds.left, shared);
  EXPECT_EQ(bar_.MapPointToTab(shared, MidY(first->bounds)), first);
  Click(QPoint(shared, MidY(first->bounds)), Qt::LeftButton);
  EXPECT_EQ(bar_.pSelectedTab, first);
  EXPECT_EQ(Commands(), (std::vector<int>{kSelectRequested, kSelected}));
}

TEST_F(TabBarTest, RightClicksOnlyOnTabs) {
  AddTabs(12);
  QWidget* widget = window_.Widget(kBar);
  const auto rightClick = [&](QPoint at) {
    Click(at, Qt::RightButton);
  };
  rightClick(QPoint(395, 12));  // the right scroll button over a tab
  rightClick(QPoint(5, 29));    // the strip below the tabs
  EXPECT_TRUE(Commands().empty());
  LTab* third = bar_.GetTabAtIndex(2);
  rightClick(QPoint(Mid(third->bounds), MidY(third->bounds)));
  EXPECT_EQ(Commands(), std::vector<int>{kRightClick});
  EXPECT_EQ(bar_.pTabLastRightClicked, third);
  EXPECT_EQ(bar_.pSelectedTab, nullptr);
}

TEST_F(TabBarTest, ACloseNeedsPressAndReleaseOnTheSameButton) {
  bar_.ShowCloseButtons(true);
  LTab* first = bar_.AddTab("One", 1);
  LTab* second = bar_.AddTab("Two", 2);
  ASSERT_GT(first->closeButtonBounds.right, first->closeButtonBounds.left);
  QWidget* widget = window_.Widget(kBar);
  const QPoint onFirst(Mid(first->closeButtonBounds), MidY(first->closeButtonBounds));
  const QPoint onSecond(Mid(second->closeButtonBounds), MidY(second->closeButtonBounds));
  qmtest::MoveMouse(widget, onFirst);
  qmtest::SendMouse(widget, QEvent::MouseButtonPress, onFirst, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(bar_.pTabWithPressedCloseButton, first);
  qmtest::MoveMouse(widget, onSecond, Qt::LeftButton);
  qmtest::SendMouse(widget, QEvent::MouseButtonRelease, onSecond, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(std::count(Commands().begin(), Commands().end(), kClose), 0);
  EXPECT_EQ(bar_.pTabWithPressedCloseButton, nullptr);

  Click(onSecond);
  EXPECT_EQ(std::count(Commands().begin(), Commands().end(), kClose), 1);
  EXPECT_EQ(bar_.pTabLastCloseRequested, second);
  EXPECT_EQ(bar_.GetTabCount(), 2);  // the owner removes it, or not

  // The middle button closes only when the owner allows it.
  const QPoint middle(Mid(first->bounds) - 5, MidY(first->bounds));
  Click(middle, Qt::MiddleButton);
  EXPECT_EQ(std::count(Commands().begin(), Commands().end(), kClose), 1);
  bar_.bMiddleMouseButtonCloseEnabled = true;
  Click(middle, Qt::MiddleButton);
  EXPECT_EQ(std::count(Commands().begin(), Commands().end(), kClose), 2);
  EXPECT_EQ(bar_.pTabLastCloseRequested, first);
}

TEST_F(TabBarTest, OwnerOperationsKeepTheReferencesSound) {
  LTab* first = bar_.AddTab("One", 1);
  LTab* second = bar_.AddTab("Two", 2);
  LTab* left = bar_.InsertTabLeft("+", 0);
  EXPECT_EQ(bar_.GetTabAtIndex(0), left);
  EXPECT_EQ(bar_.GetTabWithDataTag(2), second);
  EXPECT_EQ(bar_.GetTabAtIndex(3), nullptr);
  EXPECT_EQ(bar_.GetSelectedTabIndex(), -1);
  bar_.SelectTabWithDataTag(2);
  EXPECT_EQ(bar_.GetSelectedTabIndex(), 2);
  bar_.SelectTabWithDataTag(77);  // no such tag
  EXPECT_EQ(bar_.pSelectedTab, second);

  bar_.SetTabTooltip(first, "One");
  EXPECT_STREQ(first->szTooltip, "");
  bar_.SetTabTooltip(first, "Switch to one");
  EXPECT_STREQ(first->szTooltip, "Switch to one");
  bar_.SetTabTooltipWithDataTag(1, "One");
  EXPECT_STREQ(first->szTooltip, "Switch to one");

  LTab stranger;
  bar_.SetHighlightedTab(&stranger);
  EXPECT_EQ(bar_.pHighlightedTab, nullptr);
  bar_.SetHighlightedTab(second);
  bar_.pTabLastRightClicked = second;
  bar_.RemoveTab(second);
  EXPECT_EQ(bar_.pSelectedTab, nullptr);
  EXPECT_EQ(bar_.pHighlightedTab, nullptr);
  EXPECT_EQ(bar_.pTabLastRightClicked, nullptr);
  EXPECT_EQ(bar_.GetSelectedTabIndex(), -1);
  EXPECT_EQ(bar_.GetTabCount(), 2);
  EXPECT_EQ(first->bounds.left, left->bounds.right);

  bar_.RemoveAllTabs();
  EXPECT_EQ(bar_.GetTabCount(), 0);
  EXPECT_EQ(bar_.iScrollOffset, 0);
}

TEST_F(TabBarTest, PaintsTheSelectedTabOpenIntoTheStrip) {
  LTab* first = bar_.AddTab("One", 1);
  bar_.AddTab("Two", 2);
  bar_.SelectTab(first);
  window_.FindControlHandle(kBar)->SetOpaque(false);
  QImage image = window_.Widget(kBar)->grab().toImage();
  ASSERT_EQ(image.width(), 400);
  // The selected tab's gradient starts white; the base line is the outline grey outside it.
  EXPECT_GE(image.pixelColor(Mid(first->bounds), first->bounds.top + 2).red(), 240);
  EXPECT_EQ(image.pixelColor(350, bar_.GetTabsBottom()), QColor(173, 173, 173));
  EXPECT_NE(image.pixelColor(Mid(first->bounds), bar_.GetTabsBottom()), QColor(173, 173, 173));
}

}  // namespace
