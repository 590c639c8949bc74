/*
 * Drives real windows through Qt and checks what their handlers are told, where content and frames
 * end up, and which window is active, focused or blocked. Tests install handlers that note events
 * in vectors or counters, send clicks and close requests through the native widgets, then compare
 * the notes and the window's getters. Some effects arrive only when the main loop runs, activation
 * above all, so tests wait for them or run the pending events before they look.
 */
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <utility>
#include <vector>

#include "platform/ui/menu.h"
#include "platform/ui/menu_bar_strip.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/screen.h"
#include "platform/ui/test_gui_application.h"
#include "platform/ui/view.h"

namespace platform::ui {
namespace {

class WindowTest : public testing::Test {
protected:
  void SetUp() override { test::EnsureGuiApplication(); }
  // The pending events run after the disposals, so work that these leave queued is done before the
  // next test starts.
  void TearDown() override {
    for (Window* window : windows_)
      window->Dispose();
    test::RunPendingEvents();
  }

  // The window starts hidden, with a close box as its only attribute. It is noted in windows_ for
  // TearDown, so a test that disposes of it earlier must also take it out of that list.
  Window* Make(WindowClass windowClass, const Rect& bounds = {100, 100, 320, 240}) {
    Window* window = Window::Create(windowClass, kWindowCloseBoxAttribute, bounds);
    windows_.push_back(window);
    return window;
  }

  // Notes the window kinds it receives.
  std::vector<uint32_t>& Watch(Window* window, std::vector<uint32_t> kinds, EventStatus answer = EventStatus::kNotHandled) {
    std::vector<EventTypeSpec> types;
    for (uint32_t kind : kinds)
      types.push_back({kEventClassWindow, kind});
    // All watched windows write to the one seen_ list, so it shows the order of events but not
    // which window had them. The default answer, not handled, leaves the window's own behaviour in
    // place.
    window->InstallHandler(types, [this, answer](Event& event) {
      seen_.push_back(event.GetKind());
      return answer;
    });
    return seen_;
  }

  // The event goes to the native window, not to the widget. That native window must exist by now,
  // so tests show the window first. sendEvent returns after delivery, so the outcome can be
  // checked at once.
  static void PressCloseBox(Window* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(NativeWidget(window)->windowHandle(), &close);
  }

  std::vector<Window*> windows_;
  std::vector<uint32_t> seen_;
};

TEST_F(WindowTest, ContentViewFollowsTheContentBounds) {
  Window* window = Make(kDocumentWindowClass, {40, 60, 320, 240});
  EXPECT_EQ(window->GetContentBounds(), (Rect{40, 60, 320, 240}));
  EXPECT_EQ(window->GetContentView()->GetFrame(), (Rect{0, 0, 320, 240}));
  // Moving the window to 10, 20 must not show in the content view's frame, which is relative to
  // the content: it stays at 0, 0 and takes only the new size, 200 by 100.
  window->SetContentBounds({10, 20, 200, 100});
  EXPECT_EQ(window->GetContentView()->GetFrame(), (Rect{0, 0, 200, 100}));
  EXPECT_FALSE(window->IsVisible());
}

TEST_F(WindowTest, AClickIsToldInContentPointsBelowTheMenuBar) {
  Window* window = Make(kDocumentWindowClass, {40, 60, 320, 240});
  Menu* file = Menu::Create();
  file->SetTitle("File");
  file->AppendItem("Open", 1);
  Menu& bar = MenuBar();
  const int index = bar.AppendItem("File", 0);
  bar.SetItemSubmenu(index, file);
  ShowMenuBarIn(window);
  View* pane = View::Create(window->GetContentView(), kViewKindUserPane, {30, 50, 100, 40});
  window->Show();
  ASSERT_GT(window->GetNative().ToolbarHeight(), 0) << "the strip pushes the content down";
  std::vector<Point> presses;
  window->InstallHandler({{kEventClassMouse, kEventMouseDown}}, [&](Event& event) {
    Point at;
    event.GetPoint(kEventParamWindowMouseLocation, &at);
    presses.push_back(at);
    return EventStatus::kNotHandled;
  });
  // The point is local to the pane. With the pane at 30, 50 in the content, the press should be
  // told as 35, 57; a height that still counted the menu bar strip would be larger by the strip.
  QTest::mouseClick(NativeWidget(pane), Qt::LeftButton, {}, QPoint(5, 7));
  // The application's menu bar is put back before the ASSERT below, which leaves the function when
  // it fails and would keep the extra item in the bar.
  ShowMenuBarIn(nullptr);
  bar.DeleteItem(index);
  file->Dispose();
  ASSERT_FALSE(presses.empty());
  const Point origin = pane->GetOriginInContent();
  EXPECT_EQ(presses[0].x - origin.x, 5);
  EXPECT_EQ(presses[0].y - origin.y, 7) << "the same point the view's own handlers expect";
}

// A tool window's own bar stands beside the application's bar in the main window, and its
// choices go to it alone.
TEST_F(WindowTest, AWindowsOwnMenuBarSendsItsChoicesToThatWindowOnly) {
  Window* main = Make(kDocumentWindowClass, {40, 60, 320, 240});
  Window* tool = Make(kDocumentWindowClass, {400, 60, 320, 240});
  Menu* file = Menu::Create();
  file->AppendItem("Open", 1);
  Menu& appBar = MenuBar();
  const int appIndex = appBar.AppendItem("File", 0);
  appBar.SetItemSubmenu(appIndex, file);
  Menu* own = Menu::Create();
  Menu* edit = Menu::Create();
  edit->AppendItem("Add", 2);
  own->SetItemSubmenu(own->AppendItem("Edit", 0), edit);
  ShowMenuBarIn(main);
  ShowOwnMenuBarIn(tool, own);
  main->Show();
  tool->Show();
  std::vector<std::pair<Window*, uint32_t>> commands;
  // Both windows listen, so a choice that also reached the main window would show up as a second
  // pair in commands.
  for (Window* window : {main, tool})
    window->InstallHandler(
        {{kEventClassCommand, kEventCommandProcess}}, [&commands, window](Event& event) {
          CommandRecord command;
          if (event.GetCommand(&command) && (command.attributes & kCommandFromMenu) != 0)
            commands.emplace_back(window, command.commandID);
          return EventStatus::kHandled;
        });
  QStringList titles;
  QMenuBar* strip = NativeWidget(tool)->findChild<QMenuBar*>();
  if (strip != nullptr) {
    for (QAction* action : strip->actions()) titles << action->text();
    QMenu* menu = strip->actions().at(0)->menu();
    menu->popup(QPoint(0, 0));
    // The popup opens while the loop runs; the wait ends as soon as it is visible, or after five
    // seconds. The command is awaited in the same way after the trigger.
    test::RunMainLoopUntil([&] { return menu->isVisible(); }, 5000);
    menu->actions().at(0)->trigger();
    menu->hide();
    test::RunMainLoopUntil([&] { return !commands.empty(); }, 5000);
  }
  // Results are held in locals from here on and checked only after both bars are taken down and
  // the menus disposed of, so a failed check leaves nothing behind in the shared bar.
  const bool mainKeepsItsBar =
      GetMenuBarWindow() == main && NativeWidget(main)->findChild<QMenuBar*>() != nullptr;
  const Rect content = tool->GetContentBounds();
  ShowOwnMenuBarIn(tool, nullptr);
  const bool taken = NativeWidget(tool)->findChild<QMenuBar*>() == nullptr;
  const Rect after = tool->GetContentBounds();
  ShowMenuBarIn(nullptr);
  appBar.DeleteItem(appIndex);
  file->Dispose();
  edit->Dispose();
  own->Dispose();
  EXPECT_EQ(titles, QStringList{"Edit"});
  EXPECT_EQ(commands, (std::vector<std::pair<Window*, uint32_t>>{{tool, 2}}));
  EXPECT_TRUE(mainKeepsItsBar);
  EXPECT_TRUE(taken);
  EXPECT_EQ(after, content) << "the content keeps its place when the bar goes";
}

TEST_F(WindowTest, ShowingAndHidingAreToldInOrder) {
  Window* window = Make(kDocumentWindowClass);
  Watch(window, {kEventWindowShowing, kEventWindowShown, kEventWindowHiding});
  window->Show();
  window->Show();  // already shown: nothing
  window->Hide();
  // The whole list is compared, so a second showing and shown pair from the repeated Show would
  // fail the test.
  EXPECT_EQ(seen_, (std::vector<uint32_t>{kEventWindowShowing, kEventWindowShown, kEventWindowHiding}));
}

TEST_F(WindowTest, TheCloseBoxAsksTheWindowAndHidesItOnlyWhenNobodyAnswers) {
  Window* window = Make(kDocumentWindowClass);
  window->Show();
  // The reference is kept so that the handler can be removed halfway: the same close request is
  // first taken by the handler, which leaves the window up, and then by nobody, which hides it.
  EventHandlerRef keep = window->InstallHandler({{kEventClassWindow, kEventWindowClose}},
                                                [](Event&) { return EventStatus::kHandled; });
  PressCloseBox(window);
  EXPECT_TRUE(window->IsVisible());
  EventTarget::RemoveHandler(keep);
  PressCloseBox(window);
  EXPECT_FALSE(window->IsVisible());
}

TEST_F(WindowTest, APressThatTheWindowCallsModalNeverReachesTheControl) {
  Window* behind = Make(kDocumentWindowClass, {20, 20, 300, 200});
  Window* dialog = Make(kMovableModalWindowClass, {400, 100, 200, 100});
  View* button = View::Create(behind->GetContentView(), kViewKindPushButton, {10, 10, 100, 30});
  int hits = 0;
  button->InstallHandler({{kEventClassControl, kEventControlHit}}, [&](Event&) {
    ++hits;
    return EventStatus::kHandled;
  });
  // The handler reads this flag by reference. Once it is off the same click goes through, which
  // shows that the first one was stopped by the answer and did not simply miss the button.
  bool blocking = true;
  behind->InstallHandler({{kEventClassWindow, kEventWindowGetClickModality}}, [&](Event& event) {
    if (!blocking)
      return EventStatus::kNotHandled;
    // The answer has two parts: that the click is modal, and which window is in the way. The press
    // is then dropped, and the dialog is expected in front.
    event.SetParameter(kEventParamModalClickResult, kTypeUInt32, kModalClickIsModal);
    event.SetPointer(kEventParamModalWindow, kTypeWindow, dialog);
    return EventStatus::kHandled;
  });
  behind->Show();
  dialog->Show();
  QTest::mouseClick(NativeWidget(button), Qt::LeftButton);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(Window::GetFrontWindow(), dialog);
  blocking = false;
  QTest::mouseClick(NativeWidget(button), Qt::LeftButton);
  EXPECT_EQ(hits, 1);
}

TEST_F(WindowTest, AButtonWithoutAHitHandlerSendsItsCommandUpToTheWindow) {
  Window* window = Make(kDocumentWindowClass);
  View* button = View::Create(window->GetContentView(), kViewKindPushButton, {10, 10, 100, 30});
  button->SetCommandID(4711);
  std::vector<uint32_t> commands;
  window->InstallHandler({{kEventClassCommand, kEventCommandProcess}}, [&](Event& event) {
    CommandRecord command;
    EXPECT_TRUE(event.GetCommand(&command));
    // The attributes are compared whole, so a command that carried a menu flag as well would fail
    // here.
    EXPECT_EQ(command.attributes, kCommandFromControl);
    commands.push_back(command.commandID);
    return EventStatus::kHandled;
  });
  window->Show();
  QTest::mouseClick(NativeWidget(button), Qt::LeftButton);
  EXPECT_EQ(commands, std::vector<uint32_t>{4711});
}

TEST_F(WindowTest, ActivationAndCollapsingAreTold) {
  Window* window = Make(kDocumentWindowClass);
  Watch(window, {kEventWindowActivated, kEventWindowCollapsing, kEventWindowExpanding});
  window->Show();
  window->Select();
  // Select only asks for activation, so the loop runs until the window has it; collapsing earlier
  // could put the events in another order.
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return window->IsActive(); }));
  window->Collapse(true);
  EXPECT_TRUE(window->IsCollapsed());
  window->Collapse(false);
  EXPECT_FALSE(window->IsCollapsed());
  // One activation is expected in all: another one told on expanding would make the list four
  // long.
  EXPECT_EQ(seen_, (std::vector<uint32_t>{kEventWindowActivated, kEventWindowCollapsing, kEventWindowExpanding}));
  EXPECT_EQ(Window::GetUserFocusWindow(), window);
}

// The title buttons of the active window taken away and given back (as the text pop-up
// does to the windows beneath it): the window stays the active one, for Qt's widgets too.
TEST_F(WindowTest, AnActiveWindowWhoseButtonsChangeStaysActive) {
  Window* window = Make(kDocumentWindowClass);
  window->Show();
  window->Select();
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return window->IsActive(); }));
  const uint32_t buttons = kWindowCloseBoxAttribute | kWindowCollapseBoxAttribute;
  // Make gave only the close box, so the collapse box is not there to be removed, but the call
  // that gives the buttons back adds both.
  window->ChangeAttributes(0, buttons);
  // Events are run before the check, so that a deactivation that comes late is seen too.
  test::RunPendingEvents();
  EXPECT_TRUE(window->IsActive());
  window->ChangeAttributes(buttons, 0);
  test::RunPendingEvents();
  EXPECT_TRUE(window->IsActive());
  EXPECT_EQ(QApplication::activeWindow(), NativeWidget(window));
}

TEST_F(WindowTest, GroupChangesKeepTheWindowShownWithoutTellingIt) {
  Window* window = Make(kDocumentWindowClass, {30, 40, 200, 150});
  window->Show();
  // Watching starts after Show, so anything in seen_ comes from the change of group.
  Watch(window, {kEventWindowShowing, kEventWindowShown, kEventWindowHiding});
  window->SetGroup(kUtilityWindowClass);
  EXPECT_EQ(window->GetGroup(), kUtilityWindowClass);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->GetContentBounds(), (Rect{30, 40, 200, 150}));
  EXPECT_TRUE(seen_.empty());
}

// A pop-up over its owner: the owner is its native window's transient parent, kept through
// a change of flags that gives it a new native window, and forgotten when the owner goes.
TEST_F(WindowTest, AnOwnedWindowStaysOverItsOwnerUntilTheOwnerGoes) {
  // The owner is made without Make because the test disposes of it itself; only the popup is left
  // for TearDown.
  Window* owner = Window::Create(kDocumentWindowClass, 0, {20, 20, 300, 200});
  Window* popup = Window::Create(kPlainWindowClass, kWindowNoTitleBarAttribute, {40, 40, 100, 60});
  windows_.push_back(popup);
  popup->SetOwner(owner);
  owner->Show();
  popup->Show();
  // The native window is looked up anew on each call, since a pointer kept from before the change
  // of flags could belong to the replaced one.
  const auto parentOf = [&] { return NativeWidget(popup)->windowHandle()->transientParent(); };
  EXPECT_EQ(popup->GetOwner(), owner);
  EXPECT_EQ(parentOf(), NativeWidget(owner)->windowHandle());
  EXPECT_TRUE(NativeWidget(popup)->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(NativeWidget(popup)->windowType(), Qt::Tool);
  popup->ChangeAttributes(kWindowNoShadowAttribute, 0);
  EXPECT_TRUE(NativeWidget(popup)->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
  EXPECT_EQ(parentOf(), NativeWidget(owner)->windowHandle());
  owner->Dispose();
  test::RunPendingEvents();
  EXPECT_EQ(popup->GetOwner(), nullptr);
  EXPECT_EQ(parentOf(), nullptr);
}

TEST_F(WindowTest, ConstrainingKeepsTheFrameOnTheAvailableArea) {
  Rect area = GetAvailableScreenBounds();
  ASSERT_GT(area.width, 100);
  // The content starts 50 short of the area's right edge and 20 short of its bottom, so it hangs
  // over by 250 and 180. Without resizing, the window has to slide back until its frame touches
  // both edges.
  Window* window = Make(kDocumentWindowClass, {area.x + area.width - 50, area.y + area.height - 20, 300, 200});
  window->ChangeAttributes(kWindowResizableAttribute, 0);
  window->ConstrainToScreen(false);
  Rect frame = window->GetStructureBounds();
  EXPECT_EQ(frame.x + frame.width, area.x + area.width);
  EXPECT_EQ(frame.y + frame.height, area.y + area.height);
  // A frame 400 wider and 300 taller than the area cannot fit by moving alone, so it must shrink
  // to exactly the area; the resizable attribute was added above for this.
  window->SetStructureBounds({area.x, area.y, area.width + 400, area.height + 300});
  window->ConstrainToScreen(true);
  frame = window->GetStructureBounds();
  EXPECT_EQ(frame, area);
}

TEST_F(WindowTest, TheModalLoopRunsUntilQuitAndEndsWhenTheWindowGoes) {
  Window* window = Make(kMovableModalWindowClass);
  window->Show();
  // RunAppModalLoop does not return until the loop is quit, so the quit is queued beforehand and
  // runs inside the nested loop.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(window->IsAppModalLoopRunning());
    window->QuitAppModalLoop();
  });
  window->RunAppModalLoop();
  EXPECT_FALSE(window->IsAppModalLoopRunning());

  QTimer::singleShot(0, [&] {
    window->Dispose();
    // The window is gone after Dispose, so the list is emptied to keep TearDown from disposing of
    // it a second time.
    windows_.clear();
  });
  window->RunAppModalLoop();
  EXPECT_FALSE(Window::IsValid(window));
}

TEST_F(WindowTest, FocusMovesToViewsThatTakeIt) {
  Window* window = Make(kDocumentWindowClass);
  View* label = View::Create(window->GetContentView(), kViewKindStaticText, {10, 10, 100, 20});
  View* first = View::Create(window->GetContentView(), kViewKindEditText, {10, 40, 100, 20});
  View* second = View::Create(window->GetContentView(), kViewKindEditText, {10, 70, 100, 20});
  (void)label;
  window->Show();
  window->Select();
  ASSERT_TRUE(test::RunMainLoopUntil([&] { return window->IsActive(); }));
  // Activation may have focused a view already. Clearing makes the walk start from none, so the
  // first step must pass over the label, which takes no focus, and land on the first edit field.
  window->ClearFocus();
  window->AdvanceFocus();
  EXPECT_EQ(window->GetFocus(), first);
  window->AdvanceFocus();
  EXPECT_EQ(window->GetFocus(), second);
  window->ClearFocus();
  EXPECT_EQ(window->GetFocus(), nullptr);
}

}  // namespace
}  // namespace platform::ui
