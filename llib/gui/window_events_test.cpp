/*
 * Drives a real window through its event handling and checks which commands and messages come out.
 * A receiver window records what reaches it. The fixture opens and shows it before a test, then
 * destroys it and drains the queue afterwards. Sent commands and messages can be checked as soon
 * as the call returns, while posted ones wait for the main loop, so those tests pump the loop
 * until a condition holds. Window, click and focus hooks are checked through the same list of
 * recorded commands.
 */
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

#include "llib/gui/current_command.h"
#include "llib/gui/inter_win_message_handler.h"
#include "llib/gui/window.h"
#include "platform/ui/event_queue.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/test_gui_application.h"

namespace {

using platform::ui::CommandRecord;
using platform::ui::Event;
using platform::ui::View;
namespace ui = platform::ui;

using Message = std::tuple<int, intptr_t, intptr_t>;

// A modeless window that takes messages and notes its commands, with the window event
// handler installed as a run would.
class Receiver : public LWindow, public LInterWinMessageHandler {
public:
  // The sink is borrowed and must outlive the window; with a null sink, incoming messages are
  // discarded.
  explicit Receiver(std::vector<Message>* sink = nullptr) : sink_(sink) {}

  bool Open() {
    if (!CreateResizableModelessWindow(300, 200))
      return false;
    InstallWindowEventHandler();
    initialised_ = true;
    // Ids 5, 6 and 7 are the ones this window takes. Id 8 is left out, and a test below relies on
    // its being refused.
    for (int id : {5, 6, 7})
      HandleInterWinMessage(*this, id);
    return true;
  }
  void EvInterWinMessage(int id, intptr_t value1, intptr_t value2) override {
    if (sink_ != nullptr)
      sink_->emplace_back(id, value1, value2);
  }
  // Both records are made before the nested command is sent, so the outer command comes first:
  // sending 100 leaves 100, 200.
  void Command(int command, int notification) override {
    EXPECT_EQ(notification, 0);
    commands.push_back(command);
    currentDuringCommand.push_back(gwDebugCurrentCommand);
    if (command == 100)
      SendCommand(200);  // a nested command
  }
  void EnableControls() override { ++enables; }

  std::vector<int> commands;
  // Runs parallel to commands: entry i is the value of gwDebugCurrentCommand while commands[i] was
  // being handled.
  std::vector<int> currentDuringCommand;
  int enables = 0;

private:
  std::vector<Message>* sink_;
};

class WindowEventsTest : public testing::Test {
protected:
  // A failed assertion here makes the test body be skipped, so the tests may rely on an open,
  // visible window.
  void SetUp() override {
    ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open());
    window_.ShowWindow(true);
  }
  // Draining the queue after the window is destroyed keeps this test's leftover events from
  // running during the next one.
  void TearDown() override {
    window_.DestroyCommon();
    ui::test::RunPendingEvents();
  }

  // A command event as the system would send it, with its attributes.
  void SendCommandEvent(uint32_t id, uint32_t attributes = 0) {
    // The event goes to the root control, not straight to SendCommand, so the installed handler
    // does the translating. In the braces the attributes come before the id.
    Event event(ui::kEventClassCommand, ui::kEventCommandProcess);
    event.SetCommand({attributes, id});
    window_.GetRootControl()->Send(event);
  }

  // Declared before window_, which keeps its address: members are destroyed in reverse order, so
  // the sink outlives the window writing to it.
  std::vector<Message> received_;
  Receiver window_{&received_};
};

TEST_F(WindowEventsTest, CommandIdsAreTranslatedAndTheSystemsOwnAreLeftAlone) {
  SendCommandEvent(FourCharCode("0042"));                                   // four digits: 42
  SendCommandEvent(2422);                                                   // a plain number
  SendCommandEvent(FourCharCode("abou"));                                   // the system's
  SendCommandEvent(FourCharCode("hide"));                                   // the system's
  SendCommandEvent(FourCharCode("Abc1"));                                   // an upper-case letter: ours
  SendCommandEvent(FourCharCode("copy"));                                   // standard: ours
  SendCommandEvent(FourCharCode("1Abc"));                                   // not four digits
  SendCommandEvent(7, ui::kCommandFromMenu | ui::kCommandFromWindow);       // passed on
  // Eight events go in and five commands come out, in the order sent. 'abou', 'hide' and the event
  // carrying both menu and window attributes leave no entry.
  EXPECT_EQ(window_.commands,
            (std::vector<int>{42, 2422, static_cast<int>(FourCharCode("Abc1")), static_cast<int>(FourCharCode("copy")),
                              static_cast<int>(FourCharCode("1Abc"))}));
  EXPECT_EQ(window_.enables, 5);  // after every command handled while the window is visible
}

TEST_F(WindowEventsTest, TheCurrentCommandIsKeptForTheCrashReport) {
  // This is a global that outlives a single test, so it is reset before it is checked.
  gwDebugCurrentCommand = 0;
  window_.SendCommand(100);
  EXPECT_EQ(window_.commands, (std::vector<int>{100, 200}));
  EXPECT_EQ(window_.currentDuringCommand, (std::vector<int>{100, 200}));
  EXPECT_EQ(gwDebugLastCommand, 100);  // the nested command is not the last one
  EXPECT_EQ(gwDebugCurrentCommand, 0);
}

TEST_F(WindowEventsTest, PostedCommandsWaitForTheMainLoop) {
  // The four digits arrive as the number 7, without their leading zeros. A true result means the
  // command was queued, not that it has run.
  EXPECT_TRUE(window_.PostCommand(FourCharCode("0007")));
  EXPECT_TRUE(window_.commands.empty());
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return !window_.commands.empty(); }));
  EXPECT_EQ(window_.commands, std::vector<int>{7});
}

TEST_F(WindowEventsTest, AMessagePostedFromAWorkerArrivesAsASentOneWouldInOrder) {
  // Sent directly, this one is received at once and becomes entry 0, the model for the posted copy
  // at entry 1. The values -1 and INTPTR_MAX would show a lost sign or a narrowed value.
  window_.SendInterWinMessage(5, -1, INTPTR_MAX);
  std::thread worker([&] {
    window_.PostInterWinMessage(5, -1, INTPTR_MAX);
    for (int n = 0; n < 200; ++n)
      window_.PostInterWinMessage(6, n, -n);
  });
  // With the worker finished before the loop runs, all its messages are already queued and nothing
  // else touches the window meanwhile.
  worker.join();
  // One sent, one posted copy and 200 numbered messages make 202, so message n belongs at entry n
  // + 2.
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return received_.size() == 202; }));
  EXPECT_EQ(received_[0], received_[1]);
  EXPECT_EQ(received_[0], (Message{5, -1, INTPTR_MAX}));
  for (int n = 0; n < 200; ++n)
    EXPECT_EQ(received_[n + 2], (Message{6, n, -n}));
}

TEST_F(WindowEventsTest, MessagesOfIdsNotTakenAndToWindowsWithoutHandlerAreDropped) {
  // Id 8 was not registered in Open, so the send reports false.
  EXPECT_FALSE(window_.SendInterWinMessage(8, 1, 2));
  LWindow plain;
  ASSERT_TRUE(plain.CreateEmbeddedWindow(window_, 900));
  // A message to the embedded window must not reach the window around it.
  EXPECT_FALSE(plain.SendInterWinMessage(5, 1, 2));
  EXPECT_TRUE(received_.empty());
  // A message that is taken shows that the empty list above came from dropping, not from a
  // receiver that had stopped working.
  EXPECT_TRUE(window_.SendInterWinMessage(7, 1, 2));
  EXPECT_EQ(received_.size(), 1u);
}

TEST_F(WindowEventsTest, AMessageToAWindowGoneBeforeDeliveryIsDropped) {
  std::vector<Message> lost;
  auto doomed = std::make_unique<Receiver>(&lost);
  ASSERT_TRUE(doomed->Open());
  std::thread worker([&] {
    for (int n = 0; n < 20; ++n) {
      doomed->PostInterWinMessage(5, n, n);
      doomed->PostCommand(1000 + n);
    }
  });
  worker.join();
  // The worker uses this object, so it must be joined before the reset. The 20 messages and 20
  // commands are still queued at this point.
  doomed.reset();
  // A window object alive whose window is destroyed drops them too.
  Receiver closed(&lost);
  ASSERT_TRUE(closed.Open());
  closed.PostInterWinMessage(5, 1, 1);
  closed.PostCommand(1);
  closed.DestroyCommon();
  // Something posted after them shows when they would have arrived.
  window_.PostInterWinMessage(7, 0, 0);
  // Messages arrive in the order posted, so once this last one is in, the earlier ones have had
  // their turn and an empty list proves they were dropped.
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return received_.size() == 1; }));
  EXPECT_TRUE(lost.empty());
  EXPECT_TRUE(closed.commands.empty());
}

TEST_F(WindowEventsTest, WindowHooksRunTheirCommands) {
  window_.GetRootControl()->SetProperty(kLPropertyCreator, kLHookHidden, 31);
  window_.GetRootControl()->SetProperty(kLPropertyCreator, kLHookShown, 32);
  window_.ShowWindow(false);
  window_.ShowWindow(true);
  // Shown twice: once as it is about to show, once when it is.
  EXPECT_EQ(window_.commands, (std::vector<int>{31, 32, 32}));
  // No property was set for this hook, so there is no command to run and the answer is false.
  EXPECT_FALSE(window_.CheckAndHandleWindowEvent(kLHookClosed));
}

TEST_F(WindowEventsTest, ClickHooksRunInPlaceOfTheControlsCommand) {
  View* button = View::Create(window_.GetRootControl(), ui::kViewKindPushButton, {10, 10, 100, 30});
  LWindow::_SetControlID(button, 12);
  View* other = View::Create(window_.GetRootControl(), ui::kViewKindPushButton, {10, 50, 100, 30});
  LWindow::_SetControlID(other, 13);
  window_.HandleControlClick(12, 77);
  window_.HandleControlClick(99, 78);  // no such control: nothing
  QTest::mouseClick(ui::NativeWidget(button), Qt::LeftButton);
  QTest::mouseClick(ui::NativeWidget(other), Qt::LeftButton);
  // The first button has a hook, so its click gives 77 in place of its id 12. The second has none
  // and gives its own id, 13.
  EXPECT_EQ(window_.commands, (std::vector<int>{77, 13}));
  EXPECT_FALSE(LWindow::CheckAndHandleControlEvent(kLHookDoubleClick, button));
}

TEST_F(WindowEventsTest, FocusHooksRunWhenAControlLosesOrGainsTheFocus) {
  View* name = View::Create(window_.GetRootControl(), ui::kViewKindEditText, {10, 10, 100, 24});
  LWindow::_SetControlID(name, 20);
  View* size = View::Create(window_.GetRootControl(), ui::kViewKindEditText, {10, 40, 100, 24});
  LWindow::_SetControlID(size, 21);
  // The last argument picks the moment: true runs the command when the control loses the focus,
  // false when it gains it.
  window_.HandleControlFocusChange(20, 55, true);
  window_.HandleControlFocusChange(21, 56, false);
  window_.GetWindowRef()->Select();
  // Qt gives keyboard focus to widgets of the active window, so the focus changes below must wait
  // for activation.
  ASSERT_TRUE(ui::test::RunMainLoopUntil([&] { return window_.GetWindowRef()->IsActive(); }));
  window_.GetWindowRef()->ClearFocus();
  // Discards whatever the activation and the clearing of the focus may have run, leaving the two
  // changes under test.
  window_.commands.clear();
  LWindow::_SetFocus(name);
  LWindow::_SetFocus(size);  // name loses it (55), size gains it (56)
  EXPECT_EQ(window_.GetFocus(), size);
  EXPECT_EQ(window_.commands, (std::vector<int>{55, 56}));
}

TEST_F(WindowEventsTest, ClearingTheEventQueueFromInsideAClearingDoesNothing) {
  // Starts as true so that the false checked below can come only from the timer having run and the
  // inner call having refused.
  bool inner = true;
  window_.PostCommand(300);
  QTimer::singleShot(0, [&] { inner = LWindow::ClearEventQueue(); });
  // The outer call runs both the posted command and the timer, which makes its own call while this
  // one is still in progress.
  EXPECT_TRUE(LWindow::ClearEventQueue());
  EXPECT_FALSE(inner);
  EXPECT_EQ(window_.commands, std::vector<int>{300});
}

}  // namespace
