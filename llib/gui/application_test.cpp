/*
 * Drives the modal stack with real windows and checks how a listed floating panel reacts. StateOf
 * reads the panel's group, close box and blocking, and ExpectState compares them field by field,
 * so a failure names the field that differs. The stack, the list and the counters are static, so
 * the test ends with its panel unlisted and the stack empty.
 */
#include "llib/gui/application.h"

#include <gtest/gtest.h>

#include "platform/ui/event.h"
#include "platform/ui/test_gui_application.h"

namespace {

namespace ui = platform::ui;

struct FloatingState {
  bool floating;
  bool closeBox;
  bool deaf;
  bool disabled;
};

FloatingState StateOf(ui::Window* window) {
  // Neither event names a window, which the input blocker treats as meant for its own; the panel
  // counts as deaf only when both come back handled.
  ui::Event click(ui::kEventClassMouse, ui::kEventMouseDown);
  ui::Event key(ui::kEventClassKeyboard, ui::kEventRawKeyDown);
  return {window->GetGroup() == ui::kFloatingWindowClass,
          (window->GetAttributes() & ui::kWindowCloseBoxAttribute) != 0,
          window->Send(click) == ui::EventStatus::kHandled && window->Send(key) == ui::EventStatus::kHandled,
          LApplication::IsAutoFloatingWindowDisabled(window)};
}

void ExpectState(ui::Window* window, const FloatingState& expected) {
  FloatingState state = StateOf(window);
  EXPECT_EQ(state.floating, expected.floating);
  EXPECT_EQ(state.closeBox, expected.closeBox);
  EXPECT_EQ(state.deaf, expected.deaf);
  EXPECT_EQ(state.disabled, expected.disabled);
}

TEST(ApplicationFloatingWindows, NestedModalWindowsKeepPanelsModelessAndDeafUntilTheLastCloses) {
  ui::test::EnsureGuiApplication();
  ui::Window* panel = ui::Window::Create(ui::kFloatingWindowClass, ui::kWindowCloseBoxAttribute, {40, 40, 200, 100});
  ASSERT_NE(panel, nullptr);
  panel->Show();
  LApplication::AddFloatingWindow(panel);
  LApplication::AddFloatingWindow(panel);  // listed once
  ui::Window* main = ui::Window::Create(ui::kDocumentWindowClass, 0, {0, 0, 300, 200});
  ui::Window* first = ui::Window::Create(ui::kMovableModalWindowClass, 0, {0, 0, 100, 50});
  ui::Window* second = ui::Window::Create(ui::kMovableModalWindowClass, 0, {0, 0, 100, 50});

  // The values stand in the order floating, closeBox, deaf, disabled.
  const FloatingState free{true, true, false, false}, held{false, false, true, true};
  LApplication::PushModalWindow(main);
  ExpectState(panel, free);  // the main window alone keeps nothing modeless
  LApplication::PushModalWindow(first);
  ExpectState(panel, held);
  EXPECT_EQ(LApplication::GetWindowMenuDisableCount(), 1);
  LApplication::PushModalWindow(second);
  EXPECT_TRUE(LApplication::IsModalWindowInTheStack(first));
  LApplication::PopModalWindow();
  ExpectState(panel, held);  // the first dialog is still open
  EXPECT_FALSE(LApplication::IsModalWindowInTheStack(second));
  LApplication::PopModalWindow();
  ExpectState(panel, free);
  EXPECT_EQ(LApplication::GetWindowMenuDisableCount(), 0);
  EXPECT_EQ(LApplication::iRefCount, 0);

  // The main window is still on the stack, so this one push makes two windows and holds the panel
  // again.
  LApplication::PushModalWindow(first);
  ExpectState(panel, held);
  LApplication::RemoveFloatingWindow(panel);  // gone from the list: floats and hears again
  ExpectState(panel, free);
  // One pop for first and one for main; the panel is no longer listed, so neither touches it.
  LApplication::PopModalWindow();
  LApplication::PopModalWindow();
  EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
  for (ui::Window* window : {panel, main, first, second})
    window->Dispose();
}

}  // namespace
