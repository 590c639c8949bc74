/*
 * Drives the dialog as a user would and checks what Open answers, how the controls are laid out
 * and what ends up in the stored settings. Open does not return until the dialog ends, so each
 * test first queues its steps with Later; they run inside Open and finish by ending the dialog
 * through a key, a click or a command. Recent projects must be in the settings before Open,
 * because the layout and the rows depend on them.
 */
#include "ui/welcome_dialog.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "ui/test_dialog_support.h"
#include "ui/test_stored_settings.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
using qmtest::ModalWatchdog;

// Entry i of paths goes to the key "File" plus i, so an empty string makes a gap at that index.
// Entries past the end of paths keep what they held.
void StoreRecent(const std::vector<std::string>& paths) {
  for (size_t i = 0; i < paths.size(); ++i)
    LUserSettingSetString("RecentFileList", ("File" + std::to_string(i)).c_str(), paths[i].c_str());
}

struct Box {
  int x, y, width, height;
};
Box BoxOf(LWindow& w, int id) {
  Box b{};
  w.GetControlPixels(id, b.x, b.y, b.width, b.height);
  return b;
}

class WelcomeDialog : public qmtest::DialogTest {};

TEST_F(WelcomeDialog, WithoutRecentProjectsTheButtonsTakeTheWholeWidthAndEscapeSkips) {
  QMWelcomeDlg dialog;
  ModalWatchdog watchdog(dialog);
  // Shows afterwards that the queued steps ran, since a dialog that closed early would also answer
  // kSkipped.
  bool checked = false;
  Later([&] {
    int width = 0, height = 0;
    dialog.GetClientSize(width, height);
    EXPECT_EQ(width, 400);  // 200 x 210 in dialog units
    EXPECT_EQ(height, 420);
    EXPECT_EQ(dialog.FindControlHandle(QMWelcomeDlg::kRecentList), nullptr);
    EXPECT_EQ(dialog.FindControlHandle(QMWelcomeDlg::kOpen), nullptr);
    // The 62 is two outer margins of 16 and three gaps of 10. 306 / 4 truncates to 76, so the
    // buttons start at 16, 102, 188 and 274, and the last ends at 350, above the footer that
    // begins at 368.
    const int buttonHeight = (420 - 52 - 62) / 4;
    for (int i = 0; i < 4; ++i) {
      Box b = BoxOf(dialog, QMWelcomeDlg::kNewProjectButton + i);
      EXPECT_EQ(b.x, 16);
      EXPECT_EQ(b.y, 16 + i * (buttonHeight + 10));
      EXPECT_EQ(b.width, 400 - 32);
      EXPECT_EQ(b.height, buttonHeight);
    }
    // The check box and Skip always show on this system; the descriptions are the tips.
    EXPECT_TRUE(dialog.IsControlVisible(QMWelcomeDlg::kShowAtStart));
    EXPECT_TRUE(dialog.IsControlVisible(QMWelcomeDlg::kSkip));
    EXPECT_EQ(qmtest::ControlWidget(dialog, QMWelcomeDlg::kTutorialsButton)->toolTip().toStdString(),
              "View helpful video tutorials online");
    EXPECT_EQ(qmtest::KeepScreenshot(dialog, "welcome_dialog_empty"), "400 420");
    checked = true;
    qmtest::PressKey(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.Open(parent_), QMWelcomeDlg::kSkipped);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(dialog.HasRecent());
  EXPECT_EQ(dialog.GetRecentFileToOpen(), "");
}

TEST_F(WelcomeDialog, EachButtonAnswersItsChoiceAndTheCheckBoxIsStoredAtOnce) {
  struct Case {
    int button;
    int choice;
  };
  for (Case c : {Case{QMWelcomeDlg::kSkip, 0}, Case{QMWelcomeDlg::kNewProjectButton, 1},
                 Case{QMWelcomeDlg::kOpenProjectButton, 2}, Case{QMWelcomeDlg::kTutorialsButton, 3},
                 Case{QMWelcomeDlg::kGuideButton, 4}}) {
    SCOPED_TRACE(c.button);
    // A new dialog per case starts with choice_ at kSkipped, so no answer carries over from the
    // case before.
    QMWelcomeDlg dialog;
    ModalWatchdog watchdog(dialog);
    Later([&] { ClickControl(dialog, c.button); });
    EXPECT_EQ(dialog.Open(parent_), c.choice);
    EXPECT_EQ(dialog.GetRecentFileToOpen(), "");
  }
  QMWelcomeDlg dialog;
  ModalWatchdog watchdog(dialog);
  qmtest::HelpPages help;
  Later([&] {
    EXPECT_TRUE(dialog.GetCheck(QMWelcomeDlg::kShowAtStart));
    ClickControl(dialog, QMWelcomeDlg::kShowAtStart);
    // Read while the dialog is still open, so the click itself must have stored the 0, not the
    // closing.
    EXPECT_EQ(qmtest::StoredSettings({"Settings/ShowWelcomeDialog"}), std::vector<std::string>{"0"});
    dialog.CmHelp();
    ClickControl(dialog, QMWelcomeDlg::kSkip);
  });
  EXPECT_EQ(dialog.Open(parent_), 0);
  EXPECT_EQ(help.opened(), std::vector<std::string>{"welcome"});
}

TEST_F(WelcomeDialog, RecentProjectsAreListedRemovedInPlaceAndOpened) {
  StoreRecent({"/films/Holiday.qmj", "/films/Wedding.qmj", "/films/Garden.qmj"});
  {
    QMWelcomeDlg dialog;
    ModalWatchdog watchdog(dialog);
    Later([&] {
      int width = 0, height = 0;
      dialog.GetClientSize(width, height);
      EXPECT_EQ(width, 740);
      EXPECT_EQ(height, 400);
      // The 42 is two margins of 16 and one gap of 10. 698 / 3 truncates to 232, so the list
      // starts at 258 and, two button widths wide, is 464 across.
      const int buttonWidth = (740 - 42) / 3;
      EXPECT_EQ(BoxOf(dialog, QMWelcomeDlg::kGuideButton).width, buttonWidth);
      Box list = BoxOf(dialog, QMWelcomeDlg::kRecentList);
      EXPECT_EQ(list.x, 16 + buttonWidth + 10);
      EXPECT_EQ(list.width, 2 * buttonWidth);
      EXPECT_EQ(list.height, 400 - 52 - 32);
      ASSERT_EQ(dialog.LVGetCount(QMWelcomeDlg::kRecentList), 3);
      std::string name;
      dialog.LVGetColumnString(QMWelcomeDlg::kRecentList, 1, 0, name);
      EXPECT_EQ(name, "Wedding");
      EXPECT_FALSE(dialog.IsControlEnabled(QMWelcomeDlg::kOpen));
      // Open without a row does nothing.
      dialog.Command(QMWelcomeDlg::kOpen, 0);
      EXPECT_TRUE(dialog.IsWindowVisible());

      dialog.LVSetCurSel(QMWelcomeDlg::kRecentList, 0);
      platform::ui::test::RunPendingEvents();
      EXPECT_TRUE(dialog.IsControlEnabled(QMWelcomeDlg::kOpen));
      dialog.Command(QMWelcomeDlg::kRemove, 0);
      // Removing row 0 moves the later entries down by one, File1 to File0 and File2 to File1, and
      // empties the last, so no gap is left.
      EXPECT_EQ(qmtest::StoredSettings({"RecentFileList/File0", "RecentFileList/File1", "RecentFileList/File2"}),
                (std::vector<std::string>{"/films/Wedding.qmj", "/films/Garden.qmj", ""}));
      EXPECT_EQ(dialog.LVGetCount(QMWelcomeDlg::kRecentList), 2);
      // The rows still name their entries: the second row is now File1.
      dialog.LVSetCurSel(QMWelcomeDlg::kRecentList, 1);
      platform::ui::test::RunPendingEvents();
      ClickControl(dialog, QMWelcomeDlg::kOpen);
    });
    EXPECT_EQ(dialog.Open(parent_), QMWelcomeDlg::kOpenProject);
    EXPECT_TRUE(dialog.HasRecent());
    // Garden began as File2; a row still bound to that index would now give the emptied entry.
    EXPECT_EQ(dialog.GetRecentFileToOpen(), "/films/Garden.qmj");
  }
  // Remove all empties every entry; the next dialog has no list.
  {
    QMWelcomeDlg dialog;
    ModalWatchdog watchdog(dialog);
    Later([&] {
      dialog.Command(QMWelcomeDlg::kRemoveAll, 0);
      EXPECT_EQ(dialog.LVGetCount(QMWelcomeDlg::kRecentList), 0);
      qmtest::PressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Open(parent_), 0);
  }
  EXPECT_EQ(qmtest::StoredSettings({"RecentFileList/File0", "RecentFileList/File9"}),
            (std::vector<std::string>{"", ""}));
  QMWelcomeDlg dialog;
  ModalWatchdog watchdog(dialog);
  Later([&] {
    EXPECT_EQ(dialog.FindControlHandle(QMWelcomeDlg::kRecentList), nullptr);
    ClickControl(dialog, QMWelcomeDlg::kSkip);
  });
  EXPECT_EQ(dialog.Open(parent_), 0);
}

TEST_F(WelcomeDialog, AGapInTheEntriesGivesNoRowAndTheRightClickMenuOffersRemoveOnlyOnARow) {
  StoreRecent({"", "/films/Only One.qmj"});
  QMWelcomeDlg dialog;
  ModalWatchdog watchdog(dialog);
  std::vector<std::string> menus;
  Later([&] {
    // File0 is empty, so row 0 stands for File1. Taking the row number as the entry index would
    // give an empty path for the double click below.
    ASSERT_EQ(dialog.LVGetCount(QMWelcomeDlg::kRecentList), 1);
    std::string name;
    dialog.LVGetColumnString(QMWelcomeDlg::kRecentList, 0, 0, name);
    EXPECT_EQ(name, "Only One");
    for (bool selected : {false, true}) {
      if (selected)
        dialog.LVSetCurSel(QMWelcomeDlg::kRecentList, 0);
      // Queued before the command, because a popup menu can hold Command until it closes. The
      // timer reads the items, closes the menu and records them; with no menu it records an empty
      // string, which the final comparison rejects.
      QTimer::singleShot(50, [&] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        std::string items;
        if (menu != nullptr) {
          for (QAction* a : menu->actions())
            items += a->text().toStdString() + ";";
          menu->close();
        }
        menus.push_back(items);
      });
      dialog.Command(QMWelcomeDlg::kListRightClick, 0);
      // Waits for this pass's record, one after the first pass and two after the second, so the
      // two menus do not overlap.
      platform::ui::test::RunMainLoopUntil([&] { return menus.size() == (selected ? 2u : 1u); }, 3000);
    }
    dialog.Command(QMWelcomeDlg::kListDoubleClick, 0);
  });
  EXPECT_EQ(dialog.Open(parent_), QMWelcomeDlg::kOpenProject);
  EXPECT_EQ(dialog.GetRecentFileToOpen(), "/films/Only One.qmj");
  EXPECT_EQ(menus, (std::vector<std::string>{"Remove all;", "Remove;Remove all;"}));
}

}  // namespace
