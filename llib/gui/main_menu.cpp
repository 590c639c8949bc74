#include "llib/gui/main_menu.h"

using platform::ui::Menu;

unsigned LMainMenu::uRefCount = 0;
int LMainMenu::iNextMenuID = 6000;

namespace {

// Deep enough for any real menu; a menu that holds itself stops here.
constexpr int kMaxDepth = 16;

void EnableTree(Menu* menu, bool enable, int depth) {
  if (!Menu::IsValid(menu) || depth > kMaxDepth)
    return;
  for (int index = 1; index <= menu->GetItemCount(); ++index)
    EnableTree(menu->GetItemSubmenu(index), enable, depth + 1);
  menu->SetEnabled(enable);
}

}  // namespace

int LMainMenu::GenerateMenuID() { return iNextMenuID++; }

void LMainMenu::DisableMenus() {
  if (uRefCount++ == 0)
    EnableMenu(&platform::ui::MenuBar(), false);
}

void LMainMenu::EnableMenus() {
  if (uRefCount == 0)
    return;
  if (--uRefCount == 0)
    EnableMenu(&platform::ui::MenuBar(), true);
}

void LMainMenu::EnableMenu(Menu* menu, bool enable) { EnableTree(menu, enable, 0); }

void LMenu::Clear(Menu* menu) {
  if (Menu::IsValid(menu))
    menu->DeleteAllItems();
}
