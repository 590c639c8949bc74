// Pop-up menus shown at a point of the screen: a list of items (each with a text and a
// command number, or a separator), some disabled; the call returns when the user has chosen
// or dismissed the menu. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace platform::ui {

struct PopupMenuItem {
  std::string text;
  uint32_t command = 0;
  bool enabled = true;
  bool separator = false;
};

// The command of the chosen item; 0 when the menu was dismissed.
uint32_t PopUpMenuAtPoint(const std::vector<PopupMenuItem>& items, Point screenPoint);
// Where the mouse is on the screen.
Point GetMouseScreenPosition();
// The menu that PopUpMenuAtPoint shows now, dismissed as by the user; nothing when none.
void CancelPopUpMenu();
// True while a menu of PopUpMenuAtPoint is up.
bool IsPopUpMenuShown();

}  // namespace platform::ui
