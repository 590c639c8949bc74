// LMainMenu: what the window layer keeps of the application's menu bar: the process-wide
// numbers handed out as menu ids (from 6000), and counted disabling of the whole bar (pop-up
// windows, alerts and in-place editing turn it off while they are up; only the last of them
// to finish turns it on again). LMenu: operations on one menu.
#pragma once

#include "platform/ui/menu.h"

class LMainMenu {
public:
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
};

class LMenu {
public:
  // Deletes every item of the menu.
  static void Clear(platform::ui::Menu* menu);
};
