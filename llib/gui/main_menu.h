// LMainMenu: the application's menu bar: built from menu tables (LMenuItem entries) with
// the shortcuts of a key map, items found by command id across the whole bar (an id that
// no item has changes nothing), the process-wide numbers handed out as menu ids (from 6000),
// and counted disabling of the whole bar (pop-up windows, alerts and in-place editing turn
// it off while they are up; only the last of them to finish turns it on again). LMenu:
// operations on one menu. Main thread only.
#pragma once

#include <cstdint>

#include "llib/gui/key_handler.h"
#include "platform/ui/menu.h"

class LPopupMenu;
class LWindow;

// One entry of a menu table. id -1 with a text opens a menu or submenu, without one closes
// it; 0 without a text is a separator; 1 or more with a text an item; below -1 with a text
// an item with the id negated. Any other entry adds nothing ('wind' without a text: the two
// separators 'wind' and 'wine').
struct LMenuItem {
  int32_t id;
  const char* text;
};

// The menu modifier mask of a key: 8 without Ctrl, 2 Alt, 4 Meta, 1 Shift when the
// character does not change under Shift.
int LMenuGetKeyModifier(LKey key);
// Adds the menu that starts at items[index]; the index after its closing entry.
int LMenuAdd(platform::ui::Menu* parent, const LMenuItem* items, int count, int index, const LKeyToCommandMap* keyMap,
             int keyCount);
// Adds entries until the one that closes the menu; the index of that entry.
int LMenuAddItems(platform::ui::Menu* menu, const LMenuItem* items, int index, int count,
                  const LKeyToCommandMap* keyMap, int keyCount);
// The item shows the key of the first key-map entry with its id.
void LMenuAddItem(platform::ui::Menu* menu, int id, const char* text, const LKeyToCommandMap* keyMap, int keyCount);
// The menu itself or the first of its submenus, depth first in item order, whose title is
// the prepared caption; null when none.
platform::ui::Menu* LMenuFindByCaption(platform::ui::Menu* menu, const char* caption);
// The first key-map entry with the command; null when none.
const LKeyToCommandMap* LMenuFindKey(int command, const LKeyToCommandMap* keyMap, int keyCount);
// Every item with the command in the menu and its submenus, depth first.
void LMenuTreeEnableItem(platform::ui::Menu* root, int id, bool enable);
void LMenuTreeCheckItem(platform::ui::Menu* root, int id, bool checked);
// The menu and every menu under it.
void LMenuTreeDispose(platform::ui::Menu* root);

class LMainMenu {
public:
  // Registers the window as the main window, then builds the table into the bar (a count
  // of 0 builds nothing). A top-level menu whose title the bar has already is replaced.
  static void SetMenuFromMainWindow(LWindow* window, const LMenuItem* items, int count, const LKeyToCommandMap* keyMap,
                                    int keyCount);
  static LWindow* GetMainWindow() { return mainWindow; }
  static const LKeyToCommandMap* GetKeyMap(int* count);

  static void EnableMenuItem(int id, bool enable);
  static void EnableMenuItemList(const int* ids, bool enable);
  static void EnableMenuItemRange(int first, int last, bool enable);
  static void CheckMenuItem(int id, bool checked);
  static void CheckMenuItem(int first, int last, int id);
  static void CheckMenuRadioItem(int first, int last, int id);
  static void SetMenuTitle(int id, const char* text);
  static void RemoveMenuItem(int id);
  static void InsertMenuItem(int newId, int afterId, const char* text);
  static void InsertMenuSeparator(int afterId, int id = 0);
  // The pop-up menu's items become the submenu of the item with the id (the pop-up menu
  // keeps them).
  static void SetSubMenuFromMainWindow(LWindow* window, int id, LPopupMenu* popup);
  // The caption prepared; "Help" is the bar's own Help menu. Searched depth first.
  static platform::ui::Menu* GetMenuByCaption(const char* caption);
  // The menu of item i (from 1) of the bar.
  static platform::ui::Menu* GetMenuByIndex(int i);
  // The menu and index of the first item with the command; null when none.
  static platform::ui::Menu* FindItem(int id, int* index);

  // The next menu id; each call takes a new one.
  static int GenerateMenuID();
  // Only the call that raises the count from 0 disables the bar's menus and their
  // submenus; EnableMenus does nothing at 0, and enables them again when the count
  // comes back to 0.
  static void DisableMenus();
  static void EnableMenus();
  static bool AreMenusDisabled() { return uRefCount > 0; }
  // The submenus of the menu's items first, in order, then the menu as a whole.
  static void EnableMenu(platform::ui::Menu* menu, bool enable);

  static unsigned uRefCount;
  static int iNextMenuID;
  static int iDepth;
  static LWindow* mainWindow;
};

class LMenu {
public:
  // Deletes every item of the menu.
  static void Clear(platform::ui::Menu* menu);
  // The prepared text; the item's index.
  static int AddItem(platform::ui::Menu* menu, int id, const char* text);
  // With the key's desktop name as its shortcut (none for a key of 0).
  static int AddItem(platform::ui::Menu* menu, int id, const char* text, LKey key);
  static int InsertItem(platform::ui::Menu* menu, int id, int afterIndex, const char* text);
  // An item with the title whose submenu is submenu, which gets the same title.
  static int AddMenu(platform::ui::Menu* menu, const char* title, platform::ui::Menu* submenu);
};

// The main window's menu bar is the application's; a tool window builds its own bar
// (LFrameWindow::SetMenu). This container keeps no bar.
class LMenuContainer {
public:
  static void SetMenu(LWindow* /*window*/, const LMenuItem* /*items*/, int /*count*/,
                      const LKeyToCommandMap* /*keyMap*/, int /*keyCount*/) {}
};
