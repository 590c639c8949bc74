/*
 * Runs the real main window against fake panels, handlers, services and an export queue that write
 * each call into one shared log, so the tests can compare what happened and in which order. The
 * Make... overrides of TestMainDialog put the fakes in place while the window is built.
 * MainDialogTest::RunWith then runs the window's own loop and carries out the test's step once the
 * window is launched. A step has to end with CmExit, because Run returns only when the window
 * closes; results are therefore copied to locals in the step and checked after it.
 */
#include "app/main_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "llib/gui/screen.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/window_settings_store.h"
#include "llib/media/ffmpeg_manager.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

using qmtest::Later;
using Log = std::vector<std::string>;

// The log belongs to the window under test and is held by reference, so entries from different
// fakes fall into one sequence. DestroyDialog also runs the real one, as the bins are a working
// panel here apart from the logging.
class FakeBins : public QMClipBinsPanel {
public:
  explicit FakeBins(Log& log) : log_(log) {}
  void ClearSelection() override { log_.push_back("bins clear"); }
  void DestroyDialog() override {
    log_.push_back("bins destroyed");
    QMClipBinsPanel::DestroyDialog();
  }

private:
  Log& log_;
};

// Unlike the bins, it stops at the log and never calls the base class. Both instances of a kind,
// docked and floating, log under the same name, so a log line tells clip from sequence preview but
// not which instance acted.
class FakePreview : public QMClipPreviewPanel {
public:
  FakePreview(Log& log, int kind) : log_(log), kind_(kind) {}
  void CloseClip() override { log_.push_back(Name() + " close"); }
  void TakeClipFrom(QMClipPreviewPanel&, bool withPosition) override {
    log_.push_back(Name() + (withPosition ? " take with position" : " take"));
  }
  void StopPlaying() override { log_.push_back(Name() + " stop"); }
  void DestroyDialog() override { log_.push_back(Name() + " destroyed"); }

private:
  std::string Name() const { return kind_ == 1 ? "clip preview" : "sequence preview"; }
  Log& log_;
  int kind_;
};

// MoveSelection logs its two steps in the order along, across, so "move -1 0" is one step back
// along the sequence and none across.
class FakeSequenceViews : public QMSequenceViewsPanel {
public:
  explicit FakeSequenceViews(Log& log) : log_(log) {}
  void ClearSelection() override { log_.push_back("sequence clear"); }
  void MoveSelection(int along, int across) override {
    log_.push_back("move " + std::to_string(along) + " " + std::to_string(across));
  }
  void DestroyDialog() override {
    log_.push_back("sequence views destroyed");
    QMSequenceViewsPanel::DestroyDialog();
  }

private:
  Log& log_;
};

class FakeHandlers : public QMMainDialogHandlers {
public:
  FakeHandlers(Log& log, QMProject& project) : log_(log), project_(project) {}
  // Adds a real sequence to the project besides logging, since the window's tabs are built from
  // the project and the test counts them afterwards.
  void CmAddNewSequence() override {
    log_.push_back("new sequence");
    project_.AddSequence();
  }
  void ClearSequenceMarkedRegion() override { log_.push_back("marked region clear"); }
  void EvTrackClipSelection() override { log_.push_back("selection"); }

private:
  Log& log_;
  QMProject& project_;
};

// Nothing is stopped, saved or deleted; the entries only show where each step falls in the closing
// order.
class FakeServices : public QMMainDialogServices {
public:
  explicit FakeServices(Log& log) : log_(log) {}
  void DeletePreviousAutosave() override { log_.push_back("autosave deleted"); }
  void StopEngineQueues() override { log_.push_back("engine stopped"); }
  void SaveCacheIndex() override { log_.push_back("cache index saved"); }
  void ReleaseMediaAndLocks() override { log_.push_back("media released"); }
  void ClearCache() override { log_.push_back("cache cleared"); }

private:
  Log& log_;
};

// The test sets working to play a running export. CancelAll clears it, so a window that asks again
// after cancelling finds the queue idle.
class FakeExportQueue : public QMExportQueueControl {
public:
  explicit FakeExportQueue(Log& log) : log_(log) {}
  void Start(LQueuedNotifyDataHandler&) override {}
  bool IsWorking() const override { return working; }
  void ShowQueueWindow() override { log_.push_back("queue shown"); }
  void CancelAll() override {
    working = false;
    log_.push_back("exports cancelled");
  }
  void Shutdown() override { log_.push_back("export queue shut down"); }
  bool working = false;

private:
  Log& log_;
};

// Stays valid after ClosePopup, so one popup can take several keys in a row. A test that registers
// one must take it back before the popup goes out of scope.
class FakePopup : public QMKeyPopup {
public:
  explicit FakePopup(Log& log) : log_(log) {}
  bool IsValid() const override { return true; }
  void EvKeyDown(LKey key) override { log_.push_back("popup key " + std::to_string(key)); }
  void ClosePopup(bool apply) override { log_.push_back(apply ? "popup applied" : "popup closed"); }

private:
  Log& log_;
};

// Boxes that would wait for a person are answered here: the welcome dialog returns 0, errors are
// collected, and the export question gets waitForExports.
class TestMainDialog : public MainDialog {
public:
  // Nobody answers the welcome dialog here: the start-up road passes it.
  int RunWelcomeDialog(std::string&) override { return 0; }
  // The base class builds the window first; the edit is added to the finished frame as a place for
  // the keyboard focus, and beforeLoop runs last, when the step may be queued.
  void InitDialog() override {
    MainDialog::InitDialog();
    AddInput(kEdit, LInputFlags{}, 300, 200, 100);
    if (beforeLoop)
      beforeLoop(*this);
  }
  // Recorded before it is carried out, so a command is in the list even if handling it leads to
  // others, which then follow it.
  void Command(int command, int notification) override {
    commands.push_back(command);
    MainDialog::Command(command, notification);
  }
  std::unique_ptr<QMClipBinsPanel> MakeBinsPanel() override { return std::make_unique<FakeBins>(log); }
  std::unique_ptr<QMClipPreviewPanel> MakeClipPreviewPanel(int kind) override {
    return std::make_unique<FakePreview>(log, kind);
  }
  std::unique_ptr<QMSequenceViewsPanel> MakeSequenceViews() override {
    return std::make_unique<FakeSequenceViews>(log);
  }
  std::unique_ptr<QMMainDialogHandlers> MakeHandlers() override {
    return std::make_unique<FakeHandlers>(log, *GetData().GetProject());
  }
  std::unique_ptr<QMMainDialogServices> MakeServices() override { return std::make_unique<FakeServices>(log); }
  // The window owns the queue; the raw pointer is kept only so that a step can set its state, and
  // is good for as long as the window keeps the queue.
  std::unique_ptr<QMExportQueueControl> MakeExportQueueControl() override {
    auto queue = std::make_unique<FakeExportQueue>(log);
    exportQueue = queue.get();
    return queue;
  }
  void DisplayError(const char* message, const char* title) override {
    errors.push_back(std::string(title) + ": " + message);
  }
  // True means wait, which keeps the window open; false means cancel the exports and go on
  // closing.
  bool AskWaitForExports(const char* message, const char* title) override {
    questions.push_back(std::string(title) + ": " + message);
    return waitForExports;
  }
  // What the frame's key routing does with the key, without the desktop in between.
  void Key(LKey key) { EvKeyDown(key); }

  static constexpr int kEdit = 7001;
  std::function<void(TestMainDialog&)> beforeLoop;
  Log log;
  std::vector<int> commands;
  std::vector<std::string> errors;
  std::vector<std::string> questions;
  FakeExportQueue* exportQueue = nullptr;
  bool waitForExports = true;
};

// A 1920 x 1080 screen, so that the main window's sizes are its own and not the screen's. The
// screen is the application object's, which the first window test of the process makes: so
// every test of this program has this screen, whichever runs first.
class LargeScreen : public testing::Environment {
public:
  void SetUp() override {
    // The platform is chosen when the application object is made, so a setting written after that
    // would have no effect; the assert catches such an order.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const std::string config = qmtest::TestRoot() + "/screen.json";
    ASSERT_TRUE(qmtest::WriteFile(config, R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920,
        "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"));
    // Overwrites a platform already set in the environment, which would otherwise bring its own
    // screen size.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
  }
};
// Registered while the program's globals are set up, before any test runs. The test framework
// takes ownership of the object, so nothing here deletes it.
testing::Environment* const kLargeScreen = testing::AddGlobalTestEnvironment(new LargeScreen);

class MainDialogTest : public qmtest::ModalWindowTest {
protected:
  // The finished flag is shared by the whole process; reset here, an earlier test's closed window
  // does not end the next one's loop.
  void SetUp() override {
    ModalWindowTest::SetUp();
    LApplication::SetApplicationEventLoopFinished(false);
  }
  // Runs the window to its end and returns its status. The step is queued from InitDialog and
  // first waits for IsLaunched, since InitDialog is still before the loop; it is captured by value
  // because it runs after beforeLoop has returned. The window is captured by reference and
  // outlives the loop. The watchdog covers a step that never closes the window.
  int RunWith(TestMainDialog& window, std::function<void(TestMainDialog&)> step) {
    window.beforeLoop = [step](TestMainDialog& w) {
      Later([&w, step] {
        platform::ui::test::RunMainLoopUntil([&w] { return w.IsLaunched(); }, 5000);
        step(w);
      });
    };
    qmtest::ModalWatchdog watchdog(window, 30000);
    return window.Run();
  }
  static int Stored(const char* key) {
    int value = -1;
    LWindowSettingsStore::Current().GetInt("MainWindow", key, &value);
    return value;
  }
};

// On a 1920 x 1080 monitor with its corner at 0, 0 the window is 1536 x 864 and stands at (1920 -
// 1536) / 2 = 192 and (1080 - 864) / 2 = 108.
TEST_F(MainDialogTest, AFirstStartOpensAtEightyPerCentCentredAndTheSizeComesBack) {
  LRectangle monitor;
  ASSERT_TRUE(LScreen::GetPrimaryMonitorProperties(monitor));
  const int mw = monitor.right - monitor.left, mh = monitor.bottom - monitor.top;
  int first[4] = {};
  {
    // A block of its own: this window is gone before new sizes are stored below, so its closing
    // cannot write over them.
    TestMainDialog window;
    int status = RunWith(window, [&](TestMainDialog& w) {
      // Read while the window is still open, so the place and size must be stored by the time it
      // is launched, not only on exit.
      first[0] = Stored("X"), first[1] = Stored("Y"), first[2] = Stored("Width"), first[3] = Stored("Height");
      w.CmExit();
    });
    EXPECT_EQ(status, 0);
  }
  const int width80 = static_cast<int>(mw * 0.8), height80 = static_cast<int>(mh * 0.8);
  EXPECT_EQ(first[2], width80);
  EXPECT_EQ(first[3], height80);
  EXPECT_EQ(first[0], monitor.left + (mw - width80) / 2);
  EXPECT_EQ(first[1], monitor.top + (mh - height80) / 2);
  // The next start takes what is stored.
  LWindowSettingsStore::Current().SetInt("MainWindow", "Width", 1300);
  LWindowSettingsStore::Current().SetInt("MainWindow", "Height", 800);
  int width = 0, height = 0;
  TestMainDialog again;
  RunWith(again, [&](TestMainDialog& w) {
    w.LWindow::GetClientSize(width, height);
    w.CmExit();
  });
  // Checks the screen itself: on a smaller one the sizes above would come from the monitor and
  // prove little about the window.
  EXPECT_EQ(mw, 1920);
  EXPECT_EQ(width, 1300);
  EXPECT_GE(height, 800);
  EXPECT_EQ(Stored("Width"), 1300);  // and kept at the end
  EXPECT_EQ(Stored("Height"), 800);
}

// Measures the same frame twice, with all three panels docked and with all undocked. Values that
// the step should fill mostly start at something it would not produce, such as -1.
TEST_F(MainDialogTest, TheFrameHasItsToolbarTabBarsStatusBarAndPanelsLaidOutByDockState) {
  TestMainDialog window;
  bool toolbar = false, plusWithoutClose = false;
  int statusParts = 0, sequenceTabs = 0;
  int viewsTopAllDocked = 0, viewsTopNoneDocked = -1, tabBarTop = -1, bar1Shown = -1;
  int status = RunWith(window, [&](TestMainDialog& w) {
    toolbar = w.FindControlHandle(MainDialog::kToolBarId) != nullptr && w.GetCurrentTab() == 1;
    statusParts = w.GetPartCount();
    sequenceTabs = w.GetSequenceTabBar().GetTabCount();
    // The "+" tab is the last one, so its index is one less than the count.
    LTab* plus = w.GetSequenceTabBar().GetTabAtIndex(sequenceTabs - 1);
    plusWithoutClose = plus != nullptr && !plus->bShowCloseButton && std::string(plus->szText) == "+";
    viewsTopAllDocked = w.FindControlHandle(MainDialog::kSequenceTabBarId)->GetFrame().y;
    // With all three floating nothing is left between the toolbar and the sequence views, so the
    // views' tab bar moves up to the toolbar's lower edge.
    w.GetBins().UnDock();
    w.GetClipPreview().UnDock();
    w.GetSequencePreview().UnDock();
    viewsTopNoneDocked = w.FindControlHandle(MainDialog::kSequenceTabBarId)->GetFrame().y;
    tabBarTop = w.FindControlHandle(MainDialog::kToolBarId)->GetFrame().y + LTabbedToolBar::kHeight;
    bar1Shown = w.FindControlHandle(MainDialog::kBar1Id)->IsVisible();
    w.CmExit();
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(toolbar);
  EXPECT_EQ(statusParts, 4);
  EXPECT_EQ(sequenceTabs, 2);  // the project's sequence and "+"
  EXPECT_TRUE(plusWithoutClose);
  // y grows downwards: the docked panels push the sequence tab bar to a larger y.
  EXPECT_GT(viewsTopAllDocked, viewsTopNoneDocked);
  EXPECT_EQ(viewsTopNoneDocked, tabBarTop);  // the whole area below the toolbar
  EXPECT_EQ(bar1Shown, 0);
}

// Each part clears the log, sends keys and copies the log to its own variable, so that entries
// from start-up or from an earlier part do not mix in.
TEST_F(MainDialogTest, KeysGoToThePopupsFirstThenEscapeEditsArrowsAndForwardDelete) {
  TestMainDialog window;
  Log escape, escapeInEdit, arrowsUnfocused, arrowsFocused, effects, volume;
  std::string typed;
  bool deleteRan = false;
  int status = RunWith(window, [&](TestMainDialog& w) {
    w.log.clear();
    w.Key(0x35000000);
    escape = w.log;

    w.log.clear();
    // With the edit focused, Space and A must arrive as typed text, " a", and not be taken by the
    // window.
    w.SetFocus(TestMainDialog::kEdit);
    qmtest::PressKey(w, Qt::Key_Space);
    qmtest::PressKey(w, Qt::Key_A);
    char text[64] = {};
    w.GetText(TestMainDialog::kEdit, text, sizeof text);
    typed = text;
    // Goes through a real key event, unlike Key, and must give the same four entries as the direct
    // call above.
    qmtest::PressKey(w, Qt::Key_Escape);  // Escape even with the edit focused
    escapeInEdit = w.log;

    w.log.clear();
    // Neither press may log a move: first the edit has the focus, then the window itself has it,
    // but the sequence area is not yet marked as focused.
    w.Key(0x7C000000);  // with the edit focused and the sequence not
    w.SetFocus(w.GetWindowRef());
    w.Key(0x7C000000);
    arrowsUnfocused = w.log;
    w.SetSequenceAreaFocused(true);
    w.log.clear();
    // Four keys give eight entries, as each move is followed by one "selection". The order is
    // across +1, across -1, along -1, along +1.
    for (uint32_t key : {0x7D000000u, 0x7E000000u, 0x7B000000u, 0x7C000000u})
      w.Key(key);
    w.Key(0x7C000000 | LKey::kShift);  // with a modifier: not a move
    arrowsFocused = w.log;

    w.commands.clear();
    w.Key(0x75000000);
    // Only the first command is compared, so commands that follow from it do not matter; empty()
    // is tested first because front() on an empty vector is undefined.
    deleteRan = !w.commands.empty() && w.commands.front() == 1109;

    FakePopup effectsPopup(w.log), volumePopup(w.log);
    w.log.clear();
    // Both popups are registered and write to the same log; exactly two entries for two keys show
    // that the effects popup takes them and the volume popup gets none.
    w.SetEffectsPopup(&effectsPopup);
    w.SetVolumePopup(&volumePopup);
    w.Key(0x35000000);
    w.Key(0x75000000);
    effects = w.log;
    // With the effects popup gone the volume popup is next. It is not passed the keys: the log has
    // "popup closed" and "popup applied" for three keys, so one of them leaves no entry.
    w.SetEffectsPopup(nullptr);
    w.log.clear();
    w.Key(0x35000000);
    w.Key(0x24000000);
    w.Key(0x75000000);
    volume = w.log;
    // The popups are locals of this step, so the window must let go of them before it closes and
    // the step returns.
    w.SetVolumePopup(nullptr);
    w.CmExit();
  });
  EXPECT_EQ(status, 0);
  // The order counts as well: the selections go first, then the marked region, then the clip
  // preview is closed.
  const Log cleared{"bins clear", "sequence clear", "marked region clear", "clip preview close"};
  EXPECT_EQ(escape, cleared);
  EXPECT_EQ(typed, " a");
  EXPECT_EQ(escapeInEdit, cleared);
  EXPECT_TRUE(arrowsUnfocused.empty());
  EXPECT_EQ(arrowsFocused, (Log{"move 0 1", "selection", "move 0 -1", "selection", "move -1 0", "selection",
                                "move 1 0", "selection"}));
  EXPECT_TRUE(deleteRan);
  EXPECT_EQ(effects, (Log{"popup key " + std::to_string(0x35000000), "popup key " + std::to_string(0x75000000)}));
  EXPECT_EQ(volume, (Log{"popup closed", "popup applied"}));
}

TEST_F(MainDialogTest, WithoutTheDecodingLibrariesOneBoxNamesThePackagesAndTheWindowOpens) {
  qmtest::TempDir dir;
  // An existing folder with nothing in it: a lookup there succeeds as a folder but finds no
  // library.
  const std::string empty = dir.file("empty");
  ASSERT_EQ(mkdir(empty.c_str(), 0700), 0);
  // A process binds its decoding libraries once, for good: the window opens in a new run of
  // this program, which has bound none yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process, where a failed EXPECT would not reach the parent. Each
  // fault is therefore added to a string, printed to stderr, and turned into exit code 1; an empty
  // string gives 0. The empty pattern accepts any output. Exactly one error box is wanted, naming
  // libavcodec59 and without the word "download". _exit leaves at once, without running the
  // destructors of globals.
  EXPECT_EXIT(
      {
        std::string failed;
        if (!LFFMPEGManager::SetLibraryFolders({empty}, false))
          failed += "the library folders could not be set; ";
        TestMainDialog window;
        bool opened = false;
        int status = RunWith(window, [&](TestMainDialog& w) {
          opened = w.IsWindowValid() && w.GetWindowRef()->IsVisible();
          w.CmExit();
        });
        if (status != 0 || !opened)
          failed += "the window did not open and close; ";
        if (window.errors.size() != 1)
          failed += std::to_string(window.errors.size()) + " error boxes; ";
        else if (window.errors[0].find("libavcodec59") == std::string::npos ||
                 window.errors[0].find("download") != std::string::npos)
          failed += "the box said: " + window.errors[0];
        fprintf(stderr, "%s\n", failed.c_str());
        _exit(failed.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(MainDialogTest, ClosingWithExportsRunningAsksAndWaitingKeepsTheWindowThenTheEndRunsInOrder) {
  // Without this setting the last entry expected below, "cache cleared", would depend on the
  // stored default.
  LUserSettingSet<bool>("Settings", "RemoveCacheOnExit", true);
  TestMainDialog window;
  bool keptOpen = false;
  Log beforeClose;
  int status = RunWith(window, [&](TestMainDialog& w) {
    w.exportQueue->working = true;
    // waitForExports is still true here, so CmExit must return false and leave the window valid.
    keptOpen = !w.CmExit() && w.IsWindowValid();
    w.waitForExports = false;
    // Cleared after the first try, so the expected log covers the second one alone, from its
    // "queue shown" on.
    w.log.clear();
    w.CmExit();
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(keptOpen);
  // One question for each try; an assert, because the first is read by index next.
  ASSERT_EQ(window.questions.size(), 2u);
  EXPECT_EQ(window.questions[0],
            "Exports in Progress: Some exports have not completed yet. Do you want to cancel them or wait for them "
            "to finish?");
  // The whole order is compared. Playing stops before the engine does, engine and export queue are
  // stopped before the panels are destroyed, media is released only after the panels are gone, and
  // the cache index is saved before the cache is cleared.
  EXPECT_EQ(window.log, (Log{"queue shown", "exports cancelled", "clip preview stop", "sequence preview stop",
                             "autosave deleted", "engine stopped", "export queue shut down",
                             "sequence preview destroyed", "clip preview destroyed", "bins destroyed",
                             "sequence views destroyed", "cache index saved", "media released", "cache cleared"}));
}

TEST_F(MainDialogTest, ThePlusTabMakesASequenceThroughTheHandlersAndTabsKeepTheirDividerPlaces) {
  // Small enough that the room kept for the previews and the sequence views decides.
  LWindowSettingsStore::Current().SetInt("MainWindow", "X", 0);
  LWindowSettingsStore::Current().SetInt("MainWindow", "Width", 1100);
  LWindowSettingsStore::Current().SetInt("MainWindow", "Height", 700);
  TestMainDialog window;
  int tabsAfter = 0;
  bool newSelected = false;
  Log log;
  int bar1Home = 0, bar1Sequence = 0, bar1HomeAgain = 0, width = 0, height = 0, bar1Dragged = 0, bar3Dragged = 0;
  int status = RunWith(window, [&](TestMainDialog& w) {
    LTabBar& tabs = w.GetSequenceTabBar();
    tabs.SelectTabAtIndex(tabs.GetTabCount() - 1);
    w.log.clear();
    // The tab is selected first and the log cleared, then the command makes the window act on the
    // selected tab; "new sequence" can thus come only from the command.
    w.Command(2553, 0);
    log = w.log;
    tabsAfter = tabs.GetTabCount();
    // The new tab takes index 1, between the first sequence and "+", which gives three tabs. Its
    // dataTag must be the handle of the sequence the project now has selected.
    newSelected = tabs.pSelectedTab != nullptr && tabs.pSelectedTab->dataTag != 0 &&
                  tabs.pSelectedTab->dataTag == w.GetData().GetProject()->GetSelectedSequence() &&
                  tabs.GetSelectedTabIndex() == 1;

    w.LWindow::GetClientSize(width, height);
    bar1Home = w.GetBar1().GetControlPosition();
    // Stored for tab 12 while tab 10 is showing: ratios are kept per toolbar tab, so the bar moves
    // only when the command below changes the tab. At a width of 1100 it stands at 363 for 0.33
    // and at 330 for 0.30.
    w.GetBar1().SetRatio(12, 0.30);
    w.Command(12, 0);  // the Sequence tab
    bar1Sequence = w.GetBar1().GetControlPosition();
    w.Command(10, 0);
    bar1HomeAgain = w.GetBar1().GetControlPosition();

    // Dragged past their limits: the next layout of the same size keeps them within.
    w.GetBar1().SetRange(0.15, 0.85);
    w.GetBar1().SetControlPosition(width);
    w.GetBar3().SetRange(0.15, 0.85);
    w.GetBar3().SetControlPosition(height);
    // The range alone would let the bar stand as far as 0.85, or 935 of 1100; it is the layout
    // that pulls it back to 1100 - 710 = 390.
    w.RelayoutControls(w);
    bar1Dragged = w.GetBar1().GetControlPosition();
    bar3Dragged = w.GetBar3().GetControlPosition();
    w.CmExit();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(log, (Log{"new sequence"}));
  EXPECT_EQ(tabsAfter, 3);
  EXPECT_TRUE(newSelected);
  EXPECT_EQ(bar1Home, static_cast<int>(width * 0.33));
  EXPECT_EQ(bar1Sequence, static_cast<int>(width * 0.30));
  EXPECT_EQ(bar1HomeAgain, bar1Home);
  EXPECT_EQ(bar1Dragged, width - 710);
  // At a height of 700 the bar must end above 350 and no further than 375: pulled back, but not
  // thrown to the top.
  EXPECT_LE(bar3Dragged, height - 325);
  EXPECT_GT(bar3Dragged, height / 2);
  // The corrected place is also what is stored for tab 10, cut to whole per cents: 390 / 1100 is
  // 35.45 per cent, so 0.35.
  EXPECT_EQ(QMMoveBarRatio(1).GetRatio(10), static_cast<int>(100.0 * (width - 710) / width) / 100.0);
}

// Each relayout of the same size (a click in the timeline makes one) stores where the bars
// stand: kept whole as it was, not cut a per cent lower each time, which the next layout of
// another size or tab then applied, the bins a few pixels narrower every time.
TEST_F(MainDialogTest, RelayoutsOfTheSameSizeLeaveTheDividersWhereTheyStand) {
  LWindowSettingsStore::Current().SetInt("MainWindow", "X", 0);
  LWindowSettingsStore::Current().SetInt("MainWindow", "Width", 1280);
  LWindowSettingsStore::Current().SetInt("MainWindow", "Height", 800);
  TestMainDialog window;
  std::vector<int> bar1, bar2;
  int status = RunWith(window, [&](TestMainDialog& w) {
    // Each round notes the places, lays out twice at the same size, then changes the tab and back
    // so that the stored ratios are applied. A ratio of 0.33 at 1280 gives 422 pixels; 422 / 1280
    // is 32.97 per cent, which cut to 0.32 would bring the bar back at 409, and lower again in the
    // next round.
    for (int round = 0; round < 3; ++round) {
      bar1.push_back(w.GetBar1().GetControlPosition());
      bar2.push_back(w.GetBar2().GetControlPosition());
      w.RelayoutControls(w);
      w.RelayoutControls(w);
      w.Command(12, 0);  // another tab lays the bars out anew, and back
      w.Command(10, 0);
    }
    w.CmExit();
  });
  EXPECT_EQ(status, 0);
  ASSERT_EQ(bar1.size(), 3u);
  // Compared with the first round and not with a fixed number: the test is about drift, whatever
  // place the bars start from.
  EXPECT_EQ(bar1, std::vector<int>(3, bar1[0]));
  EXPECT_EQ(bar2, std::vector<int>(3, bar2[0]));
}

TEST_F(MainDialogTest, APreviewThatChangesDockStateHandsItsClipToTheOtherInstance) {
  // Written before the window is made, since the panel's dock state is looked at as soon as the
  // window is up.
  LUserSettingSet<bool>("ProjectWindowDockDialog", "Docked", false);  // the bins start floating
  TestMainDialog window;
  Log clip, sequence;
  bool binsFloating = false, clipAtLeftEdge = false;
  int status = RunWith(window, [&](TestMainDialog& w) {
    binsFloating = !w.GetBins().IsDocked() && w.GetBins().GetDockDialog().GetWindowRef()->IsVisible();
    // Both previews docked beside floating bins: the one preview area starts at the edge.
    clipAtLeftEdge = w.FindControlHandle(MainDialog::kPreviewTabBarId)->GetFrame().x == 0 &&
                     !w.FindControlHandle(MainDialog::kBar1Id)->IsVisible();
    w.log.clear();
    // One change of dock state gives one pair of entries: the take comes before the close, as the
    // clip must be handed over while the other instance still has it.
    w.GetClipPreview().UnDock();
    clip = w.log;
    w.log.clear();
    w.GetSequencePreview().UnDock();
    // Docking again hands the clip back, so the log holds the pair twice. The sequence preview
    // takes its clip without the position, the clip preview with it.
    w.GetSequencePreview().Dock();
    sequence = w.log;
    w.CmExit();
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(binsFloating);
  EXPECT_TRUE(clipAtLeftEdge);
  EXPECT_EQ(clip, (Log{"clip preview take with position", "clip preview close"}));
  EXPECT_EQ(sequence, (Log{"sequence preview take", "sequence preview close", "sequence preview take",
                           "sequence preview close"}));
}

}  // namespace
