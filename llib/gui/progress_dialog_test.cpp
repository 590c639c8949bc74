/*
 * Opens real progress windows over a main window, clicks their buttons and reads back their
 * controls. Since a modal loop or a wait blocks the test body, the clicks and checks that belong
 * inside it are queued beforehand, by Script, AnswerAlert or qmtest::Later, and run from the main
 * loop. They store what they saw in local variables, which the body compares once the blocking
 * call has returned. Some tests run a job on a worker thread, others drive the dialog directly
 * from the main thread.
 */
#include "llib/gui/progress_dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "llib/gui/alert.h"
#include "llib/gui/application.h"
#include "llib/gui/process_dialog.h"
#include "llib/gui/test_control_window.h"
#include "llib/unix/process_thread.h"
#include "llib/unix/signal_object.h"
#include "platform/ui/standard_alert.h"
#include "testsupport/test_support.h"

namespace {

using platform::ui::Window;
namespace ui = platform::ui;
using std::chrono::milliseconds;

// Null while an alert or no modal window is in front: the cast yields null for a null pointer and
// for any window object that is not a progress dialog.
LProgressDialog* FrontProgressDialog() {
  return dynamic_cast<LProgressDialog*>(LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()));
}

std::string StaticText(LWindow& window, int id) {
  char text[260];
  window.GetStaticText(id, text, sizeof text);
  return text;
}

// Runs the steps one after the other on the main loop, each once its condition holds: inside
// whatever wait or modal loop runs then.
class Script {
public:
  // ready is asked again on every timer tick until it holds, so it should only look; act runs
  // once.
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // Ticks that come too early, after the last step or inside a running step do nothing.
      if (busy_ || next_ >= steps_.size() || !steps_[next_].ready())
        return;
      busy_ = true;  // a step may run a nested loop in which the timer fires again
      // The index moves on before the step runs, so Done is already true while the last step is
      // still working.
      steps_[next_++].act();
      busy_ = false;
    });
    // Polls every 5 ms, which is short beside the 150 ms that the import job spends tidying up.
    timer_.start(5);
  }
  bool Done() const { return next_ >= steps_.size(); }

private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool busy_ = false;
  // Declared last and so destroyed first: no tick can reach steps that are already gone.
  QTimer timer_;
};

// Clicks the button of the standard alert in front once one shows.
void AnswerAlert(int button) {
  // Call this before the action that raises the alert. That action blocks until the alert is
  // answered, so a call placed after it would come too late.
  qmtest::Later([button] {
    ASSERT_TRUE(ui::test::RunMainLoopUntil(
        [] {
          Window* front = LApplication::GetFrontMostModalWindow();
          // A standard alert has no LWindow behind it, which tells it from the progress window
          // that is also modal.
          return front != nullptr && LWindow::GetThisProperty(front) == nullptr && front->IsVisible();
        },
        10000));
    Window* alert = LApplication::GetFrontMostModalWindow();
    for (ui::View* view : alert->GetContentView()->GetSubviews()) {
      if (view->GetControlID().signature == ui::kAlertControlSignature && view->GetControlID().id == button) {
        QWidget* widget = ui::NativeWidget(view);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        // Leaves at once, because the click may take down the alert whose views the loop is
        // walking.
        return;
      }
    }
    // Reached only if no view of the alert carries the wanted id; the alert then stays unanswered.
    ADD_FAILURE() << "no button " << button;
  });
}

class ProgressDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    ASSERT_TRUE(main_.Open(700, 500));
  }
  void TearDown() override {
    // The window goes before the base class tears down what SetUp prepared ahead of it.
    main_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  qmtest::RecordingWindow main_;
};

// ---- A threaded job under ProcessRunAsDialog ----

struct ImportJob {
  // Written by the worker and read by the script on the main thread, hence atomic.
  std::atomic<bool> sawStop{false};
  std::atomic<bool> returned{false};
};

// Reports once and then waits for Cancel. The progress is sent last, after both status lines.
LProcessResult Process(LProcessInterface& runner, ImportJob& job) {
  runner.SetStatus("Importing \"Holiday.mp4\"", 0);
  runner.SetStatus("Clip 3 of 10", 1);
  runner.SetProgress(0.3);
  // Only a stop request ends this loop, so a Cancel that did not get through would leave the test
  // hanging here.
  while (!runner.IsToStop())
    runner.ProcessWait(5);
  // Set before the pause, so the script's second step has 150 ms in which to find the window open
  // and the job unfinished.
  job.sawStop = true;
  // Tidying up takes a while; the window stays until this returns.
  std::this_thread::sleep_for(milliseconds(150));
  job.returned = true;
  return kLProcessStopped;
}

// The script runs inside ProcessRunAsDialog: its first step reads the reports and clicks Cancel,
// its second looks at the window while the worker is still tidying up. The expectations follow
// once the call has returned.
TEST_F(ProgressDialogTest, AThreadedJobShowsItsReportsAndStopsOnCancelBeforeTheWindowCloses) {
  ImportJob job;
  LProcessThreadData<ImportJob> data(job);
  LProgressDialog* dialog = nullptr;
  Window* window = nullptr;
  std::string status0, status1, caption, waiting;
  int progress = -1;
  // Each flag starts as the opposite of what is expected, so a step that did not run fails the
  // test.
  bool cancelEnabledBefore = false, cancelEnabledAfter = true, openWhileWorkerRan = false;
  std::string screenshot = qmtest::ArtifactsFolder() + "/progress_dialog.png";
  // A picture left by an earlier run would otherwise pass for this one if saving failed.
  std::remove(screenshot.c_str());
  Script script({
      // All three reports have come across from the worker.
      {[&] {
         LProgressDialog* front = FrontProgressDialog();
         return front != nullptr && !StaticText(*front, 102).empty() &&
                front->FindControlHandle(LProgressDialog::kProgressId)->GetValue() > 0;
       },
       [&] {
         dialog = FrontProgressDialog();
         window = dialog->GetWindowRef();
         status0 = StaticText(*dialog, 101);
         status1 = StaticText(*dialog, 102);
         // Read before the click, since cancelling changes what the window shows.
         progress = dialog->FindControlHandle(LProgressDialog::kProgressId)->GetValue();
         char text[64];
         dialog->GetCaption(text, sizeof text);
         caption = text;
         EXPECT_TRUE(window->SaveImage(screenshot));
         cancelEnabledBefore = dialog->IsControlEnabled(kLCommandCancel);
         qmtest::ClickControl(*dialog, kLCommandCancel);
         // Read straight after the click: Cancel disables the button within the click, not at some
         // later event.
         cancelEnabledAfter = dialog->IsControlEnabled(kLCommandCancel);
       }},
      {[&] { return job.sawStop.load(); },
       [&] {
         // Validity comes first, as the pointer must not be followed once the window is gone.
         openWhileWorkerRan = Window::IsValid(window) && window->IsVisible() && !job.returned;
         waiting = StaticText(*dialog, 101);
       }},
  });
  // Blocks until the job has returned and the window is closed.
  LProcessResult result = ProcessRunAsDialog(main_.GetWindowRef(), "Import Files", data);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(result, kLProcessStopped);
  EXPECT_EQ(status0, "Importing \"Holiday.mp4\"");
  EXPECT_EQ(status1, "Clip 3 of 10");
  // The job's 0.3 on a bar that counts in hundredths.
  EXPECT_EQ(progress, 30);
  EXPECT_EQ(caption, "Import Files");
  EXPECT_TRUE(cancelEnabledBefore);
  EXPECT_FALSE(cancelEnabledAfter);
  EXPECT_TRUE(openWhileWorkerRan);
  EXPECT_EQ(waiting, "Waiting for the process to stop");
  EXPECT_TRUE(job.returned);
  // The pointer is stale by now and is only looked up, not followed.
  EXPECT_FALSE(Window::IsValid(window));
  // The screenshot is the 440 by 120 window.
  EXPECT_EQ(qmtest::PngSize(screenshot), std::vector<std::string>{"440 120"});
}

struct CountingJob {
  int runs = 0;
};

LProcessResult Process(LProcessInterface&, CountingJob& job) {
  ++job.runs;
  return kLProcessCompleted;
}

// Forces the opening to fail by giving the dialog a window beforehand, then shows that the same
// job still runs normally in a fresh dialog.
TEST_F(ProgressDialogTest, AWindowThatCannotBeMadeRunsNothingAndAnswersFailed) {
  CountingJob job;
  LProcessDialog<CountingJob> dialog("Import Files", job);
  ASSERT_TRUE(dialog.CreateNonResizableModalWindow(10, 10));  // the window exists already
  EXPECT_FALSE(dialog.Open(main_.GetWindowRef()));
  // The job was not called, so this answer comes from the dialog and not from Process.
  EXPECT_EQ(dialog.GetResult(), kLProcessFailed);
  EXPECT_EQ(job.runs, 0);
  dialog.DestroyCommon();
  // A window that can be made runs the job once, completed.
  EXPECT_EQ(ProcessRunAsDialog(main_.GetWindowRef(), "Import Files", job), kLProcessCompleted);
  // One run in all: the failed opening added none.
  EXPECT_EQ(job.runs, 1);
}

// ---- The interface driven from the main thread ----

TEST_F(ProgressDialogTest, TheWindowHasItsControlsWhereTheyBelong) {
  // Opened with DirectOpen, so the window stands ready and the test body goes on without a modal
  // loop.
  LProcessDialogRunInterface dialog("Loading Project", main_.GetWindowRef());
  ASSERT_TRUE(dialog.IsOpen());
  int width = 0, height = 0;
  dialog.GetClientSize(width, height);
  EXPECT_EQ(width, 440);
  EXPECT_EQ(height, 120);
  struct Expected {
    int id, x, y, width;
  };
  // Only the left edge, top and width are compared; the height is fetched because the call returns
  // it.
  for (const Expected& e : {Expected{101, 90, 16, 334}, Expected{102, 90, 36, 334}, Expected{104, 90, 60, 334}}) {
    int x = 0, y = 0, w = 0, h = 0;
    dialog.GetControlPixels(e.id, x, y, w, h);
    EXPECT_EQ(x, e.x);
    EXPECT_EQ(y, e.y);
    EXPECT_EQ(w, e.width);
  }
  int x = 0, y = 0, w = 0, h = 0;
  dialog.GetControlPixels(LProgressDialog::kIconId, x, y, w, h);
  EXPECT_EQ(x, 16);
  // Works out at 28, the icon centred in the 120 of the content.
  EXPECT_EQ(y, (120 - 64) / 2);
  dialog.GetControlPixels(kLCommandCancel, x, y, w, h);
  // The button ends at 424, the same right edge as the lines and the bar, 90 + 334.
  EXPECT_EQ(x + w, 440 - 16);
  EXPECT_EQ(y, 120 - 36);
  // DirectOpen asks for no time line, so its control does not exist at all.
  EXPECT_FALSE(dialog.IsControlValid(LProgressDialog::kTimeLineId));
  EXPECT_EQ(dialog.GetWindowRef()->GetAttributes() & ui::kWindowCloseBoxAttribute, 0u);
  EXPECT_EQ(LApplication::GetFrontMostModalWindow(), dialog.GetWindowRef());
  // The parent handed in is kept as the window's parent object.
  EXPECT_EQ(dialog.GetParent(), &main_);
}

// Goes through the reports first, then the waits before a cancel, then the same waits after it,
// since the stop flag changes their answers.
TEST_F(ProgressDialogTest, ReportsFillTheLinesAndTheBarAndWaitsFollowTheWaitRules) {
  LProcessDialogRunInterface dialog("Loading Project", main_.GetWindowRef());
  ASSERT_TRUE(dialog.IsOpen());
  dialog.SetStatus("Reading", 0);
  dialog.SetStatus("Line 2", 1);
  dialog.SetStatus("Ignored", 2);
  dialog.SetStatus("Ignored too", -1);
  EXPECT_EQ(StaticText(dialog, 101), "Reading");
  EXPECT_EQ(StaticText(dialog, 102), "Line 2");
  dialog.SetProgress(0.456);
  // 45.6 is cut to 45, not rounded to 46.
  EXPECT_EQ(dialog.FindControlHandle(104)->GetValue(), 45);
  dialog.SetProgressIndeterminateOn();
  EXPECT_TRUE(dialog.FindControlHandle(104)->IsIndeterminate());
  dialog.SetProgressIndeterminateOff();
  EXPECT_FALSE(dialog.FindControlHandle(104)->IsIndeterminate());

  // A time of 0 with nothing set and no cancel runs out at once.
  EXPECT_EQ(dialog.ProcessWait(0), kLWaitTimeout);
  EXPECT_FALSE(dialog.IsToStop());
  LSignalObject object;
  object.Set();
  // The object is already set, so the 1000 ms are not used up.
  EXPECT_EQ(dialog.ProcessWaitSignal(object, 1000), kLWaitSignaled);
  // Cancel: the next poll sees it; a set object still wins, a time of 0 still runs out.
  Script script({{[] { return true; }, [&] { qmtest::ClickControl(dialog, kLCommandCancel); }}});
  // Nothing else can end this wait: the script clicks Cancel from the loop that the wait itself
  // runs.
  EXPECT_EQ(dialog.ProcessWait(kLWaitForever), kLWaitStopRequested);
  EXPECT_TRUE(dialog.IsToStop());
  EXPECT_FALSE(dialog.IsControlEnabled(kLCommandCancel));
  EXPECT_EQ(dialog.ProcessWaitSignal(object, 1000), kLWaitSignaled);
  EXPECT_EQ(dialog.ProcessWaitSignal(object, 0), kLWaitTimeout);
  // With the object no longer set, the stop request from before decides the same wait.
  object.Reset();
  EXPECT_EQ(dialog.ProcessWaitSignal(object, 1000), kLWaitStopRequested);
  EXPECT_TRUE(dialog.IsWindowVisible());  // Cancel never closes the window itself
}

// The alert blocks SetError, so a queued function reads its title and button and then presses
// Return.
TEST_F(ProgressDialogTest, AnErrorIsShownWithContinueAndTheOperationGoesOn) {
  LProcessDialogRunInterface dialog("Import Files", main_.GetWindowRef());
  std::string headline, button;
  qmtest::Later([&] {
    ASSERT_TRUE(ui::test::RunMainLoopUntil(
        [&] { return LApplication::GetFrontMostModalWindow() != dialog.GetWindowRef(); }, 10000));
    Window* alert = LApplication::GetFrontMostModalWindow();
    headline = alert->GetTitle();
    for (ui::View* view : alert->GetContentView()->GetSubviews()) {
      // The alert is expected to have a single button; with several, the last one would be kept.
      if (view->GetControlID().signature == ui::kAlertControlSignature)
        button = view->GetTitle();
    }
    QTest::keyClick(ui::NativeWidget(alert), Qt::Key_Return);
  });
  dialog.SetError("The file is damaged.");
  EXPECT_EQ(headline, "Import Files");
  EXPECT_EQ(button, "Continue");
  // An error is no cancel: the operation may report it and carry on.
  EXPECT_FALSE(dialog.IsToStop());
  EXPECT_TRUE(dialog.IsWindowVisible());
}

// A progress window left under an alert shows a second frame and title bar around it.
TEST_F(ProgressDialogTest, AnAlertTakesTheProgressWindowsPlaceUntilItIsAnswered) {
  struct Case {
    const char* name;
    std::function<void(LProcessDialogRunInterface&)> raise;
  };
  const Case cases[] = {
      {"the error", [](LProcessDialogRunInterface& d) { d.SetError("The file is damaged."); }},
      {"an alert of the job over the main window",
       [this](LProcessDialogRunInterface&) { LAlert::DisplayOkError(main_.GetWindowRef(), "No room.", "Export"); }},
      {"an alert of the job without a parent",
       [](LProcessDialogRunInterface&) { LAlert::DisplayOkWarning(nullptr, "Slow disk.", "Export"); }},
  };
  // Each case gets a window of its own, so no state passes from one alert to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LProcessDialogRunInterface dialog("Import Files", main_.GetWindowRef());
    Window* progress = dialog.GetWindowRef();
    // Taken before the alert: the outer frame to compare the alert's place with, the content to
    // check that the window comes back unchanged.
    const ui::Rect place = progress->GetStructureBounds();
    const ui::Rect content = progress->GetContentBounds();
    // Starting values that fail the test if the queued function does not run.
    bool progressShown = true, alertShown = false;
    ui::Rect alertPlace{};
    qmtest::Later([&] {
      ASSERT_TRUE(ui::test::RunMainLoopUntil(
          [&] {
            Window* front = LApplication::GetFrontMostModalWindow();
            return front != progress && front != nullptr && front->IsVisible();
          },
          10000));
      Window* alert = LApplication::GetFrontMostModalWindow();
      // Sampled while the alert is still up; Return then closes it and lets raise come back.
      progressShown = progress->IsVisible();
      alertShown = alert->IsVisible();
      alertPlace = alert->GetStructureBounds();
      QTest::keyClick(ui::NativeWidget(alert), Qt::Key_Return);
    });
    // Comes back only after the queued function has answered the alert.
    c.raise(dialog);
    EXPECT_FALSE(progressShown);
    EXPECT_TRUE(alertShown);
    // The alert stands where the progress window was.
    EXPECT_NEAR(alertPlace.x + alertPlace.width / 2, place.x + place.width / 2, 1);
    // One pixel of tolerance, since halving whole numbers drops the odd half on both sides.
    EXPECT_NEAR(alertPlace.y + alertPlace.height / 2, place.y + place.height / 2, 1);
    EXPECT_TRUE(progress->IsVisible());
    EXPECT_EQ(progress->GetContentBounds(), content);
    // The progress window is the front modal window again once the alert is gone.
    EXPECT_EQ(LApplication::GetFrontMostModalWindow(), progress);
  }
}

// The counterpart of the test above: a main window under an alert must not be hidden as a progress
// window is.
TEST_F(ProgressDialogTest, AnAlertOverAnotherWindowLeavesItShown) {
  bool mainShown = false;
  qmtest::Later([&] {
    // No progress window is open here, so the first modal window to appear is the alert.
    ASSERT_TRUE(ui::test::RunMainLoopUntil([] { return LApplication::GetFrontMostModalWindow() != nullptr; }, 10000));
    mainShown = main_.GetWindowRef()->IsVisible();
    QTest::keyClick(ui::NativeWidget(LApplication::GetFrontMostModalWindow()), Qt::Key_Return);
  });
  LAlert::DisplayOkError(main_.GetWindowRef(), "The file is damaged.", "Open");
  EXPECT_TRUE(mainShown);
}

// With neither a parent nor a front modal window there is no parent object, so EnterModalState
// leaves out the modal state.
TEST_F(ProgressDialogTest, WithoutAParentTheWindowIsCentredAndNotOnTheModalStack) {
  // Takes away the main window so that nothing can serve as a parent.
  main_.DestroyCommon();
  {
    LProcessDialogRunInterface dialog("Checking Files", nullptr);
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(dialog.GetParent(), nullptr);
    EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
    EXPECT_TRUE(dialog.IsWindowVisible());
  }
  // TearDown destroys the main window, so it is opened again for it.
  ASSERT_TRUE(main_.Open(700, 500));
}

TEST_F(ProgressDialogTest, DestroyingTheRunInterfaceClosesItsWindow) {
  Window* window = nullptr;
  {
    LProcessDialogRunInterface dialog("Loading Sounds", main_.GetWindowRef());
    window = dialog.GetWindowRef();
    EXPECT_TRUE(Window::IsValid(window));
    // Cancel only asks to stop.
    qmtest::ClickControl(dialog, kLCommandCancel);
    // Lets anything the click may have queued run first, so a delayed closing would show up in the
    // next check.
    ui::test::RunPendingEvents();
    EXPECT_TRUE(Window::IsValid(window));
    EXPECT_TRUE(dialog.IsToStop());
  }
  // The inner block has ended, and with it the dialog whose destructor calls DirectClose.
  EXPECT_FALSE(Window::IsValid(window));
}

// ---- Confirming Cancel ----

class ConfirmingDialog : public LProgressDialogConfirmCancel {
public:
  using LProgressDialogConfirmCancel::LProgressDialogConfirmCancel;
  // Must be set before Open, which calls it through MainFunction while the window is up.
  std::function<void(ConfirmingDialog&)> operation;
  bool MainFunction() override {
    operation(*this);
    return true;
  }
};

// Clicks Cancel twice in one operation. The first answer must leave everything as it was, so that
// the second click can ask again.
TEST_F(ProgressDialogTest, CancelAsksFirstAndContinueLeavesTheOperationRunning) {
  ConfirmingDialog dialog("Creating your movie...", "Are you sure you want to cancel the operation?");
  bool stopAfterContinue = true, enabledAfterContinue = false, stopAfterAbort = false;
  dialog.operation = [&](ConfirmingDialog& d) {
    // Queued before the click, because the click does not return until the question is answered.
    AnswerAlert(ui::kAlertCancelButton);  // "Continue"
    qmtest::ClickControl(d, kLCommandCancel);
    stopAfterContinue = d.IsToStop();
    // Still enabled: Close returned before it reached Cancel.
    enabledAfterContinue = d.IsControlEnabled(kLCommandCancel);
    AnswerAlert(ui::kAlertDefaultButton);  // "Abort Anyway"
    qmtest::ClickControl(d, kLCommandCancel);
    stopAfterAbort = d.IsToStop();
  };
  // True even after the abort, as MainFunction answers true whether or not the stop flag is set.
  EXPECT_TRUE(dialog.Open(main_.GetWindowRef()));
  EXPECT_FALSE(stopAfterContinue);
  EXPECT_TRUE(enabledAfterContinue);
  EXPECT_TRUE(stopAfterAbort);
}

TEST_F(ProgressDialogTest, TheConfirmationSaysWhatItAsks) {
  ConfirmingDialog dialog("Creating your movie...", "Are you sure you want to cancel the operation?");
  std::vector<std::string> texts;
  dialog.operation = [&](ConfirmingDialog& d) {
    qmtest::Later([&] {
      ASSERT_TRUE(ui::test::RunMainLoopUntil(
          [&] { return LApplication::GetFrontMostModalWindow() != d.GetWindowRef(); }, 10000));
      Window* alert = LApplication::GetFrontMostModalWindow();
      // The window title comes first in the list; the texts and buttons follow in the order of the
      // views.
      texts.push_back(alert->GetTitle());
      for (ui::View* view : alert->GetContentView()->GetSubviews()) {
        if (view->GetKind() == ui::kViewKindStaticText || view->GetKind() == ui::kViewKindPushButton)
          texts.push_back(view->GetTitle());
      }
      // Return is "Continue", the careful choice.
      QTest::keyClick(ui::NativeWidget(alert), Qt::Key_Return);
    });
    qmtest::ClickControl(d, kLCommandCancel);
    // Return chose "Continue", so no stop was requested.
    EXPECT_FALSE(d.IsToStop());
  };
  dialog.Open(main_.GetWindowRef());
  // "Confirm Cancel" stands twice: once as the window title and once as a text inside the alert.
  EXPECT_EQ(texts, (std::vector<std::string>{"Confirm Cancel", "Confirm Cancel",
                                             "Are you sure you want to cancel the operation?", "Abort Anyway",
                                             "Continue"}));
}

TEST_F(ProgressDialogTest, WithoutAQuestionCancelActsAtOnce) {
  // Both leave question_ empty, the case in which Close goes straight to Cancel.
  for (const char* question : {static_cast<const char*>(nullptr), ""}) {
    ConfirmingDialog dialog("Copy File", question);
    bool stop = false;
    dialog.operation = [&](ConfirmingDialog& d) {
      // No answer is queued: an alert here would block the click with nobody to close it.
      qmtest::ClickControl(d, kLCommandCancel);
      stop = d.IsToStop();
    };
    dialog.Open(main_.GetWindowRef());
    EXPECT_TRUE(stop);
  }
}

}  // namespace
