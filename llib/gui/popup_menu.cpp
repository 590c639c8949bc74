/*
 * Builds a platform menu item by item and later changes its items by command id. Appending returns
 * the item's index, but the changing methods take an id and search this menu's own items for it,
 * without descending into sub-menus. Each object owns its platform menu and the sub-menu objects
 * given to it.
 */
#include "llib/gui/popup_menu.h"

#include <cstdio>

#include "llib/gui/control_text.h"
#include "llib/gui/gui_icon.h"
#include "llib/gui/main_menu.h"

LPopupMenu::LPopupMenu() : menu_(platform::ui::Menu::Create()) {}

LPopupMenu::LPopupMenu(const LKeyToCommandMap* keyMap, int keyCount)
    : menu_(platform::ui::Menu::Create()), keyMap_(keyMap), keyCount_(keyCount) {}

// The sub-menu objects are members, so they are destroyed after this body and dispose of their own
// menus then.
LPopupMenu::~LPopupMenu() { menu_->Dispose(); }

int LPopupMenu::AppendMenuItem(int id, const char* text, bool enabled) {
  int index = menu_->AppendItem(LValidUTF8Prefix(text), static_cast<uint32_t>(id));
  menu_->SetItemEnabled(index, enabled);
  if (const LKeyToCommandMap* entry = LMenuFindKey(id, keyMap_, keyCount_)) {
    char name[260];
    entry->key.GetDescription(name);
    menu_->SetItemShortcutText(index, name);
  }
  return index;
}

int LPopupMenu::AppendMenuItemWithShortcutText(int id, const char* text, const char* shortcut) {
  // This may already have set a key from the map; the text given here is set afterwards and
  // replaces it.
  int index = AppendMenuItem(id, text);
  menu_->SetItemShortcutText(index, LValidUTF8Prefix(shortcut));
  return index;
}

int LPopupMenu::AppendSeparator() { return menu_->AppendSeparator(); }

int LPopupMenu::AppendSubMenu(std::unique_ptr<LPopupMenu> submenu, const char* title) {
  // The title item has command 0. With a null sub-menu it stays a plain item.
  int index = menu_->AppendItem(LValidUTF8Prefix(title), 0);
  if (submenu != nullptr) {
    // The menu pointer has to be taken before the move below, which leaves submenu null.
    menu_->SetItemSubmenu(index, submenu->menu_);
    submenus_.push_back(std::move(submenu));
  }
  return index;
}

void LPopupMenu::EnableMenuItem(int id, bool enable) {
  // Indexes run from 1 to the count inclusive, and the search goes on after a match, so items
  // sharing an id all change.
  for (int index = 1; index <= menu_->GetItemCount(); ++index) {
    if (menu_->GetItemCommand(index) == static_cast<uint32_t>(id))
      menu_->SetItemEnabled(index, enable);
  }
}

void LPopupMenu::CheckMenuItem(int id, bool on) {
  for (int index = 1; index <= menu_->GetItemCount(); ++index) {
    if (menu_->GetItemCommand(index) == static_cast<uint32_t>(id))
      menu_->SetItemMark(index, on ? platform::ui::MenuMark::kCheck : platform::ui::MenuMark::kNone);
  }
}

void LPopupMenu::SetMenuItemImage(int id, int image) {
  char name[16];
  // Resources are named by the decimal number: image 120 is looked up as "120". If loading fails,
  // the items stay as they are.
  snprintf(name, sizeof name, "%d", image);
  LGuiIcon icon;
  if (!icon.LoadFromResource(name))
    return;
  const platform::paint::Picture picture = icon.CreateCGImageRefWithSpecificSize(16);
  for (int index = 1; index <= menu_->GetItemCount(); ++index) {
    if (menu_->GetItemCommand(index) == static_cast<uint32_t>(id))
      menu_->SetItemPicture(index, picture);
  }
}

int LPopupMenu::GetNumberOfItems() const { return menu_->GetItemCount(); }
