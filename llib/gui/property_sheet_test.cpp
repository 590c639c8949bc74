/*
 * Runs real property sheets of two or more pages and checks them from inside their modal loop. The
 * fixture adds a 300 by 200 page and a 400 by 250 page; each test sets onOpen, which Sheet queues
 * at the end of InitDialog, and then calls Open, which returns only when the callback has closed
 * the sheet. The callback clicks tabs and buttons, while Page counts the calls it receives. Checks
 * placed after Open cover its result and what the pages went through over the whole run.
 */
#include "llib/gui/property_sheet.h"

#include <gtest/gtest.h>

#include <QTabBar>

#include "llib/gui/application.h"
#include "llib/gui/test_control_window.h"

namespace {

using platform::ui::View;
using qmtest::ClickControl;
using qmtest::Later;
namespace ui = platform::ui;

// A page with one text and one button (id base + 1, base + 2) that notes what the sheet
// asks of it.
class Page : public LPropertyPage {
public:
  int activations = 0, deactivations = 0, inits = 0, destroys = 0, oks = 0;
  // May be changed while the sheet is open: CmOk reads it at each call, so a test can refuse once
  // and accept the next time.
  bool refuseOk = false;
  std::vector<int> commands;

  void Activate() override { ++activations; }
  void Deactivate() override { ++deactivations; }
  void InitDialog() override { ++inits; }
  void DestroyDialog() override { ++destroys; }
  bool CmOk() override {
    ++oks;
    return !refuseOk;
  }
  void Command(int command, int) override { commands.push_back(command); }
};

// The base keeps the control ids of different pages apart: 300 gives 301 and 302, 400 gives 401
// and 402. FindControlHandle and ClickControl can then tell the pages' controls from each other in
// the one window they share.
template <int Base>
void PageLayout(LDialog& page, int x, int y, bool standardButtons) {
  EXPECT_FALSE(standardButtons);
  page.AddStatic(Base + 1, "Setting:", x + 8, y + 8, 120);
  page.AddButton(Base + 2, "Apply", false, x + 8, y + 40, 100, 20);
}

struct Geometry {
  int x, y, width, height;
};

class Sheet : public LPropertySheet {
public:
  // The client size as Open made it, read before the base InitDialog shows a page and fits the
  // height to it.
  int widthBeforeSwitch = 0, heightBeforeSwitch = 0;
  std::function<void(Sheet&)> onOpen;

  void InitDialog() override {
    GetClientSize(widthBeforeSwitch, heightBeforeSwitch);
    LPropertySheet::InitDialog();
    // Queued rather than called, so that the callback runs once initialisation is over and the
    // modal loop is handling events.
    if (onOpen)
      Later([this] { onOpen(*this); });
  }
  int ClientHeight() {
    int width = 0, height = 0;
    GetClientSize(width, height);
    return height;
  }
  ui::Rect Frame() { return GetWindowRef()->GetStructureBounds(); }
  Geometry GeometryOf(int id) {
    Geometry g{};
    GetControlPixels(id, g.x, g.y, g.width, g.height);
    return g;
  }
  // Takes tab numbers from 1, as the sheet does, while the tab bar counts from 0. A real mouse
  // click is used, so the whole path from the widget to the page is tested.
  void ClickTab(int tab) {
    auto* bar = qmtest::ControlWidget(*this, kTabControlId)->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab - 1).center());
    ui::test::RunPendingEvents();
  }
};

// Walks up the chain of superviews, and counts a view as inside itself.
bool IsInside(View* view, View* container) {
  for (View* v = view; v != nullptr; v = v->GetSuperview()) {
    if (v == container)
      return true;
  }
  return false;
}

class PropertySheetTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    sheet_.AddPage(general_, general, "General");
    sheet_.AddPage(sound_, sound);  // titled by its description
  }

  // Descriptions and pages are declared before the sheet, which keeps pointers to them; members
  // are destroyed in reverse order, so the sheet goes first.
  LDialog::OpenGenData general{300, 200, "General settings", false, PageLayout<300>};
  LDialog::OpenGenData sound{400, 250, "Sound", false, PageLayout<400>};
  Page general_, sound_;
  Sheet sheet_;
};

TEST_F(PropertySheetTest, TheWindowFitsTheWidestPageAndTakesTheHeightOfThePageShown) {
  qmtest::ModalWatchdog watchdog(sheet_);
  // Shows after the run that the callback reached its end; without it, a callback that never ran
  // would pass unnoticed.
  bool checked = false;
  sheet_.onOpen = [&](Sheet& s) {
    EXPECT_EQ(s.GetCurrentTab(), 1);
    EXPECT_EQ(s.ClientHeight(), 200 + 99);
    ui::Rect frame = s.Frame();
    EXPECT_TRUE(s.IsControlVisible(81));
    EXPECT_FALSE(s.IsControlVisible(82));
    Geometry tabs = s.GeometryOf(LTabView::kTabControlId);
    EXPECT_EQ(tabs.x, 14);
    EXPECT_EQ(tabs.y, 14);
    EXPECT_EQ(tabs.width, 400);
    EXPECT_EQ(tabs.height, 200 + 39);
    EXPECT_EQ(s.GeometryOf(kLCommandOk).y, 200 + 99 - 36);
    // Only the page shown is activated, although both have been initialised by now.
    EXPECT_EQ(general_.activations, 1);
    EXPECT_EQ(sound_.activations, 0);
    ControlRef tabControl = s.GetTabControl();
    EXPECT_EQ(tabControl->GetTabTitle(1), "General");
    EXPECT_EQ(tabControl->GetTabTitle(2), "Sound");

    // A page's controls start below the tab bar, not under it.
    auto* bar = qmtest::ControlWidget(s, LTabView::kTabControlId)->findChild<QTabBar*>();
    EXPECT_GT(bar->height(), 10);
    // 14 is the top of the tab control and 8 the offset the layout gives its text, so the text
    // must clear the whole bar.
    EXPECT_GE(s.GeometryOf(301).y, 14 + bar->height() + 8);
    // Each page's controls live in its own pane.
    EXPECT_TRUE(IsInside(s.FindControlHandle(301), s.FindControlHandle(81)));
    EXPECT_TRUE(IsInside(s.FindControlHandle(401), s.FindControlHandle(82)));

    s.ClickTab(2);
    EXPECT_EQ(s.GetCurrentTab(), 2);
    EXPECT_EQ(general_.deactivations, 1);
    EXPECT_EQ(sound_.activations, 1);
    EXPECT_FALSE(s.IsControlVisible(81));
    EXPECT_TRUE(s.IsControlVisible(82));
    // The frame grows downwards: its top, left and right stay.
    EXPECT_EQ(s.ClientHeight(), 250 + 99);
    EXPECT_EQ(s.Frame().x, frame.x);
    EXPECT_EQ(s.Frame().y, frame.y);
    EXPECT_EQ(s.Frame().width, frame.width);
    // The difference between the page heights, 250 - 200.
    EXPECT_EQ(s.Frame().height, frame.height + 50);
    EXPECT_EQ(s.GeometryOf(LTabView::kTabControlId).height, 250 + 39);
    EXPECT_EQ(s.GeometryOf(kLCommandOk).y, 250 + 99 - 36);

    // The tab already shown: nothing happens.
    s.ClickTab(2);
    EXPECT_EQ(sound_.activations, 1);
    EXPECT_EQ(general_.deactivations, 1);
    checked = true;
    ClickControl(s, kLCommandCancel);
  };
  EXPECT_FALSE(sheet_.Open(nullptr, "Preferences"));
  EXPECT_TRUE(checked);
  // 400 + 28 by 250 + 99: width from the widest page, height from the tallest, although the first
  // page shown is only 200 high.
  EXPECT_EQ(sheet_.widthBeforeSwitch, 428);
  EXPECT_EQ(sheet_.heightBeforeSwitch, 349);
  EXPECT_EQ(general_.inits, 1);
  EXPECT_EQ(sound_.inits, 1);
  EXPECT_EQ(general_.destroys, 1);
  EXPECT_EQ(sound_.destroys, 1);
  // The page has let go of the window, so it holds no stale reference after the run.
  EXPECT_EQ(general_.GetWindowRef(), nullptr);
}

TEST_F(PropertySheetTest, APageThatRefusesOkIsShownAndTheSheetStaysOpen) {
  qmtest::ModalWatchdog watchdog(sheet_);
  bool stayed = false;
  sheet_.onOpen = [&](Sheet& s) {
    // Leaves the first page, so that its refusal has to bring it back into view.
    s.ClickTab(2);
    general_.refuseOk = true;
    ClickControl(s, kLCommandOk);
    ui::test::RunPendingEvents();
    stayed = s.IsWindowVisible() && s.GetCurrentTab() == 1 && s.IsControlVisible(81) && !s.IsControlVisible(82);
    EXPECT_EQ(sound_.oks, 0);  // asked in order: the first refusal ends it
    // The user fixes the page and confirms again.
    general_.refuseOk = false;
    ClickControl(s, kLCommandOk);
  };
  EXPECT_TRUE(sheet_.Open(nullptr, "Preferences"));
  EXPECT_TRUE(stayed);
  // Asked at both attempts, while the second page is reached only when the first one accepts.
  EXPECT_EQ(general_.oks, 2);
  EXPECT_EQ(sound_.oks, 1);
}

TEST_F(PropertySheetTest, CommandsOfTheControlsGoToThePageShown) {
  qmtest::ModalWatchdog watchdog(sheet_);
  sheet_.onOpen = [&](Sheet& s) {
    ClickControl(s, 302);
    s.ClickTab(2);
    ClickControl(s, 402);
    ui::test::RunPendingEvents();
    ClickControl(s, kLCommandCancel);
  };
  EXPECT_FALSE(sheet_.Open(nullptr, "Preferences"));
  EXPECT_EQ(general_.commands, std::vector<int>{302});
  EXPECT_EQ(sound_.commands, std::vector<int>{402});
}

TEST_F(PropertySheetTest, TheStartPageIsShownFirstAndPagesBeyondThirtyTwoAreIgnored) {
  // With the fixture's two pages this makes 42, so 30 of these fit and 10 are dropped. The vector
  // is not resized afterwards, which keeps the page addresses held by the sheet valid.
  std::vector<Page> extra(40);
  for (Page& page : extra)
    sheet_.AddPage(page, general, "More");
  EXPECT_EQ(sheet_.GetPageCount(), LPropertySheet::kMaxPages);
  sheet_.SetStartPage(1);
  qmtest::ModalWatchdog watchdog(sheet_);
  int tab = 0, height = 0;
  sheet_.onOpen = [&](Sheet& s) {
    tab = s.GetCurrentTab();
    height = s.ClientHeight();
    ClickControl(s, kLCommandCancel);
  };
  EXPECT_FALSE(sheet_.Open(nullptr, "Preferences"));
  // Start page 1 counts from 0 and is therefore tab 2, the page 250 high.
  EXPECT_EQ(tab, 2);
  EXPECT_EQ(height, 250 + 99);
  EXPECT_EQ(general_.activations, 0);
}

}  // namespace
