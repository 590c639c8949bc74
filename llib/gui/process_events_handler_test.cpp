/*
 * Checks which outcome wins when time, a signalled object and a stop request compete, and which
 * events are dispatched meanwhile. The fixture counts events of its own class in dispatched_; Post
 * queues them, and After schedules a step that runs once a wait is receiving. Limits of 600000 ms
 * are far longer than a test should take, so another cause has to end those waits. The last test
 * covers the selective dispatch of the library's own events.
 */
#include "llib/gui/process_events_handler.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <thread>

#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/test_control_window.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/signal_object_group.h"
#include "platform/ui/event_queue.h"

namespace {

namespace ui = platform::ui;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr uint32_t kTestClass = FourCharCode("test");

// Tests change stop directly or from a step inside the wait. Both happen on the main thread, so a
// plain bool is enough.
class Handler : public LProcessEventsHandler {
public:
  explicit Handler(LProcessInterface* parent = nullptr) : LProcessEventsHandler(parent) {}
  bool stop = false;
  bool IsProcessEventHandlerToStop() const override { return stop; }
};

class ProcessEventsHandlerTest : public testing::Test {
protected:
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    // Drains what earlier tests left in the queue before the counting handler is installed.
    ui::test::RunPendingEvents();
    handler_ = ui::ApplicationEventTarget().InstallHandler({{kTestClass, 1}, {kTestClass, 3}}, [this](ui::Event&) {
      ++dispatched_;
      return ui::EventStatus::kHandled;
    });
  }
  void TearDown() override {
    // The handler captures this, so it must go before the fixture does. Events that were not
    // dispatched are then removed, to keep them out of the next test.
    ui::EventTarget::RemoveHandler(handler_);
    ui::RemovePendingEvents(kTestClass, 1);
    ui::RemovePendingEvents(kTestClass, 3);
  }
  static void Post(uint32_t kind) { ASSERT_TRUE(ui::PostEvent(ui::Event(kTestClass, kind))); }
  // Runs on the main loop after the time, that is inside the wait under test.
  static void After(int ms, std::function<void()> step) { QTimer::singleShot(ms, std::move(step)); }

  ui::EventHandlerRef handler_ = 0;
  int dispatched_ = 0;
};

TEST_F(ProcessEventsHandlerTest, ATimedWaitEndsByTimeBeforeStopAndStopBeforeEvents) {
  Handler handler;
  struct Case {
    const char* what;
    unsigned ms;
    bool stop;
    int result;
    int dispatched;
  };
  const Case cases[] = {
      {"no time: at once, nothing dispatched", 0, false, kLWaitTimeout, 0},
      {"no time, even with a stop request", 0, true, kLWaitTimeout, 0},
      {"a stop request ends it before anything is dispatched", 5000, true, kLWaitStopRequested, 0},
      {"otherwise events are dispatched until the time is up", 40, false, kLWaitTimeout, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dispatched_ = 0;
    handler.stop = c.stop;
    // Each case starts with exactly one waiting event, so a count of 0 means that it was left in
    // the queue; the removal at the end of the loop keeps it from being counted in the next case.
    Post(1);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(handler.ProcessWaitAndProcessEvents(c.ms), c.result);
    // The tick count is in whole milliseconds of the wall clock.
    if (c.result == kLWaitTimeout) {
      EXPECT_GE(Clock::now() - start + milliseconds(1), milliseconds(c.ms));
    }
    EXPECT_EQ(dispatched_, c.dispatched);
    ui::RemovePendingEvents(kTestClass, 1);
  }
}

TEST_F(ProcessEventsHandlerTest, AnEventOfKindThreeEndsATimedWaitAsAStop) {
  Handler handler;
  // Posted after 10 ms, so it arrives during the wait and not before it.
  After(10, [] { Post(3); });
  Clock::time_point start = Clock::now();
  EXPECT_EQ(handler.ProcessWaitAndProcessEvents(600000), kLWaitStopRequested);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(60));
  // The event that ends the wait still reaches its handler.
  EXPECT_EQ(dispatched_, 1);
}

TEST_F(ProcessEventsHandlerTest, WaitingForeverEndsOnlyWithAStopRequest) {
  Handler handler;
  int ticks = 0;
  // Kind 3 does not end this one; the stop request does, found between the steps.
  After(5, [&] {
    Post(3);
    Post(1);
    // Scheduled from within the first step, so the two events have at least 30 ms to be dispatched
    // before the stop flag is set.
    After(30, [&] {
      ++ticks;
      handler.stop = true;
    });
  });
  EXPECT_EQ(handler.ProcessWaitAndProcessEvents(kLWaitForever), kLWaitStopRequested);
  // A count of 0 would mean that the wait ended before the stop request, for example on the event
  // of kind 3.
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(dispatched_, 2);
}

TEST_F(ProcessEventsHandlerTest, TheParentIsAskedToStopToo) {
  struct Parent : LProcessInterface {
    bool stop = false;
    bool IsToStop() override { return stop; }
    // The waits exist only because the interface demands them; the handler asks its parent nothing
    // but IsToStop.
    int ProcessWait(unsigned) override { return kLWaitTimeout; }
    int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return kLWaitTimeout; }
    int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return kLWaitTimeout; }
  } parent;
  // The handler's own flag stays false, so a stop can come only from the parent.
  Handler handler(&parent);
  EXPECT_FALSE(handler.IsToStop());
  parent.stop = true;
  EXPECT_TRUE(handler.IsToStop());
  EXPECT_EQ(handler.ProcessWaitAndProcessEvents(5000), kLWaitStopRequested);
}

TEST_F(ProcessEventsHandlerTest, AnObjectWaitTestsTimeThenObjectThenStop) {
  Handler handler;
  LSignalObject object;
  struct Case {
    const char* what;
    bool set;
    bool stop;
    unsigned ms;
    int result;
  };
  // In the third case all three conditions hold at once and the time wins; in the second, the
  // object wins over the stop.
  const Case cases[] = {
      {"set, with time", true, false, 1000, kLWaitSignaled},
      {"set, even with a stop request", true, true, 1000, kLWaitSignaled},
      {"set, but no time", true, true, 0, kLWaitTimeout},
      {"not set, stop requested", false, true, 5000, kLWaitStopRequested},
      {"not set, the time runs out", false, false, 40, kLWaitTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The object is shared by the cases, so the state set by the previous one has to be cleared.
    object.Reset();
    if (c.set)
      object.Set();
    handler.stop = c.stop;
    EXPECT_EQ(handler.ProcessWaitSignalAndProcessEvents(object, c.ms), c.result);
  }
}

TEST_F(ProcessEventsHandlerTest, AnObjectSetByAWorkerEndsTheWaitWhileEventsKeepComing) {
  LSignalObject object;
  int ticks = 0;
  // A timer of the main loop keeps firing during the wait; the worker sets the object.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(5);
  std::thread worker([&] {
    // Long enough for the 5 ms timer to fire during the wait. Only one tick is required, since the
    // exact number depends on scheduling.
    std::this_thread::sleep_for(milliseconds(60));
    object.Set();
  });
  // This wait has no time limit and no stop request; only the worker's Set ends it.
  EXPECT_EQ(ProcessWaitSignalObjectAndProcessEvents(object), kLWaitSignaled);
  // Joined before object, which the worker uses by reference, goes out of scope.
  worker.join();
  EXPECT_GT(ticks, 0);
}

TEST_F(ProcessEventsHandlerTest, AGroupWaitIsForAnyMemberAndAnEmptyGroupOnlyForTimeOrStop) {
  Handler handler;
  LSignalObjectGroup empty;
  Post(1);
  EXPECT_EQ(handler.ProcessWaitSignalObjectGroupAndProcessEvents(empty, 40), kLWaitTimeout);
  // Even with nothing to wait for, the group wait goes on dispatching events.
  EXPECT_EQ(dispatched_, 1);
  After(10, [&] { handler.stop = true; });
  EXPECT_EQ(handler.ProcessWaitSignalObjectGroupAndProcessEvents(empty, 600000), kLWaitStopRequested);

  // With the flag still set, the wait on the unsignalled group below would answer stop in its
  // first round.
  handler.stop = false;
  LSignalObject first, second;
  LSignalObjectGroup group;
  group.Add(first);
  group.Add(second);
  LVector<int> descriptors;
  group.GetFileDescriptors(descriptors);
  // One descriptor for each member, in the order of adding; the wait uses them to wake up.
  ASSERT_EQ(descriptors.GetSize(), 2u);
  EXPECT_EQ(descriptors[0], first.GetFileDescriptor());
  EXPECT_EQ(descriptors[1], second.GetFileDescriptor());
  std::thread worker([&] {
    std::this_thread::sleep_for(milliseconds(30));
    // Only the second member is set, which shows that one is enough and that it need not be the
    // first.
    second.Set();
  });
  EXPECT_EQ(handler.ProcessWaitSignalObjectGroupAndProcessEvents(group, 600000), kLWaitSignaled);
  worker.join();
}

class MessageWindow : public qmtest::RecordingWindow, public LInterWinMessageHandler {
public:
  std::vector<intptr_t> messages;
  // Keeps the first value alone, which is enough to tell the messages apart and to check their
  // order.
  void EvInterWinMessage(int, intptr_t value1, intptr_t) override { messages.push_back(value1); }
};

TEST_F(ProcessEventsHandlerTest, TheLibrarysOwnEventsAreDispatchedAndTheOthersLeftWaiting) {
  EXPECT_FALSE(LProcessClearLLibEvents());
  MessageWindow window;
  ASSERT_TRUE(window.Open());
  // The window takes message 4242 from itself, so it is both sender and receiver.
  window.HandleInterWinMessage(window, 4242);
  // A foreign event is queued ahead of each message, so the dispatch has to pick messages from
  // behind others and cannot just take the head of the queue.
  Post(1);
  ASSERT_TRUE(window.PostInterWinMessage(4242, 7, 0));
  Post(1);
  ASSERT_TRUE(window.PostInterWinMessage(4242, 8, 0));
  EXPECT_TRUE(LProcessClearLLibEvents());
  EXPECT_EQ(window.messages, (std::vector<intptr_t>{7, 8}));
  EXPECT_EQ(dispatched_, 0);
  // Both foreign events are still waiting; TearDown removes them.
  EXPECT_EQ(ui::CountPendingEvents(kTestClass, 1), 2);
  EXPECT_FALSE(LProcessClearLLibEvents());
  window.DestroyCommon();
}

}  // namespace
