// The menu bar's menus as the application sees them: opening and closing keep the window
// layer's open-menu count (key maps rest while a menu is up), hide the bubble tip and keep
// the window's queue clearer going; before a bar menu shows, its items' states are brought
// up to date. A pop-up menu a window tracks keeps its own handling.
#include <unordered_set>

#include "app/main_window.h"
#include "platform/ui/event.h"
#include "platform/ui/menu.h"

namespace ui = platform::ui;

namespace {

// Submenus deeper than this (a menu that holds itself) are left out.
constexpr int kMaxMenuDepth = 16;

void CollectMenus(ui::Menu* menu, int depth, std::vector<ui::Menu*>& found,
                  std::unordered_set<ui::Menu*>& seen) {
  if (!ui::Menu::IsValid(menu) || depth > kMaxMenuDepth || !seen.insert(menu).second)
    return;
  found.push_back(menu);
  for (int index = 1; index <= menu->GetItemCount(); ++index)
    CollectMenus(menu->GetItemSubmenu(index), depth + 1, found, seen);
}

}  // namespace

void LMainWindow::InstallMenuEventHandlers() {
  // Menus that have gone took their handlers with them.
  for (auto it = menuHandlers_.begin(); it != menuHandlers_.end();) {
    if (ui::Menu::IsValid(it->first) && ui::EventTarget::IsHandlerInstalled(it->second)) {
      ++it;
    } else {
      ui::EventTarget::RemoveHandler(it->second);
      it = menuHandlers_.erase(it);
    }
  }
  ui::Menu& bar = ui::MenuBar();
  std::vector<ui::Menu*> menus;
  std::unordered_set<ui::Menu*> seen{&bar};
  for (int index = 1; index <= bar.GetItemCount(); ++index)
    CollectMenus(bar.GetItemSubmenu(index), 0, menus, seen);
  for (ui::Menu* menu : menus) {
    if (menuHandlers_.count(menu) != 0)
      continue;
    menuHandlers_[menu] = menu->InstallHandler(
        {{ui::kEventClassMenu, ui::kEventMenuOpening},
         {ui::kEventClassMenu, ui::kEventMenuClosed},
         {ui::kEventClassMenu, ui::kEventMenuTargetItem}},
        [this, menu](ui::Event& event) {
          if (event.GetKind() == ui::kEventMenuOpening && IsBarMenu(menu))
            EvMenuEnableItems();
          return MenuEventHandler(event);
        });
  }
}

void LMainWindow::RemoveMenuEventHandlers() {
  for (const auto& entry : menuHandlers_)
    ui::EventTarget::RemoveHandler(entry.second);
  menuHandlers_.clear();
}

bool LMainWindow::IsBarMenu(const ui::Menu* menu) {
  ui::Menu& bar = ui::MenuBar();
  for (int index = 1; index <= bar.GetItemCount(); ++index) {
    if (bar.GetItemSubmenu(index) == menu)
      return true;
  }
  return false;
}

void LMainWindow::EvMenuEnableItems() {
  if (bIsUsingPopupMenu || !IsWindowValid())
    return;
  // Exactly the current look is checked; only the other one can be chosen.
  const bool metal = IsMetalLook();
  CheckMenuItem(kMetalLookOnCommand, metal);
  EnableMenuItem(kMetalLookOnCommand, !metal);
  CheckMenuItem(kMetalLookOffCommand, !metal);
  EnableMenuItem(kMetalLookOffCommand, metal);
  EnableMainMenu();
  CheckAndHandleWindowEvent(kLHookMenuEnable);
}
