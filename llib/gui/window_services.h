// What the window core asks of parts of the window layer built on it (the toolbar, the
// status bar, the help pages): the heights of a window's toolbar and status bar, and
// opening a help page for a window. Those parts register their answers here; until they
// do, no window has a bar and no help page opens.
#pragma once

#include "platform/ui/window.h"

struct LWindowServices {
  int (*toolBarHeight)(platform::ui::Window* window) = nullptr;
  int (*statusBarHeight)(platform::ui::Window* window) = nullptr;
  void (*openHelpPage)(const char* page, platform::ui::Window* window) = nullptr;

  static LWindowServices& Current();
};
