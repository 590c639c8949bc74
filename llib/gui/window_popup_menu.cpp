// Pop-up menus shown by a window: where they appear, the menu events while they are up
// (the open-menu count, the event-queue clearer) and the chosen item's command, which runs
// through the window's command handling once the menu has closed.
#include "llib/gui/menu_event_queue_clearer.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/tool_bar.h"
#include "llib/gui/window.h"
#include "platform/ui/menu.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::Menu;
using platform::ui::Window;
namespace ui = platform::ui;

unsigned LWindow::uMenuRefCount = 0;
Menu* LWindow::currentPopupMenu = nullptr;

LMenuEventQueueClearer& LWindow::GetMenuEventQueueClearer() {
  if (menuClearer_ == nullptr)
    menuClearer_ = std::make_unique<LMenuEventQueueClearer>(*this);
  return *menuClearer_;
}

EventStatus LWindow::MenuEventHandler(Event& event) {
  switch (event.GetKind()) {
    case ui::kEventMenuOpening:
      ++uMenuRefCount;
      BubbleTipHide();
      GetMenuEventQueueClearer().IncrementMenuCounter();
      break;
    case ui::kEventMenuClosed:
      if (uMenuRefCount > 0)
        --uMenuRefCount;
      GetMenuEventQueueClearer().DecrementMenuCounter();
      break;
    case ui::kEventMenuTargetItem:
      GetMenuEventQueueClearer().StopRedrawTimer();
      break;
    default:
      break;
  }
  return EventStatus::kNotHandled;
}

void LWindow::_DisplayPopupMenu(const LPopupMenu& popup, int x, int y) {
  Menu* menu = popup.GetMenuRef();
  if (!Menu::IsValid(menu))
    return;
  Menu::CancelTracking();
  bIsUsingPopupMenu = true;
  currentPopupMenu = menu;
  idPopupMenuItemSelected = 0;
  popup_ = false;
  // The chosen item's command comes to the menu first: it is recorded, not run.
  ui::EventHandlerRef handler = menu->InstallHandler({{ui::kEventClassMenu, ui::kEventMenuTargetItem},
                                                      {ui::kEventClassMenu, ui::kEventMenuOpening},
                                                      {ui::kEventClassMenu, ui::kEventMenuClosed},
                                                      {ui::kEventClassCommand, ui::kEventCommandProcess}},
                                                     [this](Event& event) { return WindowEventHandler(event); });
  menu->PopUp({x, y + 5});
  EventTarget::RemoveHandler(handler);
  // The drop-down item that opened the menu is released.
  LToolBar::UpdateDropdownItems(window_, true);
  bIsUsingPopupMenu = false;
  currentPopupMenu = nullptr;
  int chosen = idPopupMenuItemSelected;
  idPopupMenuItemSelected = 0;
  if (chosen != 0)
    SendCommand(chosen);
}

void LWindow::DisplayPopupMenu(const LPopupMenu& menu) {
  ui::Point mouse = ui::GetMouseScreenPosition();
  _DisplayPopupMenu(menu, mouse.x, mouse.y);
}

namespace {

// The screen point of a point of the window's content.
ui::Point ScreenPointOf(LWindow& window, const LPoint& point) {
  int x = 0, y = 0;
  if (window.IsTopLevel()) {
    if (Window::IsValid(window.GetWindowRef())) {
      ui::Rect content = window.GetWindowRef()->GetContentBounds();
      x = content.x;
      y = content.y;
    }
  } else {
    window.GetWindowPosition(x, y);
  }
  return {x + point.x, y + point.y};
}

}  // namespace

void LWindow::DisplayPopupMenuAtPointLeftAlign(const LPopupMenu& menu, const LPoint& point) {
  ui::Point at = ScreenPointOf(*this, point);
  _DisplayPopupMenu(menu, at.x, at.y);
}

void LWindow::DisplayPopupMenuAtPointRightAlign(const LPopupMenu& menu, const LPoint& point) {
  ui::Point at = ScreenPointOf(*this, point);
  int width = Menu::IsValid(menu.GetMenuRef()) ? menu.GetMenuRef()->GetWidth() : 0;
  _DisplayPopupMenu(menu, at.x - width, at.y);
}
