// MenuEventHandler: the menus' key equivalents while another window than the main window is
// active. Qt matches no shortcut of its own, so a key that the window leaves (its raw key
// reaches the application) and that an enabled item of the menu bar shows posts that item's
// command to the main window; never while the focus is a text control, which types it.
#pragma once

#include "llib/gui/key.h"
#include "platform/ui/window.h"

// Installed once, on the application.
void LInstallMenuEventHandler();
// The command of the first enabled item of the bar that shows the key; 0 when none.
int LMenuBarCommandOfKey(LKey key);
// Whether the key belongs to the menus now: not in the main window, not in a text control.
bool LMenuKeyEquivalentsApply(platform::ui::Window* window, const platform::ui::View* focus);
