/*
 * Runs two jobs on a real worker thread against a runner that lives on the main thread and logs
 * the reports it gets. One job makes a report of each kind and fails; the other works until it is
 * told to stop. The tests check the order and thread of the reports, and that a stopped job has
 * returned before Process does.
 */
#include "llib/unix/process_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <atomic>
#include <string>
#include <vector>

#include "platform/main_queue/test_main_loop.h"

namespace {

// A runner on the main thread whose waits run the main loop, as a progress dialog's do:
// they test the object, then the stop request, then dispatch events.
class MainLoopRunner : public LProcessInterface {
public:
  // Dispatches pending events before it answers, so a runner that is polled keeps its main loop
  // moving.
  bool IsToStop() override {
    QCoreApplication::processEvents();
    return stop;
  }
  int ProcessWait(unsigned) override { return stop ? kLWaitStopRequested : kLWaitTimeout; }
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned) override {
    // Makes the object's descriptor an event source of the main loop; without it processEvents
    // could sleep on after the object was set.
    QSocketNotifier wake(object.GetFileDescriptor(), QSocketNotifier::Read);
    for (;;) {
      // The object is tested before the stop flag, so a job that has already ended counts as
      // signalled even if a stop was asked for as well.
      if (object.IsSignaled())
        return kLWaitSignaled;
      if (stop)
        return kLWaitStopRequested;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return kLWaitTimeout; }
  void SetError(const char* text) override { Record("error:" + std::string(text)); }
  void SetStatus(const char* text, int line) override { Record(std::to_string(line) + ":" + text); }
  void SetProgress(double fraction) override {
    progress.push_back(fraction);
    Record("progress");
    // The stop flag is raised while a report is being dispatched, inside the wait's own
    // processEvents call; the next pass of that wait sees it.
    if (stopOnProgress)
      stop = true;
  }
  void SetProgressIndeterminateOn() override { Record("on"); }
  void SetProgressIndeterminateOff() override { Record("off"); }

  void Record(const std::string& report) {
    reports.push_back(report);
    if (!LIsMainThread())
      ++offMainThread;
  }

  bool stop = false;
  bool stopOnProgress = false;
  std::vector<std::string> reports;
  std::vector<double> progress;
  int offMainThread = 0;
};

struct ReportingJob {
  std::string status;
};

LProcessResult Process(LProcessInterface& worker, ReportingJob& job) {
  worker.SetStatus(job.status.c_str(), 1);
  worker.SetProgressIndeterminateOn();
  worker.SetProgressIndeterminateOff();
  worker.SetProgress(0.375);
  worker.SetError("disk full");
  return kLProcessFailed;
}

struct CancelledJob {
  std::atomic<bool> returned{false};
};

LProcessResult Process(LProcessInterface& worker, CancelledJob& job) {
  worker.SetProgress(0.5);
  // The job leaves this loop only when its wait reports the stop request, so the test would hang
  // if the request did not reach the worker.
  while (worker.ProcessWait(kLWaitForever) != kLWaitStopRequested) {
  }
  worker.SetError("must not be shown");  // after the stop request: dropped
  job.returned = true;
  return kLProcessStopped;
}

TEST(ProcessThread, ReportsReachTheRunnerOnTheMainThread) {
  TestMainLoop loop;
  MainLoopRunner runner;
  // Longer than a status notification holds: 300 characters go in and 259 are expected out.
  ReportingJob job{std::string(300, 's')};
  LProcessThreadData<ReportingJob> data(job);
  EXPECT_EQ(Process(runner, data), kLProcessFailed);
  const std::vector<std::string> expected = {"1:" + std::string(259, 's'), "on", "off", "progress", "error:disk full"};
  EXPECT_EQ(runner.reports, expected);
  ASSERT_EQ(runner.progress.size(), 1u);
  EXPECT_EQ(runner.progress[0], 0.375);
  EXPECT_EQ(runner.offMainThread, 0);
}

TEST(ProcessThread, ACancelledJobEndsBeforeTheRunnerReturnsOne) {
  TestMainLoop loop;
  MainLoopRunner runner;
  runner.stopOnProgress = true;
  CancelledJob job;
  LProcessThreadData<CancelledJob> data(job);
  EXPECT_EQ(Process(runner, data), kLProcessStopped);
  EXPECT_TRUE(job.returned.load());
  // Runs whatever is left in the main loop after Process has returned, to show that the dropped
  // error does not turn up late.
  loop.RunPending();
  const std::vector<std::string> expected = {"progress", "0:Waiting for the process to stop"};
  EXPECT_EQ(runner.reports, expected);
}

}  // namespace
