/*
 * Runs the main event queue with an application object in place, checking how receive steps end,
 * what they report and which events they leave waiting. Events posted here have a class of their
 * own, and the fixture's handler on the application target logs their kinds, so seen_ shows both
 * what ran and in what order. The time limits lie far from the waits they tell apart, so a slow
 * machine should not fail them.
 */
#include "platform/ui/event_queue.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/event_target.h"
#include "platform/ui/test_gui_application.h"

namespace platform::ui {
namespace {

constexpr uint32_t kTestClass = FourCharCode("test");
using Clock = std::chrono::steady_clock;

class EventQueueTest : public testing::Test {
protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    // Comes before the handler is installed, so that whatever runs here leaves no trace in seen_.
    test::RunPendingEvents();
    handler_ = ApplicationEventTarget().InstallHandler({{kTestClass, 1}, {kTestClass, 2}, {kTestClass, 3}},
                                                       [this](Event& event) {
                                                         // Logged before inside_ runs, so an outer event
                                                         // precedes those dispatched by a step nested in it.
                                                         seen_.push_back(static_cast<int>(event.GetKind()));
                                                         if (inside_)
                                                           inside_();
                                                         return EventStatus::kHandled;
                                                       });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must go before the fixture does. Events still
    // queued are then removed, or they would count in the next test.
    EventTarget::RemoveHandler(handler_);
    RemovePendingEvents(kTestClass, 1);
    RemovePendingEvents(kTestClass, 2);
    RemovePendingEvents(kTestClass, 3);
  }
  // A failed assertion here returns from Post only; the test itself goes on.
  static void Post(uint32_t kind) { ASSERT_TRUE(PostEvent(Event(kTestClass, kind))); }

  EventHandlerRef handler_ = 0;
  std::vector<int> seen_;
  std::function<void()> inside_;
};

TEST_F(EventQueueTest, AReadableDescriptorEndsALongReceiveStepAtOnce) {
  // Non-blocking, so a read after a step that ended for other work fails at once instead of
  // hanging the test.
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ReadableWakeUp wake(&fd, 1);
  std::thread worker([fd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint64_t one = 1;
    ASSERT_EQ(write(fd, &one, sizeof one), ssize_t(sizeof one));
  });
  Clock::time_point start = Clock::now();
  // The step would last ten minutes if only its timer ended it.
  while (Clock::now() - start < std::chrono::seconds(60)) {
    ReceiveAndDispatchEvents(600000, &wake);
    uint64_t value = 0;
    // A successful read also resets the counter to zero, so the descriptor is no longer readable
    // when the second part begins.
    if (read(fd, &value, sizeof value) == ssize_t(sizeof value))
      break;
  }
  worker.join();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(60));
  // Still readable afterwards: the next step ends at once again (no wake-up is lost).
  uint64_t one = 1;
  // The first wake-up switched the notifier off. Unless the next step switched it on again, that
  // step would last its full ten minutes.
  ASSERT_EQ(write(fd, &one, sizeof one), ssize_t(sizeof one));
  start = Clock::now();
  ReceiveAndDispatchEvents(600000, &wake);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(60));
  close(fd);
}

TEST_F(EventQueueTest, AStepTellsWhetherAnEventOfTheWatchedKindRanInItself) {
  Post(1);
  // The kind 1 event ends the wait and is dispatched, yet the answer is false because kind 3 is
  // watched.
  EXPECT_FALSE(ReceiveAndDispatchEvents(1000, nullptr, 3));
  EXPECT_EQ(seen_, std::vector<int>{1});
  Post(3);
  EXPECT_TRUE(ReceiveAndDispatchEvents(1000, nullptr, 3));
  // A kind-3 event dispatched by a step nested in a handler is the inner step's.
  seen_.clear();
  bool inner = false;
  inside_ = [&] {
    inside_ = nullptr;
    Post(3);
    inner = ReceiveAndDispatchEvents(1000, nullptr, 3);
  };
  Post(2);
  // Both steps watch kind 3, but the event marks only the innermost watch, so inner is true and
  // this step answers false.
  EXPECT_FALSE(ReceiveAndDispatchEvents(1000, nullptr, 3));
  EXPECT_TRUE(inner);
  EXPECT_EQ(seen_, (std::vector<int>{2, 3}));
}

TEST_F(EventQueueTest, AStepOfNoTimeReturnsWithoutWaiting) {
  Clock::time_point start = Clock::now();
  for (int i = 0; i < 20; ++i)
    ReceiveAndDispatchEvents(0, nullptr);
  // A step of 0 ms still waits for work, but its own timer is due at once and ends it.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

TEST_F(EventQueueTest, TheFirstMatchingEventIsDispatchedAndTheOthersWait) {
  Post(1);
  Post(2);
  Post(1);
  Post(2);
  auto kindTwo = [](uint32_t eventClass, uint32_t kind) { return eventClass == kTestClass && kind == 2; };
  // From the queue 1, 2, 1, 2 this takes the second entry, leaving 1, 1, 2.
  EXPECT_TRUE(DispatchFirstPendingEvent(kindTwo));
  EXPECT_EQ(seen_, std::vector<int>{2});
  EXPECT_EQ(CountPendingEvents(kTestClass, 1), 2);
  EXPECT_EQ(CountPendingEvents(kTestClass, 2), 1);
  EXPECT_TRUE(DispatchFirstPendingEvent(kindTwo));
  // Both events of kind 2 are gone; the two of kind 1 still wait but do not match.
  EXPECT_FALSE(DispatchFirstPendingEvent(kindTwo));
  test::RunPendingEvents();
  EXPECT_EQ(seen_, (std::vector<int>{2, 2, 1, 1}));
}

}  // namespace
}  // namespace platform::ui
