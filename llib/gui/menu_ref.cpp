/*
 * Forwards appends, enabling and caption searches to the menu it views, checking first that the
 * menu is still valid. A menu that is gone gives index 0 or a count of 0.
 */
#include "llib/gui/menu_ref.h"

#include "llib/gui/main_menu.h"
#include "llib/gui/popup_menu.h"

using platform::ui::Menu;

int LMenuRef::AppendItem(int id, const char* text) {
  if (!Menu::IsValid(menu_)) return 0;
  const LKeyToCommandMap* entry = LMenuFindKey(id, keyMap_, keyCount_);
  // A command without a key-map entry gets an empty key and so no shortcut.
  return LMenu::AddItem(menu_, id, text, entry != nullptr ? entry->key : LKey());
}

int LMenuRef::AppendMenuItem(int id, const char* text, bool enabled) {
  int index = AppendItem(id, text);
  // Index 0 means that nothing was appended, and menu_ may then be invalid.
  if (index != 0) menu_->SetItemEnabled(index, enabled);
  return index;
}

int LMenuRef::AppendMenuItemWithShortcut(int id, const char* text, LKey key) {
  return Menu::IsValid(menu_) ? LMenu::AddItem(menu_, id, text, key) : 0;
}

int LMenuRef::AppendSubMenu(LPopupMenu& popup, const char* text) {
  if (!Menu::IsValid(menu_)) return 0;
  int index = LMenu::AddItem(menu_, 0, text);
  menu_->SetItemSubmenu(index, popup.GetMenuRef());
  return index;
}

void LMenuRef::EnableMenuItem(int id, bool enable) {
  // Goes through this menu's own items, not its submenus, and changes every match.
  for (int index = 1; Menu::IsValid(menu_) && index <= menu_->GetItemCount(); ++index) {
    if (menu_->GetItemCommand(index) == static_cast<uint32_t>(id))
      menu_->SetItemEnabled(index, enable);
  }
}

int LMenuRef::GetNumberOfItems() const { return Menu::IsValid(menu_) ? menu_->GetItemCount() : 0; }

Menu* LMenuRef::GetMenuByCaption(const char* caption) const {
  if (IsMainMenu()) return LMainMenu::GetMenuByCaption(caption);
  return LMenuFindByCaption(menu_, caption);
}
