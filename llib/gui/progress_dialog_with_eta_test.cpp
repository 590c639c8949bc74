/*
 * Runs the window with the time line under clocks that the test sets, so the estimates are exact
 * and no test has to wait for them. Each script is called as the dialog's MainFunction, sends
 * reports and reads the bar and the time line between them. ScriptedDialog overrides both clocks;
 * its Report moves the tick count on by itself, while the seconds stand still until a script
 * changes them. The last test uses the real clocks and a worker thread instead.
 */
#include "llib/gui/progress_dialog_with_eta.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "llib/gui/application.h"
#include "llib/gui/test_control_window.h"
#include "llib/unix/process_thread.h"

namespace {

namespace ui = platform::ui;

// Runs a script of reports under clocks that the script sets.
class ScriptedDialog : public LProgressDialogWithETA {
public:
  // The null question makes Cancel act without asking.
  ScriptedDialog() : LProgressDialogWithETA("Creating your movie...", nullptr) {}
  // Far from the 0 that Restart gives lastTick_, so the first report is not dropped as too early.
  uint32_t tick = 1000000;
  int64_t now = 1700000000;
  std::function<void(ScriptedDialog&)> script;

  bool MainFunction() override {
    script(*this);
    return true;
  }
  std::string TimeLine() {
    char text[260];
    GetStaticText(kTimeLineId, text, sizeof text);
    return text;
  }
  int Bar() { return FindControlHandle(kProgressId)->GetValue(); }
  // A report 100 ms after the one before, at the time of the clock.
  void Report(double fraction) {
    // 100 is the smallest gap accepted, since 99 and less are passed over.
    tick += 100;
    SetProgress(fraction);
  }
  // Five accepted reports that change nothing visible, then the one that shows.
  void ShownReport(double fraction) {
    // Sends 0.011 to 0.055, all different, so none of the five is dropped as a repeat of the one
    // before.
    for (int i = 1; i <= 5; ++i)
      Report(0.011 * i);
    Report(fraction);
  }

protected:
  uint32_t TickCountMS() override { return tick; }
  int64_t NowSeconds() override { return now; }
};

class ProgressDialogWithETATest : public qmtest::ModalWindowTest {
protected:
  void Run(std::function<void(ScriptedDialog&)> script) {
    dialog_.script = std::move(script);
    // Blocks until the script is through; the true comes from MainFunction, so it says that the
    // window was made.
    EXPECT_TRUE(dialog_.Open(nullptr));
  }
  ScriptedDialog dialog_;
};

TEST_F(ProgressDialogWithETATest, TheWindowHasATimeLineUnderTheBar) {
  Run([](ScriptedDialog& d) {
    int width = 0, height = 0;
    d.GetClientSize(width, height);
    EXPECT_EQ(width, 440);
    EXPECT_EQ(height, 148);
    int x = 0, y = 0;
    d.GetControlPixels(LProgressDialog::kTimeLineId, x, y, width, height);
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 82);
    EXPECT_EQ(width, 334);
    EXPECT_EQ(d.TimeLine(), "");
  });
}

TEST_F(ProgressDialogWithETATest, OnlyEverySixthAcceptedReportMovesTheBarAndTheTimeLine) {
  Run([](ScriptedDialog& d) {
    // Reports of nothing done change nothing.
    for (int i = 0; i < 10; ++i)
      d.Report(0.0);
    // Zero equals the starting lastProgress_, so these ten reports did not count towards the six.
    EXPECT_EQ(d.Bar(), 0);
    EXPECT_EQ(d.TimeLine(), "");
    for (int i = 1; i <= 5; ++i) {
      d.Report(0.05 * i);
      EXPECT_EQ(d.Bar(), 0) << i;
      EXPECT_EQ(d.TimeLine(), "") << i;
    }
    // Two reports 50 ms apart: the second one is passed over entirely.
    d.tick += 50;
    // 50 ms is under the limit and lastTick_ stays put, so the next report comes 150 ms after the
    // last accepted one.
    d.SetProgress(0.9);
    EXPECT_EQ(d.Bar(), 0);
    // The sixth, 60 s after the start.
    d.now += 60;
    d.Report(0.5);
    EXPECT_EQ(d.Bar(), 50);
    // Half done in 60 s leaves another 60 s.
    EXPECT_EQ(d.TimeLine(), "50% Complete, Estimated Time Remaining: 00:01:00");
    // Repeating a value is no report: these six do not bring the next one to the bar.
    for (int i = 0; i < 6; ++i)
      d.Report(0.5);
    d.Report(0.6);
    // The shown report set the count back to 0 and the repeats added nothing, so 0.6 is only the
    // first of the next six.
    EXPECT_EQ(d.Bar(), 50);
  });
}

TEST_F(ProgressDialogWithETATest, TheEstimateDoesNotCreepUpByLessThanTenSeconds) {
  Run([](ScriptedDialog& d) {
    // The first ShownReport begins with the same 0.011, which is dropped as a repeat. This report
    // and the four after it still make the five needed.
    d.Report(0.011);  // starts the clock
    int64_t start = d.now;
    struct Step {
      int64_t elapsed;
      double fraction;
      const char* line;
    };
    // The plain estimate is elapsed * (1 - fraction) / fraction: 160 s at 0.8 leaves 40 s, and
    // 400000 s at 0.5 leaves 400000 s, or 111:06:40.
    const Step steps[] = {
        {100, 0.5, "50% Complete, Estimated Time Remaining: 00:01:40"},  // 100 s
        {105, 0.5, "50% Complete, Estimated Time Remaining: 00:01:40"},  // 105: 100 again
        {110, 0.5, "50% Complete, Estimated Time Remaining: 00:01:50"},  // 110 replaces it
        {160, 0.8, "80% Complete, Estimated Time Remaining: 00:00:40"},  // down at once
        {200, 1.0, "100% Complete, Estimated Time Remaining: 00:00:00"},  // 0 is shown...
        {180, 0.8, "80% Complete, Estimated Time Remaining: 00:00:40"},  // ...but 40 stays the last
        {400000, 0.5, "50% Complete, Estimated Time Remaining: 111:06:40"},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.elapsed);
      // Counted from the start and not from the step before, so the clock also runs backwards,
      // from 200 to 180.
      d.now = start + step.elapsed;
      d.ShownReport(step.fraction);
      EXPECT_EQ(d.TimeLine(), step.line);
      EXPECT_EQ(d.Bar(), static_cast<int>(step.fraction * 100));
    }
  });
}

TEST_F(ProgressDialogWithETATest, IndeterminateProgressHidesTheTimeLineAndBringsItBack) {
  Run([](ScriptedDialog& d) {
    d.Report(0.011);
    d.now += 60;
    d.ShownReport(0.5);
    std::string line = d.TimeLine();
    ASSERT_FALSE(line.empty());
    d.SetProgressIndeterminateOn();
    EXPECT_FALSE(d.IsControlVisible(LProgressDialog::kTimeLineId));
    EXPECT_TRUE(d.FindControlHandle(LProgressDialog::kProgressId)->IsIndeterminate());
    d.SetProgressIndeterminateOff();
    EXPECT_TRUE(d.IsControlVisible(LProgressDialog::kTimeLineId));
    // The text is kept while the line is hidden, so no new report is needed to bring it back.
    EXPECT_EQ(d.TimeLine(), line);
  });
}

TEST_F(ProgressDialogWithETATest, ReportsOutOfRangeDoNoHarm) {
  Run([](ScriptedDialog& d) {
    d.Report(0.011);
    d.now += 10;
    for (double bad : {std::nan(""), 1e300, -1e300, -0.5})
      d.ShownReport(bad);
    EXPECT_GE(d.Bar(), 0);
    EXPECT_LE(d.Bar(), 100);
  });
}

struct RenderJob {
  int frames = 0;
};

// Reports follow each other far faster than every 100 ms, so most are passed over while the work
// goes on.
LProcessResult Process(LProcessInterface& runner, RenderJob& job) {
  for (int i = 1; i <= 20; ++i) {
    runner.SetProgress(i / 20.0);
    if (runner.ProcessWait(2) == kLWaitStopRequested)
      return kLProcessStopped;
    ++job.frames;
  }
  return kLProcessCompleted;
}

TEST_F(ProgressDialogWithETATest, AThreadedJobRunsUnderItToTheEnd) {
  RenderJob job;
  LProcessThreadData<RenderJob> data(job);
  // Nobody clicks Cancel, so the question is not asked and the job runs to its end.
  EXPECT_EQ(ProcessRunAsDialogWithETA(nullptr, "Creating your movie...",
                                      "Are you sure you want to cancel the operation?", data),
            kLProcessCompleted);
  // Every step was done, however few of the reports were shown.
  EXPECT_EQ(job.frames, 20);
}

}  // namespace
