#include "llib/gui/timer_handler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "llib/gui/timer_call_back.h"
#include "llib/gui/window.h"
#include "platform/ui/test_gui_application.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
namespace test = platform::ui::test;

// Notes each firing with its time; re-arms while told to.
class Ticker : public LTimerHandler {
public:
  void EvTimer(int id) override {
    fired.push_back(id);
    times.push_back(Clock::now());
    if (rearm > 0) {
      --rearm;
      TimerSet(id, 1);
    }
  }
  std::vector<int> fired;
  std::vector<Clock::time_point> times;
  int rearm = 0;
};

class TimerTest : public testing::Test {
protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    first_.TimerInit(owner_);
    second_.TimerInit(owner_);
  }
  void TearDown() override {
    LTimerHandler::Enable(true);
    first_.TimerDestroy(owner_);
    second_.TimerDestroy(owner_);
  }
  // Runs the main loop past the given time, so that anything due before it has fired.
  static void RunFor(milliseconds time) {
    bool done = false;
    platform::ui::MainLoopTimer marker([&] { done = true; });
    marker.Arm(static_cast<unsigned>(time.count()));
    ASSERT_TRUE(test::RunMainLoopUntil([&] { return done; }));
  }

  LWindow owner_;
  Ticker first_;
  Ticker second_;
};

TEST_F(TimerTest, ATimerFiresOnceAndArmingAgainMovesIt) {
  first_.TimerSet(5, 100);
  first_.TimerSet(5, 100);  // re-armed: one timer, 100 ms from now
  Clock::time_point second = Clock::now();
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return !first_.fired.empty(); }));
  EXPECT_GE(first_.times[0] - second, milliseconds(100));
  RunFor(milliseconds(50));
  EXPECT_EQ(first_.fired, std::vector<int>{5});
  EXPECT_FALSE(first_.IsTimerArmed(5));
}

TEST_F(TimerTest, EvTimerMayArmItsTimerAgain) {
  first_.rearm = 3;
  first_.TimerSet(7, 0);
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return first_.fired.size() == 4; }));
  EXPECT_EQ(first_.fired, (std::vector<int>{7, 7, 7, 7}));
}

TEST_F(TimerTest, RequestsWithoutAnOwnerOrWithNegativeIdsAreDropped) {
  Ticker orphan;
  orphan.TimerSet(1, 0);
  first_.TimerSet(-1, 0);
  RunFor(milliseconds(20));
  EXPECT_TRUE(orphan.fired.empty());
  EXPECT_TRUE(first_.fired.empty());
}

TEST_F(TimerTest, HeldBackRequestsAreReplayedWhenTheSwitchGoesOn) {
  LTimerHandler::Enable(false);
  first_.TimerSet(5, 100);
  first_.TimerSet(5, 10);   // the same handler and id: held back once, as first asked
  second_.TimerSet(5, 10);  // another handler's timer 5 is its own
  second_.TimerSet(6, 10);
  second_.TimerReset(6);    // dropped before the switch
  RunFor(milliseconds(150));
  EXPECT_TRUE(first_.fired.empty());
  EXPECT_TRUE(second_.fired.empty());
  Clock::time_point enabled = Clock::now();
  LTimerHandler::Enable(true);
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return !first_.fired.empty() && !second_.fired.empty(); }));
  EXPECT_GE(first_.times[0] - enabled, milliseconds(100));
  RunFor(milliseconds(30));
  EXPECT_EQ(first_.fired, std::vector<int>{5});
  EXPECT_EQ(second_.fired, std::vector<int>{5});
}

TEST_F(TimerTest, DestroyingRemovesArmedTimersAndHeldBackRequests) {
  first_.TimerSet(1, 10);
  LTimerHandler::Enable(false);
  first_.TimerSet(2, 10);
  {
    Ticker gone;
    gone.TimerInit(owner_);
    gone.TimerSet(3, 10);  // held back, then its handler goes: replaying must not touch it
  }
  first_.TimerDestroy(owner_);
  LTimerHandler::Enable(true);
  first_.TimerSet(4, 0);  // detached: nothing
  RunFor(milliseconds(60));
  EXPECT_TRUE(first_.fired.empty());
}

// Fires its private timer into a count.
class Blinker {
public:
  void tmntfTimer() {
    ++ticks;
    at = Clock::now();
  }
  int ticks = 0;
  Clock::time_point at;
  LTimerCallBack<Blinker> timer;
};

TEST_F(TimerTest, ACallBackTimerFiresAfterAtLeastTwoMilliseconds) {
  Blinker blinker;
  Clock::time_point armed = Clock::now();
  blinker.timer.TimerSet(0, &blinker);
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return blinker.ticks == 1; }));
  EXPECT_GE(blinker.at - armed, milliseconds(2));
  blinker.timer.TimerSet(1, &blinker);
  blinker.timer.TimerReset();
  blinker.timer.TimerReset();  // nothing armed: nothing to do
  {
    auto doomed = std::make_unique<Blinker>();
    doomed->timer.TimerSet(5, doomed.get());
  }  // the owner goes with its timer armed
  RunFor(milliseconds(30));
  EXPECT_EQ(blinker.ticks, 1);
}

TEST_F(TimerTest, ACallBackTimerArmedTwiceFiresOnceAfterTheLaterDelay) {
  Blinker blinker;
  Clock::time_point armed = Clock::now();
  blinker.timer.TimerSet(3600000, &blinker);
  blinker.timer.TimerSet(20, &blinker);
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return blinker.ticks == 1; }));
  EXPECT_GE(blinker.at - armed, milliseconds(20));
  RunFor(milliseconds(40));
  EXPECT_EQ(blinker.ticks, 1);
  // It stays installed and fires again when armed again.
  blinker.timer.TimerSet(0, &blinker);
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return blinker.ticks == 2; }));
}

// A dialog that closes itself from a timer it armed in InitDialog.
class TimedDialog : public LWindow, public LTimerHandler {
public:
  void InitDialog() override { TimerSet(9, 20); }
  void DestroyDialog() override { TimerDestroy(*this); }
  void EvTimer(int id) override {
    if (id == 9)
      Close(kLCommandOk);
  }
};

TEST_F(TimerTest, AWindowOwnsItsTimersWhileItRuns) {
  TimedDialog dialog;
  ASSERT_TRUE(dialog.CreateNonResizableModalWindow(200, 100));
  EXPECT_TRUE(dialog._Run());
}

}  // namespace
