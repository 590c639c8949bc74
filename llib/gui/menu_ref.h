// LMenuRef: a view of one menu that owns nothing, with an optional key map from which the
// items it appends take their shortcuts. Main thread only.
#pragma once

#include "llib/gui/key_handler.h"
#include "platform/ui/menu.h"

class LPopupMenu;

class LMenuRef {
public:
  explicit LMenuRef(platform::ui::Menu* menu, const LKeyToCommandMap* keyMap = nullptr,
                    int keyCount = 0)
      : menu_(menu), keyMap_(keyMap), keyCount_(keyCount) {}

  platform::ui::Menu* GetMenu() const { return menu_; }
  // With the key of the first key-map entry whose command is id.
  int AppendItem(int id, const char* text);
  int AppendMenuItem(int id, const char* text, bool enabled = true);
  int AppendMenuItemWithShortcut(int id, const char* text, LKey key);
  // An item with command 0 whose submenu is the pop-up menu's (which keeps it).
  int AppendSubMenu(LPopupMenu& popup, const char* text);
  void EnableMenuItem(int id, bool enable);
  int GetNumberOfItems() const;
  // Depth first from this menu; "Help" is the bar's Help menu when this is the bar.
  platform::ui::Menu* GetMenuByCaption(const char* caption) const;
  bool IsMainMenu() const { return menu_ == &platform::ui::MenuBar(); }
  // The view lets go of its menu.
  void Release() { menu_ = nullptr; }

private:
  platform::ui::Menu* menu_;
  const LKeyToCommandMap* keyMap_;
  int keyCount_;
};
