/*
 * Drives real wizard windows through scripts and checks the pages visited, the buttons and the
 * result. Open blocks in its modal loop, so a test sets onOpen first, and the Wizard subclass
 * queues that script to run once the window is up. The script clicks, collects what it sees in
 * locals and ends the wizard; most expectations are compared after Run returns. Pages write their
 * calls to one shared journal, which makes the order across pages testable. The last fixture adds
 * a page that runs an operation until it is told to stop.
 */
#include "llib/gui/wizard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "llib/gui/application.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/wizard_process_base.h"

namespace {

using qmtest::ClickControl;
using qmtest::Later;
namespace ui = platform::ui;

// A page that says whether it is valid now and what happened to it, in the journal that
// all pages of a test share ("A+1" page 1 activated, "D-1" deactivated, "I1" initialised).
class Page : public LWizardPage {
public:
  Page(int number, std::string& journal) : number_(number), journal_(journal) {}
  bool valid = true;
  bool refuseOk = false;
  bool refuseCancel = false;
  // Lets a test act from inside Activate, for instance to end the wizard there.
  std::function<void()> onActivate;

  bool IsPageValid() override { return valid; }
  void Activate() override {
    Note("A+");
    if (onActivate)
      onActivate();
  }
  void Deactivate() override { Note("D-"); }
  void InitDialog() override { Note("I"); }
  bool CmOk() override { return !refuseOk; }
  bool CmCancel() override { return !refuseCancel; }

private:
  void Note(const char* what) { journal_ += std::string(what) + std::to_string(number_) + " "; }
  int number_;
  std::string& journal_;
};

// The wizard calls this with x 0 and y 59, which puts the check box at (20, 99).
void TwoButtons(LDialog& page, int x, int y, bool) {
  page.AddStatic(401, "Choose the output:", x + 20, y + 10, 300);
  page.AddCheckBox(402, "Open when done", x + 20, y + 40, 200, 20);
}

// A wizard with a script: onOpen runs inside the modal loop, and Next and Back click the real
// buttons and then drain the events, so the step is over when they return.
class Wizard : public LWizard {
public:
  std::function<void(Wizard&)> onOpen;
  void InitDialog() override {
    LWizard::InitDialog();
    // Queued rather than called, so that the script starts after InitDialog has returned. If the
    // window is gone by now, the script is not queued.
    if (onOpen && IsWindowValid())
      Later([this] { onOpen(*this); });
  }
  std::string Text(int id) {
    char text[260];
    GetButtonText(id, text, sizeof text);
    return text;
  }
  std::string Title() {
    char text[260];
    GetStaticText(kTitleId, text, sizeof text);
    return text;
  }
  void Next() {
    ClickControl(*this, kNextId);
    ui::test::RunPendingEvents();
  }
  void Back() {
    ClickControl(*this, kBackId);
    ui::test::RunPendingEvents();
  }
};

class WizardTest : public qmtest::ModalWindowTest {
protected:
  // A wizard of pages 0 .. n-1, titled "Page <i>", each 200 x 100 dialog units.
  void Build(int n) { Build(wizard_, n); }
  void Build(Wizard& wizard, int n) {
    // Each page is its own heap object, so the addresses the wizard keeps stay good while the
    // vector grows.
    for (int i = 0; i < n; ++i)
      pages_.push_back(std::make_unique<Page>(i, journal_));
    for (int i = 0; i < n; ++i)
      wizard.AddPage(*pages_[i], ("Page " + std::to_string(i)).c_str(), "Subtitle", 200, 100);
  }
  bool Run() { return Run(wizard_); }
  static bool Run(Wizard& wizard) {
    qmtest::ModalWatchdog watchdog(wizard);
    return wizard.Open(nullptr, "Export");
  }

  std::string journal_;
  std::vector<std::unique_ptr<Page>> pages_;
  Wizard wizard_;
};

// Walks forward and back over five pages with 0 and 2 not valid: 1, 3, 4, 3, 1, then forward to
// the end.
TEST_F(WizardTest, NextAndBackPassOverPagesThatAreNotValid) {
  Build(5);
  pages_[0]->valid = false;
  pages_[2]->valid = false;
  std::vector<std::string> seen;
  auto note = [&](Wizard& w) {
    seen.push_back(std::to_string(w.GetCurrentPageIndex()) + " " + w.Title() + " next=" + w.Text(LWizard::kNextId) +
                   " back=" + (w.IsControlEnabled(LWizard::kBackId) ? "on" : "off"));
  };
  wizard_.onOpen = [&](Wizard& w) {
    note(w);   // the first valid page, Back on: it is not the first page
    w.Next();  // over page 2
    note(w);
    w.Next();
    note(w);  // the last page says Finish
    w.Back();
    note(w);
    w.Back();  // over page 2 again
    note(w);
    w.Next();
    w.Next();
    w.Next();  // Finish
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(seen, (std::vector<std::string>{"1 Page 1 next=Next back=on", "3 Page 3 next=Next back=on",
                                            "4 Page 4 next=Finish back=on", "3 Page 3 next=Next back=on",
                                            "1 Page 1 next=Next back=on"}));
  EXPECT_EQ(journal_, "I1 A+1 D-1 I3 A+3 D-3 I4 A+4 D-4 A+3 D-3 A+1 D-1 A+3 D-3 A+4 D-4 ");
}

TEST_F(WizardTest, AHiddenNextIgnoresReturnWhilePagesMoveOnAndFinishThemselves) {
  Build(3);
  // Finish is called while ShowCurrentPage is still inside Activate, which exercises its check for
  // a closing window.
  pages_[2]->onActivate = [this] {
    wizard_.EnableFinishOnly();
    wizard_.Finish();
  };
  std::vector<int> seen;
  wizard_.onOpen = [&](Wizard& w) {
    w.ShowNextButton(false);
    // Next is hidden, so Return must leave the wizard on page 0. The direct NextOrFinish call
    // below does not look at the button and moves to page 1.
    qmtest::PressKey(w, Qt::Key_Return);
    ui::test::RunPendingEvents();
    seen.push_back(w.GetCurrentPageIndex());
    w.NextOrFinish();
    seen.push_back(w.GetCurrentPageIndex());
    // The last page ends the wizard from its Activate; a step after that does nothing.
    w.NextOrFinish();
    // Must do nothing, as the wizard is closing by now; a second Deactivate would show as another
    // D-2 in the journal.
    w.NextOrFinish();
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(journal_, "I0 A+0 D-0 I1 A+1 D-1 I2 A+2 D-2 ");
}

TEST_F(WizardTest, BackFromTheFirstValidPageStaysThereAndActivatesItAgain) {
  Build(3);
  pages_[0]->valid = false;
  int current = -1;
  wizard_.onOpen = [&](Wizard& w) {
    // Drops the entries from opening, so that only what Back causes is compared.
    journal_.clear();
    w.Back();
    current = w.GetCurrentPageIndex();
    // Back left the wizard open, so the script has to end the run itself; Cancel makes Run answer
    // false.
    ClickControl(w, kLCommandCancel);
  };
  EXPECT_FALSE(Run());
  EXPECT_EQ(current, 1);
  EXPECT_EQ(journal_, "D-1 A+1 ");
}

// One table of ways to end a wizard. The first switch sets up the script of a case, and the second
// checks what that script saw.
TEST_F(WizardTest, FinishingAndCancellingFollowThePages) {
  enum class Script { kNoValidPage, kOnePage, kFinishOnly, kRefusedNext, kRefusedCancel };
  struct Case {
    const char* name;
    Script script;
    int pages;
    bool result;
  };
  const Case cases[] = {
      {"no valid page: finished at once", Script::kNoValidPage, 3, true},
      {"one page says Finish at once", Script::kOnePage, 1, true},
      {"finish-only finishes with pages left", Script::kFinishOnly, 4, true},
      {"a page refusing Next keeps the wizard on it", Script::kRefusedNext, 2, false},
      {"a page refusing Cancel keeps the wizard open", Script::kRefusedCancel, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal_.clear();
    pages_.clear();
    // A new wizard for each case, because AddPage only appends and a shared one would keep the
    // pages of earlier cases.
    Wizard wizard;
    Build(wizard, c.pages);
    bool opened = false;
    std::string seen;
    switch (c.script) {
      case Script::kNoValidPage:
        for (auto& page : pages_)
          page->valid = false;
        break;
      case Script::kOnePage:
        wizard.onOpen = [&](Wizard& w) {
          seen = w.Text(LWizard::kNextId);
          w.Next();
        };
        break;
      case Script::kFinishOnly:
        wizard.onOpen = [&](Wizard& w) {
          w.EnableFinishOnly();
          seen = std::string(w.IsControlEnabled(kLCommandCancel) ? "cancel on" : "cancel off") +
                 (w.IsControlEnabled(LWizard::kBackId) ? " back on" : " back off");
          w.Next();
        };
        break;
      case Script::kRefusedNext:
        wizard.onOpen = [&](Wizard& w) {
          pages_[0]->refuseOk = true;
          w.Next();
          // Index 0 shows that the refused CmOk kept the page; Cancel then ends the run.
          seen = std::to_string(w.GetCurrentPageIndex());
          ClickControl(w, kLCommandCancel);
        };
        break;
      case Script::kRefusedCancel:
        wizard.onOpen = [&](Wizard& w) {
          pages_[0]->refuseCancel = true;
          ClickControl(w, kLCommandCancel);
          ui::test::RunPendingEvents();
          seen = w.IsWindowVisible() ? "open" : "closed";
          // The refusal is lifted so that the second Cancel can close the window and end the run.
          pages_[0]->refuseCancel = false;
          ClickControl(w, kLCommandCancel);
        };
        break;
    }
    // Wraps the case's script to record that it ran at all. The old function is captured by copy,
    // since a reference would make the wrapper call itself; it is empty when the case set no
    // script.
    wizard.onOpen = [&, inner = wizard.onOpen](Wizard& w) {
      opened = true;
      if (inner)
        inner(w);
    };
    EXPECT_EQ(Run(wizard), c.result);
    switch (c.script) {
      case Script::kNoValidPage:
        EXPECT_FALSE(opened);
        EXPECT_EQ(journal_, "");
        break;
      case Script::kOnePage:
        EXPECT_EQ(seen, "Finish");
        break;
      case Script::kFinishOnly:
        EXPECT_EQ(seen, "cancel off back off");
        // Finish came from page 0, so pages 1 to 3 were never built.
        EXPECT_EQ(journal_, "I0 A+0 D-0 ");
        break;
      case Script::kRefusedNext:
        EXPECT_EQ(seen, "0");
        break;
      case Script::kRefusedCancel:
        EXPECT_EQ(seen, "open");
        break;
    }
  }
}

TEST_F(WizardTest, APageWithoutHelpHidesItAndTheButtonsKeepTheirPlacesFromTheRight) {
  Build(1);
  Page second(1, journal_);
  // The same size as the first page, so the window keeps its size and the two rows can be
  // compared.
  wizard_.AddPage(second, "Second", "", 200, 100, false);
  struct Row {
    bool help;
    int nextRight, backRight, cancelRight, rowTop;
  };
  std::vector<Row> rows;
  wizard_.onOpen = [&](Wizard& w) {
    // The right edge of a control; the buttons line up by it, as their widths follow their texts.
    auto right = [&](int id) {
      int x = 0, y = 0, width = 0, height = 0;
      w.GetControlPixels(id, x, y, width, height);
      return x + width;
    };
    auto row = [&] {
      int x = 0, y = 0, width = 0, height = 0;
      w.GetControlPixels(LWizard::kNextId, x, y, width, height);
      rows.push_back({w.IsControlVisible(kLCommandHelp), right(LWizard::kNextId), right(LWizard::kBackId),
                      right(kLCommandCancel), y});
    };
    row();
    w.Next();
    row();
    ClickControl(w, kLCommandCancel);
  };
  EXPECT_FALSE(Run());
  // Stops here if a row is missing, because the lines below index both.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].help);
  EXPECT_FALSE(rows[1].help);
  // The window is 400 + 20 wide and 200 + 139 high.
  for (const Row& row : rows) {
    // Holds on both pages: Next ends at 404 and the row starts at 303, whatever the button's text
    // and with Help shown or not.
    EXPECT_EQ(row.nextRight, 420 - 16);
    EXPECT_EQ(row.rowTop, 339 - 36);
  }
  // "Finish" is wider than "Next": Back and Cancel move left with it.
  EXPECT_EQ(rows[1].backRight,
            rows[1].nextRight - LWindow::MeasureButtonWidthPixels("Finish") - 10);
  EXPECT_EQ(rows[1].cancelRight, rows[1].backRight - LWindow::MeasureButtonWidthPixels("Back") - 10);
}

TEST_F(WizardTest, APageDescribedByALayoutGetsItsControlsInItsOwnArea) {
  Build(1);
  Page described(1, journal_);
  // The wizard keeps the address of this description, so it has to live until Run returns. Its 300
  // by 160 are pixels and smaller than the first page, so the window stays 420 by 339.
  LDialog::OpenGenData data{300, 160, "Output", false, TwoButtons};
  wizard_.AddPage(described, data, "Output", "Where the movie goes");
  // A failed ASSERT in the script leaves only the lambda. This flag shows that the script got
  // through its checks.
  bool checked = false;
  wizard_.onOpen = [&](Wizard& w) {
    w.Next();
    ControlRef area = w.FindControlHandle(LWizard::kFirstAreaId + 1);
    ASSERT_NE(area, nullptr);
    ControlRef box = w.FindControlHandle(402);
    ASSERT_NE(box, nullptr);
    bool inside = false;
    // Climbs from the check box through its parents, so the area may be a direct or a distant one.
    for (ControlRef v = box; v != nullptr; v = v->GetSuperview())
      inside = inside || v == area;
    EXPECT_TRUE(inside);
    EXPECT_TRUE(w.IsControlVisible(LWizard::kFirstAreaId + 1));
    // The first page's area still exists after the step; it is only hidden.
    EXPECT_FALSE(w.IsControlVisible(LWizard::kFirstAreaId));
    int x = 0, y = 0, width = 0, height = 0;
    w.GetControlPixels(402, x, y, width, height);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 59 + 40);
    ClickControl(w, 402);
    EXPECT_TRUE(w.GetCheck(402));
    checked = true;
    w.Next();  // Finish
  };
  EXPECT_TRUE(Run());
  EXPECT_TRUE(checked);
}

}  // namespace

// ---- A page that runs an operation ----

namespace {

// The ids are the ones LWizardProcessBase picks for -1, so ScanPage needs no constructor
// arguments.
void ProcessPageLayout(LDialog& page, int x, int y, bool) {
  page.AddStatic(23602, "", x + 20, y + 10, 300);
  page.AddStatic(23603, "", x + 20, y + 30, 300);
  page.AddStatic(23604, "", x + 20, y + 50, 300);
  page.AddProgressBar(23605, x + 20, y + 80, 300);
}

class ScanPage : public LWizardProcessBase {
public:
  int starts = 0;
  bool stopped = false;
  std::vector<std::string> linesWhileRunning;
  std::vector<bool> enabledBeforeStart;
  int barWhileRunning = -1;

  void InitDialog() override {
    AddStatic(23602, "was here", 0, 0, 10);  // replaced: the layout made them
    LWizardProcessBase::InitDialog();
    // Taken right after the base class has disabled the three lines, before any report.
    for (int i = 0; i < 3; ++i)
      enabledBeforeStart.push_back(IsControlEnabled(GetStatusId(i)));
  }
  void Start() override {
    ++starts;
    SetStatus("Looking for burners", 0);
    SetStatus("Drive 1", 1);
    SetStatus("SCSI bus 0", 2);
    SetStatus("ignored", 3);
    SetProgress(0.5);
    for (int i = 0; i < 3; ++i) {
      char text[260];
      GetStaticText(GetStatusId(i), text, sizeof text);
      linesWhileRunning.push_back(text);
    }
    // A fraction of 0.5 is expected to read 50 on the bar.
    barWhileRunning = FindControlHandle(GetProgressId())->GetValue();
    // Stands for the work. The waits handle events, which is how the Cancel click gets in and
    // raises the stop flag; without it the loop would not end.
    while (ProcessWait(10) != kLWaitStopRequested) {
    }
    stopped = IsToStop();
  }
};

// A first page, then the page that runs an operation.
class ProcessPageTest : public WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    // Page 0 is an ordinary one, so the operation's page has index 1 and the tests reach it with
    // Next.
    Build(1);
    wizard_.AddPage(scan, data_, "Burners", "Looking for drives");
  }
  LDialog::OpenGenData data_{300, 120, "Scan", false, ProcessPageLayout};
  ScanPage scan;
};

TEST_F(ProcessPageTest, AProcessPageStartsOnceShownReportsAndStopsOnCancel) {
  wizard_.onOpen = [&](Wizard& w) {
    // Cancel while the operation runs, from inside its waits.
    QTimer::singleShot(50, [&] { ClickControl(w, kLCommandCancel); });
    // The Cancel timer is set before this call, because draining the events may run Start, and
    // Next then returns only after the operation has stopped.
    w.Next();
  };
  EXPECT_FALSE(Run());
  EXPECT_EQ(scan.starts, 1);
  EXPECT_TRUE(scan.stopped);
  EXPECT_EQ(scan.enabledBeforeStart, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(scan.linesWhileRunning, (std::vector<std::string>{"Looking for burners", "Drive 1", "SCSI bus 0"}));
  EXPECT_EQ(scan.barWhileRunning, 50);
}

TEST_F(ProcessPageTest, LeavingAProcessPageBeforeItStartedStartsNothing) {
  wizard_.onOpen = [&](Wizard& w) {
    // Next and Back in the same turn of the loop: the start timer has not fired yet.
    ClickControl(w, LWizard::kNextId);
    // Next activated the page and armed its zero timer; Back deactivates it, which resets the
    // timer before the events are drained. Start is therefore never called.
    ClickControl(w, LWizard::kBackId);
    ui::test::RunPendingEvents();
    ClickControl(w, kLCommandCancel);
  };
  EXPECT_FALSE(Run());
  EXPECT_EQ(scan.starts, 0);
}

}  // namespace
