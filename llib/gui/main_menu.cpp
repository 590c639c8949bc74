/*
 * Builds the menu bar from a flat table of entries, then finds, enables, marks, renames, inserts
 * and removes its items by command id. LMenuAdd and LMenuAddItems call each other to turn nested
 * entries into submenus, each answering the index at which its caller goes on. Later changes
 * mostly run through WalkItems, a depth-first walk of the tree. SetMenuFromMainWindow also stores
 * the key map, which InsertMenuItem reads later to give an item its shortcut.
 */
#include "llib/gui/main_menu.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "llib/gen/menu_item_text.h"
#include "llib/gui/menu_event_handler.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/window.h"
#include "platform/ui/menu_bar_strip.h"

using platform::ui::Menu;

// The number of DisableMenus calls not yet matched by EnableMenus.
unsigned LMainMenu::uRefCount = 0;
int LMainMenu::iNextMenuID = 6000;
// 0 while a menu is added to the bar itself; LMenuAddItems raises it around each nested menu.
int LMainMenu::iDepth = 0;
LWindow* LMainMenu::mainWindow = nullptr;

namespace {

// Deep enough for any real menu; a menu that holds itself stops here.
constexpr int kMaxDepth = 16;
// A table entry with this id and no text becomes two separators, each with a command of its own by
// which FindItem can reach it.
constexpr int32_t kWindowSeparators = static_cast<int32_t>(FourCharCode("wind"));

// The caller's array, not a copy: it has to stay alive as long as items may be inserted or
// GetKeyMap is used.
const LKeyToCommandMap* gKeyMap = nullptr;
int gKeyCount = 0;

std::string Prepared(const char* text) {
  char out[260];
  LPrepareForMenuItem(out, text);
  return out;
}

// Switches whole menus, submenus first, and does not write the state of single items, so what
// EnableMenuItem has set is not overwritten.
void EnableTree(Menu* menu, bool enable, int depth) {
  if (!Menu::IsValid(menu) || depth > kMaxDepth)
    return;
  for (int index = 1; index <= menu->GetItemCount(); ++index)
    EnableTree(menu->GetItemSubmenu(index), enable, depth + 1);
  menu->SetEnabled(enable);
}

// Calls act(menu, index) on every item of the tree in order until it answers true.
template <class Act>
bool WalkItems(Menu* menu, Act&& act, int depth = 0) {
  if (!Menu::IsValid(menu) || depth > kMaxDepth)
    return false;
  for (int index = 1; index <= menu->GetItemCount(); ++index) {
    // An item comes before the contents of its submenu, so a search that stops at the first match
    // gets the topmost one in reading order.
    if (act(menu, index))
      return true;
    if (WalkItems(menu->GetItemSubmenu(index), act, depth + 1))
      return true;
  }
  return false;
}

// Acts on each item with the id, as one command may stand in several menus. Separators are left
// out for id 0 but are found by any other id. Menu headings are appended with command 0, so id 0
// reaches those too.
template <class Act>
void ForEachItemWithId(Menu* root, int id, Act&& act) {
  WalkItems(root, [&](Menu* menu, int index) {
    if (!menu->IsSeparator(index) || id != 0) {
      if (menu->GetItemCommand(index) == static_cast<uint32_t>(id))
        act(menu, index);
    }
    return false;
  });
}

Menu* FindByCaption(Menu* menu, const std::string& caption, int depth) {
  if (!Menu::IsValid(menu) || depth > kMaxDepth)
    return nullptr;
  // Compares the menu's title, not an item's text. The caption searched for was prepared in a
  // 260-byte buffer, so the title is cut to 259 bytes to match it.
  if (menu->GetTitle().substr(0, 259) == caption)
    return menu;
  for (int index = 1; index <= menu->GetItemCount(); ++index) {
    if (Menu* found = FindByCaption(menu->GetItemSubmenu(index), caption, depth + 1))
      return found;
  }
  return nullptr;
}

}  // namespace

// The bits are those of a Mac menu item: 1 Shift, 2 Option, 4 Control, and 8 for the absence of
// Command. A key with Control and Option but no Command gives 8 + 2 + 4 = 14; one with Command
// alone gives 0. Shift is not reported for a key that IsShiftableChar accepts.
int LMenuGetKeyModifier(LKey key) {
  int mask = 0;
  if ((key.key & LKey::kCommand) == 0)
    mask |= 8;
  if ((key.key & LKey::kOption) != 0)
    mask |= 2;
  if ((key.key & LKey::kControl) != 0)
    mask |= 4;
  if ((key.key & LKey::kShift) != 0 && !key.IsShiftableChar())
    mask |= 1;
  return mask;
}

// The first entry for the command wins, so with two keys for one command the earlier in the map is
// shown in the menu. A null map finds nothing.
const LKeyToCommandMap* LMenuFindKey(int command, const LKeyToCommandMap* keyMap, int keyCount) {
  for (int i = 0; keyMap != nullptr && i < keyCount; ++i) {
    if (keyMap[i].command == command)
      return &keyMap[i];
  }
  return nullptr;
}

void LMenuAddItem(Menu* menu, int id, const char* text, const LKeyToCommandMap* keyMap, int keyCount) {
  const LKeyToCommandMap* entry = LMenuFindKey(id, keyMap, keyCount);
  LMenu::AddItem(menu, id, text, entry != nullptr ? entry->key : LKey());
}

// Takes the heading at index, fills its menu and answers the index after the menu's end entry.
// With a heading at 0, items at 1 and 2 and the end at 3, LMenuAddItems answers 3 and this 4. If
// the end entry is missing the answer is count + 1, at which the callers' loops stop as well.
int LMenuAdd(Menu* parent, const LMenuItem* items, int count, int index, const LKeyToCommandMap* keyMap,
             int keyCount) {
  if (index >= count)
    return count;
  std::string title = Prepared(items[index].text);
  Menu& bar = platform::ui::MenuBar();
  // A menu of the same title on the bar is replaced, so setting the table again does not double
  // it. Nested menus are exempt.
  if (LMainMenu::iDepth == 0 && parent == &bar) {
    // From the last to the first, since deleting an item shifts those after it.
    for (int i = bar.GetItemCount(); i >= 1; --i) {
      if (bar.GetItemText(i) == title) {
        if (Menu* old = bar.GetItemSubmenu(i))
          old->Dispose();
        bar.DeleteItem(i);
      }
    }
  }
  Menu* menu = Menu::Create();
  menu->SetTitle(title);
  LMainMenu::GenerateMenuID();
  int item = parent->AppendItem(title, 0);
  parent->SetItemSubmenu(item, menu);
  return LMenuAddItems(menu, items, index + 1, count, keyMap, keyCount) + 1;
}

int LMenuAddItems(Menu* menu, const LMenuItem* items, int index, int count, const LKeyToCommandMap* keyMap,
                  int keyCount) {
  while (index < count) {
    const LMenuItem& entry = items[index];
    // Id -1 has two meanings: with a text it opens a menu, without one it ends the current menu.
    // The index of the end entry is answered, and LMenuAdd steps over it.
    if (entry.id == -1 && entry.text == nullptr)
      return index;
    if (entry.id == -1) {
      ++LMainMenu::iDepth;
      index = LMenuAdd(menu, items, count, index, keyMap, keyCount);
      --LMainMenu::iDepth;
      // The index already stands after the nested menu, so the increment below must be skipped.
      continue;
    }
    // An id below -1 with a text is added under its positive value: -120 gives an item with
    // command 120.
    if (entry.id == 0 && entry.text == nullptr)
      menu->AppendSeparator();
    else if (entry.id == kWindowSeparators && entry.text == nullptr) {
      menu->AppendSeparator(FourCharCode("wind"));
      menu->AppendSeparator(FourCharCode("wine"));
    } else if (entry.id >= 1 && entry.text != nullptr)
      LMenuAddItem(menu, entry.id, entry.text, keyMap, keyCount);
    else if (entry.id < -1 && entry.text != nullptr)
      LMenuAddItem(menu, -entry.id, entry.text, keyMap, keyCount);
    // An entry that fits no case, such as id 5 without a text, is passed over.
    ++index;
  }
  return count;
}

void LMainMenu::SetMenuFromMainWindow(LWindow* window, const LMenuItem* items, int count,
                                      const LKeyToCommandMap* keyMap, int keyCount) {
  // The window, the event handler and the key map are set before the table is looked at, so an
  // empty table still changes these and leaves the bar as it is.
  mainWindow = window;
  LInstallMenuEventHandler();
  gKeyMap = keyMap;
  gKeyCount = keyCount;
  if (count <= 0 || items == nullptr)
    return;
  iDepth = 0;
  for (int index = 0; index < count;) {
    if (items[index].id != -1 || items[index].text == nullptr) {
      ++index;  // an entry outside any menu
      continue;
    }
    index = LMenuAdd(&platform::ui::MenuBar(), items, count, index, keyMap, keyCount);
  }
  platform::ui::RefreshMenuBar();
}

const LKeyToCommandMap* LMainMenu::GetKeyMap(int* count) {
  if (count != nullptr)
    *count = gKeyCount;
  return gKeyMap;
}

// Gives the first match from the top. When there is none, index is not written, so callers test
// the menu before using it.
Menu* LMainMenu::FindItem(int id, int* index) {
  Menu* found = nullptr;
  WalkItems(&platform::ui::MenuBar(), [&](Menu* menu, int i) {
    if (menu->GetItemCommand(i) != static_cast<uint32_t>(id))
      return false;
    found = menu;
    if (index != nullptr)
      *index = i;
    return true;
  });
  return found;
}

void LMenuTreeEnableItem(Menu* root, int id, bool enable) {
  ForEachItemWithId(root, id, [&](Menu* menu, int index) { menu->SetItemEnabled(index, enable); });
}

void LMenuTreeCheckItem(Menu* root, int id, bool checked) {
  ForEachItemWithId(root, id, [&](Menu* menu, int index) {
    menu->SetItemMark(index,
                      checked ? platform::ui::MenuMark::kCheck : platform::ui::MenuMark::kNone);
  });
}

void LMenuTreeDispose(Menu* root) {
  // The menus are gathered first and disposed of afterwards, because disposing during the walk
  // would take away menus it still has to visit.
  std::vector<Menu*> menus;
  WalkItems(root, [&](Menu* menu, int index) {
    if (Menu* sub = menu->GetItemSubmenu(index)) menus.push_back(sub);
    return false;
  });
  // A menu may stand under two items: each goes once.
  for (size_t i = 0; i < menus.size(); ++i)
    if (std::find(menus.begin(), menus.begin() + i, menus[i]) == menus.begin() + i)
      menus[i]->Dispose();
  // Asked again because a menu that holds itself puts the root among those already gone.
  if (Menu::IsValid(root)) root->Dispose();
}

void LMainMenu::EnableMenuItem(int id, bool enable) {
  LMenuTreeEnableItem(&platform::ui::MenuBar(), id, enable);
}

void LMainMenu::EnableMenuItemList(const int* ids, bool enable) {
  // The list ends at the first 0; a null list is taken as empty.
  for (; ids != nullptr && *ids != 0; ++ids)
    EnableMenuItem(*ids, enable);
}

void LMainMenu::EnableMenuItemRange(int first, int last, bool enable) {
  WalkItems(&platform::ui::MenuBar(), [&](Menu* menu, int index) {
    // Held in 64 bits because commands are unsigned: 0xFFFFFFFF stays 4294967295 here and does not
    // turn into -1, which could fall into a range.
    int64_t command = menu->GetItemCommand(index);
    if (!menu->IsSeparator(index) && command >= first && command <= last)
      menu->SetItemEnabled(index, enable);
    return false;
  });
}

void LMainMenu::CheckMenuItem(int id, bool checked) {
  LMenuTreeCheckItem(&platform::ui::MenuBar(), id, checked);
}

namespace {

// Clears the marks of the whole range, both ends included, before setting the one. With 10 to 12
// and id 11, all three lose their mark and 11 gets it back. The id is not checked against the
// range.
void MarkOneOf(int first, int last, int id, platform::ui::MenuMark mark) {
  WalkItems(&platform::ui::MenuBar(), [&](Menu* menu, int index) {
    int64_t command = menu->GetItemCommand(index);
    if (!menu->IsSeparator(index) && command >= first && command <= last)
      menu->SetItemMark(index, platform::ui::MenuMark::kNone);
    return false;
  });
  ForEachItemWithId(&platform::ui::MenuBar(), id,
                    [&](Menu* menu, int index) { menu->SetItemMark(index, mark); });
}

}  // namespace

void LMainMenu::CheckMenuItem(int first, int last, int id) { MarkOneOf(first, last, id, platform::ui::MenuMark::kCheck); }

void LMainMenu::CheckMenuRadioItem(int first, int last, int id) {
  MarkOneOf(first, last, id, platform::ui::MenuMark::kDiamond);
}

void LMainMenu::SetMenuTitle(int id, const char* text) {
  std::string prepared = Prepared(text);
  ForEachItemWithId(&platform::ui::MenuBar(), id,
                    [&](Menu* menu, int index) { menu->SetItemText(index, prepared); });
}

void LMainMenu::RemoveMenuItem(int id) {
  int index = 0;
  if (Menu* menu = FindItem(id, &index))
    menu->DeleteItem(index);
}

// The new item goes right after the first one with afterId; when that is not on the bar, nothing
// happens.
void LMainMenu::InsertMenuItem(int newId, int afterId, const char* text) {
  int index = 0;
  Menu* menu = FindItem(afterId, &index);
  if (menu == nullptr)
    return;
  const int inserted = menu->InsertItem(index, Prepared(text), static_cast<uint32_t>(newId));
  // An item taken out and put back keeps the shortcut the key map gives it.
  const LKeyToCommandMap* entry = LMenuFindKey(newId, gKeyMap, gKeyCount);
  if (inserted != 0 && entry != nullptr && entry->key.key != 0) {
    char name[260];
    entry->key.GetDescription(name);
    menu->SetItemShortcutText(inserted, name);
  }
}

// The separator carries an id, so RemoveMenuItem can find it later.
void LMainMenu::InsertMenuSeparator(int afterId, int id) {
  int index = 0;
  if (Menu* menu = FindItem(afterId, &index))
    menu->InsertItem(index, std::string(), static_cast<uint32_t>(id), true);
}

void LMainMenu::SetSubMenuFromMainWindow(LWindow* /*window*/, int id, LPopupMenu* popup) {
  int index = 0;
  // A null popup takes the submenu off the item.
  if (Menu* menu = FindItem(id, &index))
    menu->SetItemSubmenu(index, popup != nullptr ? popup->GetMenuRef() : nullptr);
}

Menu* LMenuFindByCaption(Menu* menu, const char* caption) { return FindByCaption(menu, Prepared(caption), 0); }

Menu* LMainMenu::GetMenuByCaption(const char* caption) {
  std::string prepared = Prepared(caption);
  Menu& bar = platform::ui::MenuBar();
  for (int index = 1; index <= bar.GetItemCount(); ++index) {
    // Starts below the bar, at depth 1, so the bar's own title is not compared.
    if (Menu* found = FindByCaption(bar.GetItemSubmenu(index), prepared, 1))
      return found;
  }
  return nullptr;
}

Menu* LMainMenu::GetMenuByIndex(int i) { return platform::ui::MenuBar().GetItemSubmenu(i); }

int LMainMenu::GenerateMenuID() { return iNextMenuID++; }

void LMainMenu::DisableMenus() {
  // Only the first of nested calls changes the bar: after two calls here, the first EnableMenus
  // brings the count to 1 and the second switches the menus on again.
  if (uRefCount++ == 0) {
    EnableMenu(&platform::ui::MenuBar(), false);
    platform::ui::RefreshMenuBar();
  }
}

void LMainMenu::EnableMenus() {
  // An EnableMenus too many is ignored; the unsigned count would otherwise wrap round to a huge
  // value.
  if (uRefCount == 0)
    return;
  if (--uRefCount == 0) {
    EnableMenu(&platform::ui::MenuBar(), true);
    platform::ui::RefreshMenuBar();
  }
}

void LMainMenu::EnableMenu(Menu* menu, bool enable) { EnableTree(menu, enable, 0); }

void LMenu::Clear(Menu* menu) {
  if (Menu::IsValid(menu))
    menu->DeleteAllItems();
}

// Items count from 1, so 0 says that nothing was added; the overload with a key and AddMenu rely
// on this.
int LMenu::AddItem(Menu* menu, int id, const char* text) {
  if (!Menu::IsValid(menu))
    return 0;
  return menu->AppendItem(Prepared(text), static_cast<uint32_t>(id));
}

int LMenu::AddItem(Menu* menu, int id, const char* text, LKey key) {
  int index = AddItem(menu, id, text);
  if (index != 0 && key.key != 0) {
    char name[260];
    key.GetDescription(name);
    menu->SetItemShortcutText(index, name);
  }
  return index;
}

int LMenu::InsertItem(Menu* menu, int id, int afterIndex, const char* text) {
  if (!Menu::IsValid(menu))
    return 0;
  return menu->InsertItem(afterIndex, Prepared(text), static_cast<uint32_t>(id));
}

int LMenu::AddMenu(Menu* menu, const char* title, Menu* submenu) {
  int index = AddItem(menu, 0, title);
  if (index != 0 && Menu::IsValid(submenu)) {
    menu->SetItemSubmenu(index, submenu);
    // The title is read back from the item, in its prepared form, so that a search by caption
    // compares like with like.
    submenu->SetTitle(menu->GetItemText(index));
  }
  return index;
}
