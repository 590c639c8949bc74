// LApplication: what the window layer needs of the application shell: the stack of modal
// windows (its top is the window the user must deal with first), the quit-inhibit counter,
// the menu bar turned off and on, whether the application is the one in front, and whether
// its event loop has ended.
// Main thread only, but for IsApplicationEventLoopFinished.
#pragma once

#include "platform/ui/window.h"

class LApplication {
public:
  using WindowRef = platform::ui::Window*;

  static void PushModalWindow(WindowRef window);
  // Pops the top window, when there is one.
  static void PopModalWindow();
  // Null when the stack is empty.
  static WindowRef GetFrontMostModalWindow();
  // True when the stack is empty or window is on its top: no other modal window is in front.
  static bool IsModalWindowAvailable(WindowRef window);
  static int GetModalWindowCount();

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
};
