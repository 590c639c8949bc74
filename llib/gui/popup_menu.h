// LPopupMenu: a context menu built in code, each item carrying its command id; a window
// shows it at a point (LWindow::DisplayPopupMenu...) and receives the chosen item's command.
// The menu is made empty with the object and goes with it, with the sub-menus it was given.
#pragma once

#include <memory>
#include <vector>

#include "llib/gui/key_handler.h"
#include "platform/ui/menu.h"

class LPopupMenu {
public:
  LPopupMenu();
  // Items then show the key of the first entry of the map with their command; the map
  // must outlive the menu.
  LPopupMenu(const LKeyToCommandMap* keyMap, int keyCount);
  ~LPopupMenu();
  LPopupMenu(const LPopupMenu&) = delete;
  LPopupMenu& operator=(const LPopupMenu&) = delete;

  platform::ui::Menu* GetMenuRef() const { return menu_; }

  // Texts are shown as they are (not valid UTF-8: up to the first bad byte). The item's
  // index from 1.
  int AppendMenuItem(int id, const char* text, bool enabled = true);
  // The shortcut only shown beside the item ("Ctrl+N").
  int AppendMenuItemWithShortcutText(int id, const char* text, const char* shortcut);
  int AppendSeparator();
  // An item with the title that opens the sub-menu, which this menu keeps from now on; a
  // choice in it arrives as this menu's would.
  int AppendSubMenu(std::unique_ptr<LPopupMenu> submenu, const char* title);
  void EnableMenuItem(int id, bool enable);
  void CheckMenuItem(int id, bool on);
  // The picture of that number from the resources, at menu size, before the item's text.
  void SetMenuItemImage(int id, int image);
  int GetNumberOfItems() const;

private:
  platform::ui::Menu* menu_;
  const LKeyToCommandMap* keyMap_ = nullptr;
  int keyCount_ = 0;
  std::vector<std::unique_ptr<LPopupMenu>> submenus_;
};
