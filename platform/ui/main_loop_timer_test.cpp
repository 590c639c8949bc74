/*
 * Checks the timers against a running main loop: delay and thread, moving and stopping, use from a
 * worker, destruction while armed, and callbacks that run a nested loop. Callbacks change local
 * counters, and RunMainLoopUntil handles events until a counter has the expected value.
 */
#include "platform/ui/main_loop_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/main_queue/main_queue.h"
#include "platform/ui/test_gui_application.h"

namespace platform::ui {
namespace {

using Clock = std::chrono::steady_clock;

class MainLoopTimerTest : public testing::Test {
protected:
  void SetUp() override { test::EnsureGuiApplication(); }
};

TEST_F(MainLoopTimerTest, FiresOnceOnTheMainThreadAfterItsDelay) {
  int fired = 0;
  bool onMain = false;
  MainLoopTimer timer([&] {
    ++fired;
    onMain = main_queue::IsMainThread();
  });
  // Taken before Arm, so the measured time cannot come out shorter than the delay.
  Clock::time_point armed = Clock::now();
  ASSERT_TRUE(timer.Arm(30));
  EXPECT_TRUE(timer.IsArmed());
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return fired == 1; }));
  EXPECT_GE(Clock::now() - armed, std::chrono::milliseconds(30));
  EXPECT_TRUE(onMain);
  EXPECT_FALSE(timer.IsArmed());
  // Still ready to be armed again.
  ASSERT_TRUE(timer.Arm(0));
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return fired == 2; }));
}

TEST_F(MainLoopTimerTest, ArmingAgainMovesTheTimeAndDisarmingStopsIt) {
  int early = 0;
  int late = 0;
  MainLoopTimer moved([&] { ++early; });
  MainLoopTimer stopped([&] { ++late; });
  MainLoopTimer marker([] {});
  moved.Arm(10);
  stopped.Arm(10);
  Clock::time_point second = Clock::now();
  moved.Arm(60);
  stopped.Disarm();
  EXPECT_FALSE(stopped.IsArmed());
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return early == 1; }));
  // Had the first deadline of 10 ms survived the second Arm, the callback would have run too early
  // for this check.
  EXPECT_GE(Clock::now() - second, std::chrono::milliseconds(60));
  EXPECT_EQ(late, 0);
}

TEST_F(MainLoopTimerTest, WorkersMayArmAndADestroyedTimerNeverFires) {
  std::atomic<int> fired{0};
  MainLoopTimer timer([&] { ++fired; });
  // Off the main thread the Qt timer is set through a queued call, so nothing fires until the loop
  // below runs.
  std::thread worker([&] { EXPECT_TRUE(timer.Arm(5)); });
  worker.join();
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return fired == 1; }));

  bool ghost = false;
  auto doomed = std::make_unique<MainLoopTimer>([&] { ghost = true; });
  doomed->Arm(0);
  doomed.reset();
  // Due later than the destroyed timer was, so once this one has fired, the other would have had
  // its turn.
  MainLoopTimer after([&] { ++fired; });
  after.Arm(5);
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return fired == 2; }));
  EXPECT_FALSE(ghost);
}

TEST_F(MainLoopTimerTest, ACallBackThatHandlesEventsForLongLetsOtherTimersFire) {
  int inner = 0, due = 0;
  bool innerFiredInside = false;
  MainLoopTimer second([&] { ++inner; });
  MainLoopTimer alsoDue([&] { ++due; });
  // A long operation run from a timer, handling events as it goes.
  MainLoopTimer first([&] {
    ASSERT_TRUE(second.Arm(10));
    // Both can fire in here only if the shared Qt timer was started again before this callback was
    // called.
    innerFiredInside = test::RunMainLoopUntil([&] { return inner == 1 && due == 1; }, 10000);
  });
  ASSERT_TRUE(first.Arm(0));
  // Filed after first, so first is called before it and alsoDue is still pending when the nested
  // loop begins.
  ASSERT_TRUE(alsoDue.Arm(0));
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return inner == 1; }));
  EXPECT_TRUE(innerFiredInside);
  EXPECT_EQ(due, 1);
}

}  // namespace
}  // namespace platform::ui
