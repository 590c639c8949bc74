/*
 * Takes the main window through start, launch, loading, refused closes and quitting, and checks
 * what it leaves behind. TestMainWindow notes the virtual calls that would load files, change the
 * look or ask the user. RunWith hands a step to the window, which queues it from InitDialog so
 * that it runs inside the loop, and returns the loop's status. The step itself has to get the
 * window closed, or the loop goes on until the watchdog. The loop-finished flag and the user
 * settings outlive a window, so tests that run several set the flag back each time.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "llib/gui/current_command.h"
#include "llib/sys/user_setting_values.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/timer_handler.h"
#include "llib/sys/product_version.h"
#include "llib/unix/resources_folder.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/termination_signals.h"
#include "testsupport/recording_opener.h"

namespace {

using qmtest::Later;

// The product's window as far as the tests need it: it notes what reaches its virtual
// operations and runs a step once its loop runs.
class TestMainWindow : public LMainWindow, public LTimerHandler {
public:
  void InitDialog() override {
    if (armTimer)
      TimerSet(1, 1);
    // A test that calls Run without RunWith leaves this empty, and calling an empty std::function
    // throws.
    if (beforeLoop)
      beforeLoop(*this);
  }
  void EvTimer(int id) override {
    // Stopped at its first firing, so timerFired stays at 1 however long the loop goes on.
    TimerReset(id);
    timerFiredAfterLaunch = IsLaunched();
    ++timerFired;
  }
  void EvLoadFile(const char* path) override { loaded.emplace_back(path); }
  void EvRunArguments(const char* const* arguments, int count) override {
    // Copies the arguments into strings, so the notes do not depend on the caller's array after
    // the call.
    runs.emplace_back(arguments, arguments + count);
  }
  using LMainWindow::EvRunArguments;
  void EvSetMetalLook(bool metal) override { looks.push_back(metal); }
  // CmExit asks this before it closes the window; false makes it refuse.
  bool CmCancel() override { return allowClose; }
  int AskRateIt(WindowRef window) override {
    rateAskedWithWindow = window != nullptr;
    ++rateAsked;
    // Answers at once instead of asking the user, so a quit that wants a rating does not hold up
    // the test.
    return kRateNoAnswer;
  }

  std::function<void(TestMainWindow&)> beforeLoop;
  bool armTimer = false;
  bool allowClose = true;
  int timerFired = 0;
  int rateAsked = 0;
  bool rateAskedWithWindow = false;
  bool timerFiredAfterLaunch = false;
  std::vector<std::string> loaded;
  std::vector<bool> looks;
  std::vector<std::vector<std::string>> runs;
};

class MainWindowTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
  // Runs the window with a watchdog; what step does runs inside its loop.
  int RunWith(TestMainWindow& window, std::function<void(TestMainWindow&)> step) {
    // The step is captured by value because it runs after this function object has returned. If
    // the launch is not done at the first turn, the step is put off once more.
    window.beforeLoop = [step](TestMainWindow& w) {
      Later([&w, step] {
        if (w.IsLaunched())
          step(w);
        else
          Later([&w, step] { step(w); });
      });
    };
    qmtest::ModalWatchdog watchdog(window, 20000);
    return window.Run();
  }
};

// The state common to the orderly ways out: status 0, the window gone and the application's loop
// marked as finished.
void ExpectClosedInOrder(TestMainWindow& window, int status) {
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(window.IsWindowValid());
  EXPECT_TRUE(LApplication::IsApplicationEventLoopFinished());
  EXPECT_EQ(gwDebugCurrentCommand, 4);
}

TEST_F(MainWindowTest, TheCloseBoxCtrlQQuitAndSigtermCloseTheWindowInOrder) {
  struct Case {
    const char* name;
    std::function<void(TestMainWindow&)> quit;
  } cases[] = {
      {"close box", [](TestMainWindow& w) { platform::ui::NativeWidget(w.GetWindowRef())->close(); }},
      {"Ctrl+Q", [](TestMainWindow& w) { qmtest::PressKey(w, Qt::Key_Q, Qt::ControlModifier); }},
      {"quit command", [](TestMainWindow& w) { w.HandleApplicationCommand(FourCharCode("quit")); }},
      {"SIGTERM", [](TestMainWindow&) { raise(SIGTERM); }},
      {"SIGINT", [](TestMainWindow&) { raise(SIGINT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before this one closed its window and left the flag set.
    LApplication::SetApplicationEventLoopFinished(false);
    TestMainWindow window;
    bool caption = false;
    // Turns the signals into quit requests; by default SIGTERM or SIGINT would end the test
    // process. It is declared after the window, so it is destroyed before the window it refers to.
    platform::ui::TerminationSignals termination([&window](int) { window.QuitApplicationRequest(); });
    int status = RunWith(window, [&](TestMainWindow& w) {
      // rfind with position 0 matches only at the start, so the title may go on after this text.
      caption = w.GetWindowRef()->GetTitle().rfind("Qumara Video Editor Free by Orvane Software", 0) == 0;
      c.quit(w);
    });
    ExpectClosedInOrder(window, status);
    EXPECT_TRUE(caption);
  }
}

// Quitting shows the thanks page once (browsers do nothing in tests) and counts the close;
// the twelfth close asks for a rating, over the window; a refused quit counts nothing.
TEST_F(MainWindowTest, QuittingCountsTheCloseAndTheTwelfthAsksForARating) {
  // Each round uses a new window, while the count is kept in the user settings: after the third
  // round Runs is 3.
  for (int close = 1; close <= 12; ++close) {
    SCOPED_TRACE(close);
    LApplication::SetApplicationEventLoopFinished(false);
    TestMainWindow window;
    int status = RunWith(window, [](TestMainWindow& w) {
      // The refused quit comes first in each round. If it were counted too, Runs would already be
      // 2 after the first round.
      w.allowClose = false;
      w.CmExit();
      w.allowClose = true;
      w.CmExit();
    });
    ExpectClosedInOrder(window, status);
    EXPECT_TRUE(LUserSettingGet<bool>("Settings", "Thanks", false));
    EXPECT_EQ(LUserSettingGet<int>("Settings", "Runs", 0), close);
    EXPECT_EQ(window.rateAsked, close == 12 ? 1 : 0);
    if (close == 12) {
      EXPECT_TRUE(window.rateAskedWithWindow);
    }
  }
}

TEST_F(MainWindowTest, CancelRefusesTheCloseAndAlertsHoldItOff) {
  TestMainWindow window;
  window.allowClose = false;
  bool refused = false, heldOff = false;
  int status = RunWith(window, [&](TestMainWindow& w) {
    refused = !w.CmExit() && w.IsWindowValid();
    w.allowClose = true;
    // Raised by hand in place of an open alert. The counter is static, so it has to come down
    // again before the final CmExit can succeed.
    ++LApplication::iDontQuitCounter;
    heldOff = !w.CmExit() && w.IsWindowValid();
    --LApplication::iDontQuitCounter;
    w.CmExit();
  });
  EXPECT_TRUE(refused);
  EXPECT_TRUE(heldOff);
  ExpectClosedInOrder(window, status);
}

// A blank modal dialog over the main window, run from inside its loop.
bool RunDialogOver(LMainWindow& main, const std::function<void(LDialog&)>& inside) {
  LDialog dialog;
  LDialog::OpenGenData data;
  data.width = 200;
  data.height = 100;
  data.caption = "Front";
  // The dialog is captured by reference, which holds because Open does not return before the
  // dialog has closed; inside is copied.
  Later([&dialog, inside] { inside(dialog); });
  qmtest::ModalWatchdog watchdog(dialog, 15000);
  return dialog.Open(main, data);
}

TEST_F(MainWindowTest, WithADialogInFrontQuitIsRefusedAndCloseCancelsTheDialogFirst) {
  TestMainWindow window;
  // dialogResult starts as true, so only a dialog that was really cancelled turns it to false.
  bool quitRefused = false, sigtermRefused = false, stillOpen = false, dialogResult = true;
  platform::ui::TerminationSignals termination([&](int) { sigtermRefused = !window.QuitApplicationRequest(); });
  int status = RunWith(window, [&](TestMainWindow& w) {
    dialogResult = RunDialogOver(w, [&](LDialog& dialog) {
      quitRefused = !w.CmExit();
      raise(SIGTERM);
      // The check waits a turn after raise, so the signal's refusal can be noted and its effect on
      // both windows seen before the close.
      Later([&w, &dialog, &stillOpen] {
        stillOpen = dialog.IsWindowValid() && w.IsWindowValid();
        // Closing the main window from inside the dialog's loop first cancels the dialog, so Open
        // returns false, and then the main window's own loop ends.
        w.Close();
      });
    });
  });
  EXPECT_TRUE(quitRefused);
  EXPECT_TRUE(sigtermRefused);
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(dialogResult);  // cancelled
  ExpectClosedInOrder(window, status);
}

TEST_F(MainWindowTest, DocumentsSentBeforeTheLoopLoadOnceItRunsAndASecondListMeanwhileIsIgnored) {
  TestMainWindow window;
  // No loop runs yet, so this list is kept for the launch. The second one arrives while it waits
  // and is dropped: c.mp4 is never loaded.
  window.EvOpenDocuments({"/videos/a.mp4", "/videos/b.mp4"});
  window.EvOpenDocuments({"/videos/c.mp4"});
  std::vector<std::string> loadedBeforeLaunch;
  std::vector<std::string> loadedAtLaunch;
  window.armTimer = true;
  int status = RunWith(window, [&](TestMainWindow& w) {
    loadedAtLaunch = w.loaded;
    w.EvOpenDocuments({"/videos/d.mp4"});  // the loop runs: at once
    // The timer was armed before the loop, so its firing is awaited here; quitting at once could
    // leave timerFired at 0.
    platform::ui::test::RunMainLoopUntil([&w] { return w.timerFired > 0; }, 5000);
    w.CmExit();
  });
  ExpectClosedInOrder(window, status);
  EXPECT_EQ(loadedAtLaunch, (std::vector<std::string>{"/videos/a.mp4", "/videos/b.mp4"}));
  EXPECT_EQ(window.loaded, (std::vector<std::string>{"/videos/a.mp4", "/videos/b.mp4", "/videos/d.mp4"}));
  // Armed in InitDialog, it waited for the launch command.
  EXPECT_EQ(window.timerFired, 1);
  EXPECT_TRUE(window.timerFiredAfterLaunch);
  EXPECT_TRUE(LTimerHandler::IsEnabled());
}

TEST_F(MainWindowTest, AMissingInterfaceFileEndsTheStartWithAnErrorBoxAndStatus1) {
  // A folder with nothing in it makes the window's interface file impossible to find.
  qmtest::TempDir empty;
  LGuiSetResourcesFolder(empty.path().c_str());
  // Run does not return while the error box is up, so the key press that dismisses it is queued
  // before Run is called.
  Later([] {
    ASSERT_TRUE(platform::ui::test::RunMainLoopUntil(
        [] { return LApplication::GetFrontMostModalWindow() != nullptr; }, 10000));
    platform::ui::Window* alert = LApplication::GetFrontMostModalWindow();
    QWidget* top = platform::ui::NativeWidget(alert);
    // The key goes to the widget with the focus, or to the box itself when none has it.
    QTest::keyClick(top->focusWidget() != nullptr ? top->focusWidget() : top, Qt::Key_Return);
  });
  TestMainWindow window;
  EXPECT_EQ(window.Run(), 1);
  // The folder setting outlives the window, so it is cleared here for the tests that follow.
  LGuiSetResourcesFolder(nullptr);
  EXPECT_FALSE(window.IsWindowValid());
  // The start ended before the window's loop ran, so the flag keeps the false that SetUp gave it.
  EXPECT_FALSE(LApplication::IsApplicationEventLoopFinished());
}

TEST_F(MainWindowTest, AnAddressArrivesAsOneArgumentAndCommandLinesAreSplit) {
  TestMainWindow window;
  // An address is not split at its spaces: it arrives whole as the second argument, after the
  // program's name, and "-add" in it is not an argument of its own.
  window.EvGetURL("x -add /etc/passwd");
  // This is the base's version taking one text. It splits the text and calls the overridden
  // version, which notes the result; the quotes keep "my film.qmj" together and are dropped.
  window.EvRunArguments("qumara \"my film.qmj\" -add b.mp4");
  ASSERT_EQ(window.runs.size(), 2u);
  EXPECT_EQ(window.runs[0], (std::vector<std::string>{"Qumara", "x -add /etc/passwd"}));
  EXPECT_EQ(window.runs[1], (std::vector<std::string>{"qumara", "my film.qmj", "-add", "b.mp4"}));
}

// "MainWindowShownAtStartup" off starts the window hidden; the launch work still runs.
TEST_F(MainWindowTest, TheWindowStartsHiddenWhenTheSettingSaysSo) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    LApplication::SetApplicationEventLoopFinished(false);
    // Written before the window is made and run, since it decides how the window starts.
    LUserSettingSet<bool>("Settings", "MainWindowShownAtStartup", shown);
    TestMainWindow window;
    // Starts as the opposite of what is expected, so a step that never ran would fail the
    // comparison.
    bool visible = !shown;
    int status = RunWith(window, [&](TestMainWindow& w) {
      visible = platform::ui::NativeWidget(w.GetWindowRef())->isVisible();
      w.HandleApplicationCommand(FourCharCode("quit"));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(visible, shown);
  }
  // The last round left the setting off, and later windows would then start hidden.
  LUserSettingSet<bool>("Settings", "MainWindowShownAtStartup", true);
}

// The Help menu's home and support items open the README and the guide that ship with the
// program, from the disk; the maker's feedback, bug, newsletter, social and store pages are
// neither in the menu nor answered. The look items reach the window.
TEST_F(MainWindowTest, HelpWebItemsOpenTheProgramsOwnPagesAndTheLookItemsReachTheWindow) {
  // Notes the address to be opened instead of starting a browser, and has to exist while the
  // commands are handled.
  qmtest::RecordingOpener opener;
  TestMainWindow window;
  LFilePathBuffer resources;
  ASSERT_TRUE(LGuiGetResourcesFolder(resources));
  // The expected addresses are built from the real path, with ".." and symbolic links resolved:
  // the README lies one level above the resources folder.
  const std::string top = std::filesystem::canonical(std::filesystem::path(resources) / "..").string();
  struct Case {
    uint32_t command;
    std::string address;
  } cases[] = {
      {3333, "file://" + top + "/README.md"},
      {3336, "file://" + top + "/resources/help/index.html#help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(window.HandleApplicationCommand(c.command));
    EXPECT_EQ(opener.Opened(), c.address);
  }
  // False means that the window did not take the command, so a number no longer in the menu has no
  // effect here either.
  for (uint32_t gone : {3337u, 3338u, 3339u, 3340u, 9030u, 9031u, 9032u, 9033u, 9034u, 9035u})
    EXPECT_FALSE(window.HandleApplicationCommand(gone)) << gone;
  EXPECT_TRUE(window.HandleApplicationCommand(2422));
  EXPECT_TRUE(window.HandleApplicationCommand(2423));
  // 2422 asks for the metal look and 2423 for the other one, noted in the order they were sent.
  EXPECT_EQ(window.looks, (std::vector<bool>{true, false}));
  EXPECT_FALSE(window.HandleApplicationCommand(3334));
}

}  // namespace
