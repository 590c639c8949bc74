#include "llib/unix/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "llib/unix/process_interface_void.h"
#include "llib/unix/process_thread.h"
#include "llib/unix/signal_object_group.h"

namespace {

// A thread object used only for its waits; never started.
class IdleThread : public LThread {
  void ThreadFunction() override {}
};

// Waits for a stop request like a long operation does, and keeps what it returned.
class StoppableThread : public LThread {
public:
  ~StoppableThread() override { StopThreadNow(); }
  std::atomic<int> runs{0};
  std::atomic<int> result{-1};
  LSignalObject entered;

private:
  void ThreadFunction() override {
    ++runs;
    entered.Set();
    result = ProcessWait(kLWaitForever);
  }
};

struct WaitCase {
  bool objectSet;
  bool stopRequested;
  unsigned ms;
  int threadResult;
  int voidResult;
};

// A worker's wait lets a stop request win; the void interface never sees one.
TEST(ThreadWaits, ResultsFollowTheirPrecedence) {
  const WaitCase cases[] = {
      {false, false, 0, kLWaitTimeout, kLWaitTimeout},
      {true, false, 0, kLWaitSignaled, kLWaitSignaled},
      {false, true, 0, kLWaitStopRequested, kLWaitTimeout},
      {true, true, 0, kLWaitStopRequested, kLWaitSignaled},
      {true, true, kLWaitForever, kLWaitStopRequested, kLWaitSignaled},
      {false, false, 20, kLWaitTimeout, kLWaitTimeout},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "object " << c.objectSet << " stop " << c.stopRequested << " ms " << c.ms);
    IdleThread thread;
    LProcessInterfaceVoid nothing;
    LSignalObject object;
    if (c.objectSet)
      object.Set();
    if (c.stopRequested)
      thread.StopThreadSoon();
    EXPECT_EQ(thread.ProcessWaitSignal(object, c.ms), c.threadResult);
    EXPECT_EQ(nothing.ProcessWaitSignal(object, c.ms), c.voidResult);
    LSignalObjectGroup group;
    group.Add(object);
    EXPECT_EQ(thread.ProcessWaitSignalObjectGroup(group, c.ms), c.threadResult);
    EXPECT_EQ(nothing.ProcessWaitSignalObjectGroup(group, c.ms), c.voidResult);
  }
}

TEST(ThreadWaits, ProcessWaitIsOneOnlyForAStopRequest) {
  IdleThread thread;
  LProcessInterfaceVoid nothing;
  EXPECT_EQ(thread.ProcessWait(20), 0);
  EXPECT_EQ(nothing.ProcessWait(20), 0);
  thread.StopThreadSoon();
  EXPECT_EQ(thread.ProcessWait(kLWaitForever), kLWaitStopRequested);
}

TEST(ThreadWaits, EmptyGroupWaitsForTimeOrStop) {
  IdleThread thread;
  LProcessInterfaceVoid nothing;
  LSignalObjectGroup empty;
  EXPECT_EQ(nothing.ProcessWaitSignalObjectGroup(empty, kLWaitForever), kLWaitTimeout);
  EXPECT_EQ(thread.ProcessWaitSignalObjectGroup(empty, 10), kLWaitTimeout);
  thread.StopThreadSoon();
  EXPECT_EQ(thread.ProcessWaitSignalObjectGroup(empty, kLWaitForever), kLWaitStopRequested);
}

TEST(ThreadWaits, AStopRequestEndsTheWaitOnAFullGroup) {
  std::vector<std::unique_ptr<LSignalObject>> objects(LSignalObjectGroup::kMaxMembers);
  LSignalObjectGroup group;
  for (auto& object : objects) {
    object = std::make_unique<LSignalObject>();
    group.Add(*object);
  }
  IdleThread thread;
  thread.StopThreadSoon();
  EXPECT_EQ(thread.ProcessWaitSignalObjectGroup(group, kLWaitForever), kLWaitStopRequested);
}

TEST(Thread, AWorkerStoppedOnRequestReturnsOne) {
  StoppableThread thread;
  ASSERT_TRUE(thread.Start(LThread::kPriorityNormal));
  EXPECT_TRUE(thread.IsRunning());
  thread.entered.WaitEvent(kLWaitForever);
  EXPECT_FALSE(thread.WaitToStop(0));
  thread.StopThreadNow();
  EXPECT_EQ(thread.result.load(), kLProcessStopped);
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(thread.WaitToStop(0));
  EXPECT_TRUE(thread.IsToStop());  // stays until the next Start
  EXPECT_TRUE(thread.IsToStop());
}

TEST(Thread, StartOnARunningThreadStartsNothing) {
  StoppableThread thread;
  ASSERT_TRUE(thread.StartSame());
  ASSERT_TRUE(thread.StartSame());
  thread.StopThreadNow();
  EXPECT_EQ(thread.runs.load(), 1);
  // Started again once finished: the stop request is cleared.
  ASSERT_TRUE(thread.StartSame());
  EXPECT_FALSE(thread.IsToStop());
  thread.StopThreadNow();
  EXPECT_EQ(thread.runs.load(), 2);
}

TEST(Thread, StopOnANeverStartedThreadReturnsAtOnce) {
  StoppableThread thread;
  thread.StopThreadNow();
  EXPECT_TRUE(thread.WaitToStop(0));
  EXPECT_EQ(thread.runs.load(), 0);
}

// Ends a short while after it begins, whatever is asked of it.
class BriefThread : public LThread {
public:
  ~BriefThread() override { StopThreadNow(); }
  std::atomic<bool> done{false};

private:
  void ThreadFunction() override {
    usleep(200);
    done = true;
  }
};

// A stop request that comes while Start waits for the new thread must neither cut that
// wait short nor let WaitToStop pass a thread that has still to run.
TEST(Thread, WaitToStopAwaitsAThreadStoppedWhileItStarts) {
  for (int round = 0; round < 200; ++round) {
    BriefThread thread;
    std::atomic<bool> starting{true};
    std::thread stopper([&] {
      while (starting) thread.StopThreadSoon();
    });
    bool started = thread.StartSame();
    starting = false;
    stopper.join();
    ASSERT_TRUE(started);
    thread.WaitToStop();
    ASSERT_TRUE(thread.done) << "round " << round;
  }
}

// Records the scheduling it runs under.
class PolicyThread : public LThread {
public:
  ~PolicyThread() override { StopThreadNow(); }
  int policy = -1;
  int nice = 0;
  int priority = -1;

private:
  void ThreadFunction() override {
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
    nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    priority = GetCurrentThreadPriority();
  }
};

TEST(Thread, PrioritiesMapOntoTheSystemsPolicies) {
  bool realTimeAllowed = false;
  std::thread probe([&] {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_RR);
    realTimeAllowed = pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
  });
  probe.join();

  PolicyThread realTime;
  ASSERT_TRUE(realTime.Start(LThread::kPriorityRealTime));
  realTime.WaitToStop();
  if (realTimeAllowed) {
    EXPECT_EQ(realTime.policy, SCHED_RR);
    EXPECT_EQ(realTime.priority, LThread::kPriorityRealTime);
  } else {
    EXPECT_EQ(realTime.policy, SCHED_OTHER);  // refused quietly
  }

  // Nice 5, or the process's own nice where it is higher and may not be lowered (a user
  // without the right, not root, running the tests under nice).
  int lowest = 5;
  std::thread niceProbe([&] {
    const int own = getpriority(PRIO_PROCESS, 0);
    if (own > 5 && setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5) != 0) lowest = own;
  });
  niceProbe.join();
  PolicyThread background;
  ASSERT_TRUE(background.Start(20));
  background.WaitToStop();
  EXPECT_EQ(background.policy, SCHED_OTHER);
  EXPECT_EQ(background.nice, lowest);
  EXPECT_EQ(background.priority, LThread::kPriorityNormal - 2 * background.nice);
}

class NeverRunJob {};
LProcessResult Process(LProcessInterface&, NeverRunJob&) { return kLProcessCompleted; }

// Records an error text; used where no worker may start.
class ErrorRecorder : public LProcessInterfaceVoid {
public:
  void SetError(const char*) override { ++errors; }
  int errors = 0;
};

// Run in a child process whose user may create no more threads.
void StartWithoutThreads() {
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
    _exit(3);
  rlimit none{0, 0};
  if (setrlimit(RLIMIT_NPROC, &none) != 0)
    _exit(4);
  StoppableThread thread;
  if (thread.Start(LThread::kPriorityNormal) || thread.IsRunning() || !thread.WaitToStop(0))
    _exit(5);
  thread.StopThreadNow();
  ErrorRecorder runner;
  NeverRunJob job;
  LProcessThreadData<NeverRunJob> data(job);
  if (Process(runner, data) != kLProcessFailed || runner.errors != 1)
    _exit(6);
  _exit(0);
}

TEST(ThreadDeathTest, AThreadTheSystemRefusesLeavesNothingWaiting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartWithoutThreads(), testing::ExitedWithCode(0), "");
}

}  // namespace
