// What the window core asks of parts of the window layer built on it (the toolbar, the
// status bar, the help pages, the menu bar): the heights of a window's toolbar and status
// bar, opening a help page for a window, and turning the menu bar off and on (counted)
// while an inline edit is open. Those parts register their answers here; until they do, no
// window has a bar, no help page opens and the menu bar stays as it is.
#pragma once

#include "platform/ui/window.h"

struct LWindowServices {
  int (*toolBarHeight)(platform::ui::Window* window) = nullptr;
  int (*statusBarHeight)(platform::ui::Window* window) = nullptr;
  void (*openHelpPage)(const char* page, platform::ui::Window* window) = nullptr;
  void (*enableMenuBar)(bool enable) = nullptr;

  static LWindowServices& Current();
};
