// LApplication: what the window layer needs of the application shell: the stack of modal
// windows (its top is the window the user must deal with first), the floating panels that
// a second modal window makes modeless and deaf to input until the last one closes, the
// quit-inhibit counter, the menu bar turned off and on, whether the application is the one
// in front, and whether its event loop has ended.
// Main thread only, but for IsApplicationEventLoopFinished.
#pragma once

#include "platform/ui/window.h"

class LApplication {
public:
  using WindowRef = platform::ui::Window*;

  // From the second window on the stack, the window menu's items go off (counted) and the
  // floating windows become modeless with their input blocked.
  static void PushModalWindow(WindowRef window);
  // Pops the top window, when there is one; while windows remain, the matching undo.
  static void PopModalWindow();
  static bool IsModalWindowInTheStack(WindowRef window);
  // Null when the stack is empty.
  static WindowRef GetFrontMostModalWindow();
  // True when the stack is empty or window is on its top: no other modal window is in front.
  static bool IsModalWindowAvailable(WindowRef window);
  static int GetModalWindowCount();

  // Floating panels: listed once with their close, minimise and zoom boxes and their
  // activation scope.
  static void AddFloatingWindow(WindowRef window);
  // Floats again and loses its input blocker first.
  static void RemoveFloatingWindow(WindowRef window);
  // Counted: the listed windows that float become modeless without their boxes, each with
  // an input blocker when asked (keys, mouse and activation to it are taken and dropped).
  static void ChangeFloatingWindowsToModeless(bool installInputBlocker);
  // When the count comes back to 0: floating again, boxes back, blockers gone.
  static void ResetFloatingWindows();
  // Listed, not floating now and blocked: a modal window keeps it modeless.
  static bool IsAutoFloatingWindowDisabled(WindowRef window);

  // The window menu's window-changing items, counted: only the last enable turns them back
  // on. The items join with the menus; the count is kept here until then.
  static void EnableWindowMenuChangeWindowItems(bool enable);
  static int GetWindowMenuDisableCount();

  static bool IsApplicationForeground();
  // Shows the top modal window, brings it to the front and the application with it.
  static void ShowApplication();
  // Desktops here keep no notification mark on the application; nothing to remove.
  static void RemoveNotificationMark() {}

  // Set by the shell when its event loop has returned; any thread may ask.
  static bool IsApplicationEventLoopFinished();
  static void SetApplicationEventLoopFinished(bool finished);

  // The whole menu bar off and on again, counted (LMainMenu).
  static void DisableMenus();
  static void EnableMenus();

  // While above 0, closing or quitting the main window does nothing.
  static int iDontQuitCounter;
  // How many times the floating windows were made modeless and not yet restored.
  static int iRefCount;
};
