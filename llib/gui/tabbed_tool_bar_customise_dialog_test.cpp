/*
 * Tests the toolbar's custom tab from the stored setting through the real modal dialog to the
 * commands the window receives. Each test builds the toolbar with Make, then changes the tab
 * through Edit or a setting written beforehand. Results are checked in two places: Shown reads the
 * items in memory, Stored the settings file on disk. The expected ids and tab indexes come from
 * the sample tabs, so reordering those tables changes them.
 */
#include "llib/gui/tabbed_tool_bar_customise_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "llib/gui/application.h"
#include "llib/gui/mouse_test_support.h"
#include "llib/gui/tabbed_tool_bar_private.h"
#include "llib/gui/tabbed_tool_bar_sample_tabs.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/settings_store.h"

namespace {

namespace ui = platform::ui;
constexpr int kToolBar = 2000;
constexpr int kCustomTabCommand = 16;

class CustomTabTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    ASSERT_TRUE(window_.Open(1920, 300));
  }
  // The toolbar's control goes first, then the toolbar, then the window that holds them. bar_ is
  // still null if a test ended before Make.
  void TearDown() override {
    if (bar_)
      bar_->GetTabbedToolBarPrivate().DestroyPaintControl();
    bar_.reset();
    window_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  // The toolbar as the window makes it: the table, then the custom tab.
  int Make() {
    bar_ = std::make_unique<LTabbedToolBar>();
    bar_->TabbedToolBarInit(window_, qmsample::kTabs, qmsample::kKeys, std::size(qmsample::kKeys), kToolBar);
    int y = 0;
    bar_->TabbedToolBarLayout(y, 1920, 0);
    ui::test::RunPendingEvents();
    return bar_->CustomTabAdd(kCustomTabCommand, "Custom");
  }
  LTabbedToolBarPrivate& P() { return bar_->GetTabbedToolBarPrivate(); }
  // Commands and kinds of the custom tab's items before its right-aligned separator.
  std::vector<int> Shown() {
    std::vector<int> shown;
    for (const LToolBarItemInternal& item : P().Tab(P().customTab).items) {
      if (item.type == 5)
        break;
      shown.push_back(item.type == 6 ? -1 : static_cast<int>(item.command));
    }
    return shown;
  }
  // Reads the store file in a separate Python process, so it sees what was really written and not
  // a value held in memory. The file's first line is skipped and the rest split at the first tab.
  // repr adds the single quotes the expectations contain; an absent key gives 'missing', which
  // differs from an empty value, ''.
  static std::string Stored() {
    std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys
values = {}
for line in open(sys.stdin.readline().strip(), encoding='utf-8').read().split('\n')[1:]:
    if '\t' in line:
        key, value = line.split('\t', 1)
        values[key] = value
print(repr(values.get('TabbedToolBar/Items', 'missing')))
)",
                                                         std::string(LSettingsGetStoreFilePath()) + "\n");
    return lines.empty() ? "" : lines[0];
  }
  // Runs the dialog; while it is up, checks the rows whose captions are given and
  // presses OK (or Cancel).
  void Edit(const std::vector<std::string>& check, bool ok = true) {
    // CustomTabEdit does not return until the dialog closes, so the steps that drive it are queued
    // first and run inside its event loop. The captured references stay valid because this
    // function is still waiting below.
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(ui::test::RunMainLoopUntil([] { return LApplication::GetModalWindowCount() > 0; }, 10000));
      auto* dialog = dynamic_cast<LTabbedToolBarCustomiseDialog*>(LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()));
      ASSERT_NE(dialog, nullptr);
      const int rows = dialog->LVGetCount(LTabbedToolBarCustomiseDialog::kList);
      offered.clear();
      for (int row = 0; row < rows; ++row) {
        char text[260];
        dialog->LVGetColumnString(LTabbedToolBarCustomiseDialog::kList, row, 0, text);
        offered.push_back(text);
        // Only ever adds checks; rows already checked from the custom tab stay so. A caption
        // shared by several commands, such as "Delete", checks all of their rows.
        if (std::find(check.begin(), check.end(), text) != check.end())
          dialog->LVSetCheck(LTabbedToolBarCustomiseDialog::kList, row, true);
      }
      // Passes on the changed boxes directly, so the dialog's flags are current before it closes.
      dialog->Command(LTabbedToolBarCustomiseDialog::kCheckChanged, 0);
      dialog->Close(ok ? kLCommandOk : kLCommandCancel);
    });
    P().CustomTabEdit();
  }

  qmtest::RecordingWindow window_;
  std::unique_ptr<LTabbedToolBar> bar_;
  std::vector<std::string> offered;
};

// The hidden tab 0 and the five sample tabs take indexes 0 to 5, so the custom tab is 6 and the
// end marker 7.
TEST_F(CustomTabTest, WithoutASettingOnlyCustomize) {
  EXPECT_EQ(Make(), 6);
  EXPECT_STREQ(P().Tab(6).caption, "Custom");
  EXPECT_EQ(P().Tab(6).command, kCustomTabCommand);
  EXPECT_TRUE(P().Tab(7).endMarker);
  EXPECT_EQ(Shown(), std::vector<int>{LTabbedToolBar::kCustomiseCommand});
  const LToolBarItemInternal& customise = P().Tab(6).items[0];
  EXPECT_STREQ(customise.Caption(), "Customize");
  EXPECT_STREQ(customise.Tip(), "Show or hide toolbar items");
  EXPECT_EQ(customise.image, 332);
  EXPECT_TRUE(P().Tab(6).items.back().chevron);
}

TEST_F(CustomTabTest, CheckedButtonsAreStoredInTabOrderAndSendTheirCommands) {
  Make();
  // Offered from the tabs in order (Scrubbing is on the fourth), each command once.
  Edit({"Scrubbing", "Add CD", "Save Project"});
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Add File"), 1);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Customize"), 0);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), ""), 0);
  EXPECT_EQ(Stored(), "'1002,1203,2308,'");
  EXPECT_EQ(Shown(), (std::vector<int>{95, 1002, 1203, 2308}));

  window_.GetWindowRef()->Select();  // in front again after the dialog
  ui::test::RunPendingEvents();
  P().SetCurrentTab(P().customTab);
  // Item positions are laid out for the current tab only, so the tab is switched and laid out
  // before left is used to aim the clicks. A y of 50 falls in the button area, which runs from 26
  // to 85.
  P().LayoutItems(1920);
  QWidget* widget = window_.Widget(kToolBar);
  for (int command : {1002, 1203, 2308}) {
    const LToolBarItemInternal* item = P().GetItemInTab(P().customTab, command);
    const QPoint at(item->left + 8, 50);
    qmtest::MoveMouse(widget, at);
    qmtest::SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    qmtest::SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  EXPECT_EQ(window_.commands, (std::vector<int>{1002, 1203, 2308}));

  // Disabling a command greys its copy too.
  bar_->EnableToolBarItem(1203, false);
  // Tab 4 is Audio, the original home of 1203.
  EXPECT_FALSE(P().GetItemInTab(4, 1203)->enabled);
  EXPECT_FALSE(P().GetItemInTab(P().customTab, 1203)->enabled);

  // Cancel changes nothing.
  Edit({"Open"}, false);
  EXPECT_EQ(Stored(), "'1002,1203,2308,'");
}

TEST_F(CustomTabTest, StoredSeparatorsShowUntilTheNextEdit) {
  LUserSettingSetString("TabbedToolBar", "Items", "1001,-1,2005,x7,4242,1101");
  Make();
  EXPECT_EQ(Shown(), (std::vector<int>{95, 1001, -1, 2005, 1101}));
  // What names no button stays in the stored value.
  EXPECT_EQ(Stored(), "'1001,-1,2005,x7,4242,1101'");

  // Checks nothing new, yet saving rewrites the list: the separator, x7 and 4242 have no row and
  // drop out, and 1101 moves ahead of 2005 because Redo comes before Preferences on Home.
  Edit({});
  EXPECT_EQ(Stored(), "'1001,1101,2005,'");
  EXPECT_EQ(Shown(), (std::vector<int>{95, 1001, 1101, 2005}));
}

}  // namespace
