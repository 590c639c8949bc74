// The welcome dialog on the start-up road: the main window acts on each answer.
#include <gtest/gtest.h>

#include "app/main_dialog.h"
#include "llib/gui/test_control_window.h"
#include "llib/sys/settings_store.h"
#include "llib/gui/timer_handler.h"
#include "testsupport/test_support.h"
#include "ui/test_dialog_support.h"
#include "ui/welcome_dialog.h"

namespace {

using qmtest::ClickControl;

// Drives the start-up welcome dialog through a MainDialog subclass that logs what the window does
// instead of opening panels or projects. One test calls CmShowWelcomeDialog directly and lets a
// queued callback click each button. The other enters through EvTimer, is first refused by a
// pretended modal window and then waits for the timer armed by that refusal. Both compare the
// subclass's log, so an override that logs more changes the expected lists.
class WelcomeWindow : public MainDialog {
public:
  std::unique_ptr<QMMainDialogEngine> MakeEngine() override { return std::make_unique<QMMainDialogEngine>(); }
  bool ChooseOpenPaths(std::vector<std::string>&, LFilePathBuffer&) override {
    log.push_back("open panel");
    return false;
  }
  bool EvRecentFileOpen(const char* path) override {
    log.push_back(std::string("open ") + path);
    return true;
  }
  // The flag only adds a block: with it false, the base class still decides.
  bool IsBlockedByModal() override { return blocked || MainDialog::IsBlockedByModal(); }
  // The base call really arms the timer after logging it; the second test relies on that to see
  // the dialog come up.
  void ArmTimer(int id, unsigned milliseconds) override {
    log.push_back("arm " + std::to_string(id) + " " + std::to_string(milliseconds));
    MainDialog::ArmTimer(id, milliseconds);
  }
  using MainDialog::CmShowWelcomeDialog;

  std::vector<std::string> log;
  bool blocked = false;
};

class WelcomeOnStart : public qmtest::ModalWindowTest {};

TEST_F(WelcomeOnStart, EachAnswerIsActedOn) {
  LUserSettingSetString("RecentFileList", "File0", "/films/First.qmj");
  LUserSettingSetString("RecentFileList", "File1", "/films/Second.qmj");
  struct Case {
    int button;
    int row;  // selected before Open, -1 none
    std::vector<std::string> log;
    const char* help;
  };
  // Rows count from 0 in the order of the stored list, so row 1 is File1 and Open must log
  // Second.qmj.
  for (const Case& c : {Case{QMWelcomeDlg::kOpen, 1, {"open /films/Second.qmj"}, nullptr},
                        Case{QMWelcomeDlg::kOpenProjectButton, -1, {"open panel"}, nullptr},
                        Case{QMWelcomeDlg::kNewProjectButton, -1, {}, nullptr},
                        Case{QMWelcomeDlg::kSkip, -1, {}, nullptr},
                        Case{QMWelcomeDlg::kGuideButton, -1, {}, "index#getting-started"},
                        Case{QMWelcomeDlg::kTutorialsButton, -1, {}, "index#first-film"}}) {
    SCOPED_TRACE(c.button);
    WelcomeWindow w;
    qmtest::HelpPages help;
    qmtest::FrontDialogWatchdog watchdog;
    // Queued before the dialog opens, because the log is checked as soon as CmShowWelcomeDialog
    // returns and the click has to happen inside that call.
    qmtest::Later([&] {
      LWindow* dialog = qmtest::FrontDialog();
      ASSERT_NE(dialog, nullptr);
      if (c.row >= 0)
        dialog->LVSetCurSel(QMWelcomeDlg::kRecentList, c.row);
      platform::ui::test::RunPendingEvents();
      ClickControl(*dialog, c.button);
    });
    w.CmShowWelcomeDialog();
    EXPECT_EQ(w.log, c.log);
    EXPECT_EQ(help.opened(), c.help != nullptr ? std::vector<std::string>{c.help} : std::vector<std::string>{});
  }
}

TEST_F(WelcomeOnStart, AModalWindowInFrontPutsItOffByHalfASecond) {
  WelcomeWindow w;
  w.blocked = true;
  w.EvTimer(MainDialog::kWelcomeTimer);
  EXPECT_EQ(w.log, std::vector<std::string>{"arm 2501 500"});
  EXPECT_EQ(LApplication::GetModalWindowCount(), 0) << "no dialog opened";
  // Once nothing is in front, the timer brings the dialog.
  w.blocked = false;
  LTimerHandler::Enable(true);
  bool shown = false;
  qmtest::FrontDialogWatchdog watchdog;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The poll also ticks before the timer has fired, when there is no front dialog or a different
    // one; the cast makes it wait for the welcome dialog.
    if (LWindow* dialog = qmtest::FrontDialog(); dialog != nullptr && dynamic_cast<QMWelcomeDlg*>(dialog) != nullptr) {
      shown = true;
      ClickControl(*dialog, QMWelcomeDlg::kSkip);
    }
  });
  poll.start(20);
  platform::ui::test::RunMainLoopUntil([&] { return shown; }, 5000);
  poll.stop();
  EXPECT_TRUE(shown);
}

}  // namespace
