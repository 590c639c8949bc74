/*
 * Checks event delivery on a real window holding a pane that holds a button: the order of handlers
 * and parents, changes made to handlers during a send, and the queue of posted events. Most tests
 * install handlers that append a name to seen_ and then compare the whole list, so a handler that
 * ran too often, too early or not at all shows up alike.
 */
#include "platform/ui/event_target.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/event_queue.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

constexpr uint32_t kTestClass = FourCharCode("test");
constexpr EventTypeSpec kPing{kTestClass, 1};

class EventTargetTest : public testing::Test {
protected:
  void SetUp() override {
    test::EnsureGuiApplication();
    window_ = Window::Create(kDocumentWindowClass, kWindowCloseBoxAttribute, {50, 50, 300, 200});
    ASSERT_NE(window_, nullptr);
    pane_ = View::Create(window_->GetContentView(), kViewKindUserPane, {10, 10, 100, 100});
    button_ = View::Create(pane_, kViewKindPushButton, {5, 5, 80, 24});
  }
  void TearDown() override {
    window_->Dispose();
    test::RunPendingEvents();
  }

  // A handler that notes its name and answers as told.
  EventHandlerRef Note(EventTarget& target, std::string name, EventStatus answer) {
    // The name and answer are copied into the handler, but seen_ is reached through the fixture. A
    // handler on the window or its views goes away with them in TearDown; one on the application
    // target would outlive the fixture and has to be removed by the test itself.
    return target.InstallHandler({kPing}, [this, name, answer](Event&) {
      seen_.push_back(name);
      return answer;
    });
  }

  Window* window_ = nullptr;
  View* pane_ = nullptr;
  View* button_ = nullptr;
  std::vector<std::string> seen_;
};

TEST_F(EventTargetTest, UnhandledEventsGoUpFromViewToWindowToApplication) {
  Note(*button_, "button", EventStatus::kNotHandled);
  Note(*pane_, "pane old", EventStatus::kNotHandled);
  // Installed after "pane old" and so expected before it, while the climb from button to pane to
  // window follows the view tree.
  Note(*pane_, "pane new", EventStatus::kNotHandled);
  Note(*window_, "window", EventStatus::kNotHandled);
  EventHandlerRef app = Note(ApplicationEventTarget(), "application", EventStatus::kHandled);
  Event ping(kTestClass, 1);
  EXPECT_EQ(button_->Send(ping), EventStatus::kHandled);
  EXPECT_EQ(seen_, (std::vector<std::string>{"button", "pane new", "pane old", "window", "application"}));
  EventTarget::RemoveHandler(app);

  seen_.clear();
  // The button's handler declines again, but without propagation the pane and window are not
  // asked, leaving one name.
  EXPECT_EQ(button_->Send(ping, SendOption::kDontPropagate), EventStatus::kNotHandled);
  EXPECT_EQ(seen_, (std::vector<std::string>{"button"}));
}

TEST_F(EventTargetTest, HandledStopsTheEventAndOtherKindsAreNotSeen) {
  Note(*window_, "window", EventStatus::kNotHandled);
  Note(*pane_, "pane", EventStatus::kHandled);
  Event ping(kTestClass, 1);
  EXPECT_EQ(button_->Send(ping), EventStatus::kHandled);
  Event other(kTestClass, 2);
  // Both handlers were installed for kind 1 only, so kind 2 passes them by and seen_ keeps the
  // single "pane" from the first send.
  EXPECT_EQ(button_->Send(other), EventStatus::kNotHandled);
  EXPECT_EQ(seen_, (std::vector<std::string>{"pane"}));
}

TEST_F(EventTargetTest, AddedKindsReachAnInstalledHandler) {
  EventHandlerRef ref = Note(*pane_, "pane", EventStatus::kHandled);
  Event other(kTestClass, 2);
  EXPECT_EQ(pane_->Send(other), EventStatus::kNotHandled);
  EXPECT_TRUE(EventTarget::AddEventTypes(ref, {{kTestClass, 2}}));
  EXPECT_EQ(pane_->Send(other), EventStatus::kHandled);
  EventTarget::RemoveHandler(ref);
  // The ref went with its handler, so adding a type fails instead of bringing it back.
  EXPECT_FALSE(EventTarget::AddEventTypes(ref, {{kTestClass, 3}}));
  EXPECT_EQ(pane_->Send(other), EventStatus::kNotHandled);
}

TEST_F(EventTargetTest, AHandlerMayRemoveItselfOrDisposeOfItsTarget) {
  EventHandlerRef self = 0;
  // Captures self by reference because the ref is known only once InstallHandler has returned,
  // which is before any ping is sent.
  self = pane_->InstallHandler({kPing}, [&](Event&) {
    EventTarget::RemoveHandler(self);
    seen_.push_back("once");
    return EventStatus::kNotHandled;
  });
  Event ping(kTestClass, 1);
  pane_->Send(ping);
  // The second ping finds no handler on the pane, so "once" appears a single time.
  pane_->Send(ping);
  EXPECT_EQ(seen_, (std::vector<std::string>{"once"}));

  // Would note "window" if the event still climbed after its target was destroyed; the unchanged
  // list at the end shows that it does not.
  Note(*window_, "window", EventStatus::kNotHandled);
  button_->InstallHandler({kPing}, [&](Event&) {
    pane_->Dispose();  // the button goes with it
    return EventStatus::kNotHandled;
  });
  View* button = button_;
  EXPECT_EQ(button->Send(ping), EventStatus::kNotHandled);
  EXPECT_FALSE(View::IsValid(button));
  EXPECT_EQ(seen_, (std::vector<std::string>{"once"}));
}

TEST_F(EventTargetTest, PostedEventsArriveInOrderFromAnyThread) {
  std::vector<intptr_t> order;
  window_->InstallHandler({kPing}, [&](Event& event) {
    intptr_t n = 0;
    event.GetParameter(FourCharCode("numb"), kTypeLong, &n);
    order.push_back(n);
    return EventStatus::kHandled;
  });
  std::thread worker([&] {
    for (int n = 0; n < 50; ++n) {
      Event ping(kTestClass, 1);
      ping.SetParameter(FourCharCode("numb"), kTypeLong, n);
      EXPECT_TRUE(PostEvent(ping, window_));
    }
  });
  // All 50 events are posted before the main loop runs, so the handler fills the vector with no
  // other thread at work and needs no lock. The numbers must come out as 0 to 49, in posting
  // order.
  worker.join();
  EXPECT_TRUE(test::RunMainLoopUntil([&] { return order.size() == 50; }));
  for (int n = 0; n < 50; ++n)
    EXPECT_EQ(order[n], n);
}

TEST_F(EventTargetTest, PendingEventsAreCountedAndRemovedByKindAndDroppedWithTheirTarget) {
  int pings = 0;
  int others = 0;
  ApplicationEventTarget();
  EventHandlerRef ref = ApplicationEventTarget().InstallHandler({kPing, {kTestClass, 2}}, [&](Event& event) {
    ++(event.GetKind() == 1 ? pings : others);
    return EventStatus::kHandled;
  });
  for (int n = 0; n < 3; ++n) {
    PostEvent(Event(kTestClass, 1));
    PostEvent(Event(kTestClass, 2));
  }
  // Three pings without a target and this one for the button make 4. Disposing of the button drops
  // its ping, leaving 3, and removing kind 1 takes those, so dispatching delivers just the three
  // events of kind 2.
  PostEvent(Event(kTestClass, 1), button_);
  EXPECT_EQ(CountPendingEvents(kTestClass, 1), 4);
  button_->Dispose();
  EXPECT_EQ(CountPendingEvents(kTestClass, 1), 3);
  EXPECT_EQ(RemovePendingEvents(kTestClass, 1), 3);
  EXPECT_EQ(CountPendingEvents(kTestClass, 2), 3);
  EXPECT_TRUE(DispatchPendingEvents());
  EXPECT_EQ(pings, 0);
  EXPECT_EQ(others, 3);
  EventTarget::RemoveHandler(ref);
}

}  // namespace
}  // namespace platform::ui
