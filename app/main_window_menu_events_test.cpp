// The menu bar's menus opening and closing, as the main window sees them.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <functional>
#include <string>

#include "app/main_window.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/test_control_window.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/event.h"
#include "platform/ui/menu.h"
#include "platform/ui/native_widgets.h"
#include "platform/ui/view.h"

namespace {

using qmtest::Later;
namespace ui = platform::ui;

// The test hangs this number on the root control's kLHookMenuEnable property, so its arrival in
// Command shows that the hook ran.
constexpr int kMenuHookCommand = 4711;

class MenuEventsWindow : public LMainWindow {
public:
  void InitDialog() override {
    // One Later inside another puts the step off twice, so it runs from the window's loop and not
    // inside InitDialog.
    Later([this] { Later([this] { step(*this); }); });
  }
  // Only counts: a higher number means EvMenuEnableItems got past its early return for a tracked
  // pop-up menu.
  void EnableMainMenu() override { ++enableCalls; }
  // The hook command is counted and then handed on like the others, so the window's own launch and
  // close handling stays in force.
  void Command(int command, int notification) override {
    if (command == kMenuHookCommand) ++hookCalls;
    LMainWindow::Command(command, notification);
  }
  std::function<void(MenuEventsWindow&)> step;
  int enableCalls = 0;
  int hookCalls = 0;
};

class MainWindowMenuEventsTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    // The flag is static and a closed window leaves it set, so it is cleared before each test's
    // window runs.
    LApplication::SetApplicationEventLoopFinished(false);
  }
  void Run(std::function<void(MenuEventsWindow&)> step) {
    // Close follows the step here because a failed ASSERT leaves only the step's own lambda; the
    // loop still ends.
    window_.step = [step](MenuEventsWindow& w) {
      step(w);
      w.Close();
    };
    qmtest::ModalWatchdog watchdog(window_, 20000);
    EXPECT_EQ(window_.Run(), 0);
  }
  MenuEventsWindow window_;
};

// The Qt menu the window's menu bar shows for the bar menu with the title.
QMenu* BarMenuWidget(LMainWindow& window, const std::string& title) {
  QWidget* top = ui::NativeWidget(window.GetWindowRef());
  for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
    for (QAction* action : bar->actions()) {
      // The '&' that marks a mnemonic is taken out of a copy of the text, so "&Window" matches
      // "Window" and the action keeps its own.
      if (action->menu() != nullptr && action->text().remove('&').toStdString() == title)
        return action->menu();
    }
  }
  return nullptr;
}

// Hands the event to this one menu without showing anything, so a changed count comes from that
// menu's own handler.
void Send(ui::Menu* menu, uint32_t kind) {
  ui::Event event(ui::kEventClassMenu, kind);
  menu->Send(event, ui::SendOption::kDontPropagate);
}

TEST_F(MainWindowMenuEventsTest, ABarMenuOpeningCountsItselfAndBringsTheItemsUpToDate) {
  // The open counts, call counts and check marks start at values the expectations reject, so a
  // step that stops early cannot pass.
  struct Seen {
    unsigned openWhileUp = 0, openAfter = 99, openAfterExtraClose = 99;
    int enableCalls = 0, hookCalls = 0;
    bool metalOnEnabled = true, metalOffEnabled = false, metalOffChecked = false, metalOnChecked = true;
  } seen;
  Run([&](MenuEventsWindow& w) {
    ui::Menu* window = LMainMenu::GetMenuByCaption("Window");
    ASSERT_NE(window, nullptr);
    // The look items stand anywhere in the bar.
    LMenuAddItem(window, LMainWindow::kMetalLookOnCommand, "Brushed Metal", nullptr, 0);
    LMenuAddItem(window, LMainWindow::kMetalLookOffCommand, "Solid Grey", nullptr, 0);
    // EvMenuEnableItems ends by raising kLHookMenuEnable; with this property set, that reaches
    // Command as 4711.
    w.GetRootControl()->SetProperty(kLPropertyCreator, kLHookMenuEnable, kMenuHookCommand);
    QMenu* widget = BarMenuWidget(w, "Window");
    ASSERT_NE(widget, nullptr);
    // QMenu::popup returns while the menu is still up, unlike exec, so the open count can be read
    // before hide.
    widget->popup(QPoint(10, 10));
    seen.openWhileUp = LWindow::uMenuRefCount;
    seen.enableCalls = w.enableCalls;
    seen.hookCalls = w.hookCalls;
    widget->hide();
    seen.openAfter = LWindow::uMenuRefCount;
    // The count is unsigned: taking one from 0 would give 4294967295, so a close with none open
    // has to leave it at 0.
    Send(window, ui::kEventMenuClosed);  // a close with none open
    seen.openAfterExtraClose = LWindow::uMenuRefCount;
    // Turns a command id into the item's index in this menu, which is what the state queries take.
    auto item = [window](int id) { return window->FindItem(static_cast<uint32_t>(id)); };
    seen.metalOnEnabled = window->IsItemEnabled(item(LMainWindow::kMetalLookOnCommand));
    seen.metalOffEnabled = window->IsItemEnabled(item(LMainWindow::kMetalLookOffCommand));
    seen.metalOnChecked = window->GetItemMark(item(LMainWindow::kMetalLookOnCommand)) != ui::MenuMark::kNone;
    seen.metalOffChecked = window->GetItemMark(item(LMainWindow::kMetalLookOffCommand)) != ui::MenuMark::kNone;
  });
  EXPECT_EQ(seen.openWhileUp, 1u);
  EXPECT_EQ(seen.openAfter, 0u);
  EXPECT_EQ(seen.openAfterExtraClose, 0u);
  EXPECT_EQ(seen.enableCalls, 1);
  EXPECT_EQ(seen.hookCalls, 1);
  // This desktop has one look, the solid one: it is checked and only the other can be chosen.
  EXPECT_TRUE(seen.metalOnEnabled);
  EXPECT_FALSE(seen.metalOnChecked);
  EXPECT_FALSE(seen.metalOffEnabled);
  EXPECT_TRUE(seen.metalOffChecked);
}

// A submenu counts as open too, but only a bar menu asks for the items' states; while a
// window tracks a pop-up menu nothing is asked; a submenu set later reports as well.
TEST_F(MainWindowMenuEventsTest, SubmenusCountAndPopUpTrackingAsksNothing) {
  struct Seen {
    unsigned openSub = 0, openLater = 0, openEnd = 99;
    int enableAfterSub = -1, enableWhilePopUp = -1, enableEnd = -1;
  } seen;
  Run([&](MenuEventsWindow& w) {
    ui::Menu* help = LMainMenu::GetMenuByCaption("Help");
    ASSERT_NE(help, nullptr);
    // A submenu of the bar's, as the window's own menus make them.
    ui::Menu* phone = ui::Menu::Create();
    LMainMenu::GenerateMenuID();
    LMenuAddItem(phone, 9033, "An item", nullptr, 0);
    LMenu::AddMenu(help, "A submenu", phone);
    // Takes in phone, which now hangs under Help. Menus that already have a handler are passed
    // over, so Help's own events are not counted twice.
    w.InstallMenuEventHandlers();
    Send(phone, ui::kEventMenuOpening);
    seen.openSub = LWindow::uMenuRefCount;
    // IsBarMenu compares only the bar's direct submenus, so phone raises the open count to 1 but
    // leaves enableCalls at 0.
    seen.enableAfterSub = w.enableCalls;
    Send(phone, ui::kEventMenuClosed);

    LPopupMenu popup;
    popup.AppendMenuItem(6001, "First");
    // InstallMenuEventHandlers is not called again by this test, so openLater reaches 1 only if
    // setting the contents also brings the new submenu under the window's handlers.
    w.MenuItemSubMenuSetContents(9033, &popup);
    int index = 0;
    ui::Menu* later = nullptr;
    // Item indexes start at 1. With no submenu found, later stays null, openLater keeps its 0 and
    // the expectation of 1 fails.
    for (index = 1; index <= phone->GetItemCount() && later == nullptr; ++index)
      later = phone->GetItemSubmenu(index);
    if (later != nullptr) {
      Send(later, ui::kEventMenuOpening);
      seen.openLater = LWindow::uMenuRefCount;
      Send(later, ui::kEventMenuClosed);
    }

    // The flag is static, shared by the windows, so it is put back before the last opening, the
    // one that must ask for the states.
    LWindow::bIsUsingPopupMenu = true;
    Send(help, ui::kEventMenuOpening);
    seen.enableWhilePopUp = w.enableCalls;
    Send(help, ui::kEventMenuClosed);
    LWindow::bIsUsingPopupMenu = false;
    Send(help, ui::kEventMenuOpening);
    Send(help, ui::kEventMenuClosed);
    seen.enableEnd = w.enableCalls;
    seen.openEnd = LWindow::uMenuRefCount;
  });
  EXPECT_EQ(seen.openSub, 1u);
  EXPECT_EQ(seen.enableAfterSub, 0);
  EXPECT_EQ(seen.openLater, 1u);
  EXPECT_EQ(seen.enableWhilePopUp, 0);
  // Of the four openings sent, phone and later are no bar menus and the first of Help falls under
  // pop-up tracking, which leaves one call.
  EXPECT_EQ(seen.enableEnd, 1);
  EXPECT_EQ(seen.openEnd, 0u);
}

}  // namespace
