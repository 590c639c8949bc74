// A menu bar shown as a strip at the top of one window, above its toolbar: the
// application's menu bar (MenuBar()) in the main window, or a window's own bar (a menu whose
// items hold the menus of that bar) in a tool window. Each menu reads its items again as it
// opens (after its menu has been told it opens, so the program may change them first); the
// chosen item's command goes to the window that shows the bar as a command from a menu, once
// the menu has closed. Shortcuts are only shown. Main thread only.
#pragma once

namespace platform::ui {

class Menu;
class Window;

// The window keeps its content's place and size; the window grows by the strip. Null
// takes the bar away from the window that shows it.
void ShowMenuBarIn(Window* window);
Window* GetMenuBarWindow();
// The bar's menus (their titles and whether they are enabled) read again.
void RefreshMenuBar();

// The window shows bar, a menu it keeps alive while shown, instead of the application's
// bar; a null bar takes the strip away. The window grows by the strip as above.
void ShowOwnMenuBarIn(Window* window, Menu* bar);
// That bar's menus read again; nothing for a window without one.
void RefreshOwnMenuBar(Window* window);

}  // namespace platform::ui
