// The application's menu bar (MenuBar()) shown as a strip at the top of one window, above
// its toolbar. Each menu reads its items again as it opens (after its menu has been told it
// opens, so the program may change them first); the chosen item's command goes to that
// window as a command from a menu, once the menu has closed. Shortcuts are only shown.
// Main thread only.
#pragma once

namespace platform::ui {

class Window;

// The window keeps its content's place and size; the window grows by the strip. Null
// takes the bar away from the window that shows it.
void ShowMenuBarIn(Window* window);
Window* GetMenuBarWindow();
// The bar's menus (their titles and whether they are enabled) read again.
void RefreshMenuBar();

}  // namespace platform::ui
