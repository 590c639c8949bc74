// The program's application object for windows: made once on the main thread before any
// window, it opens the main queue and turns the application's input into events; when it
// goes, the main queue closes. Whether the application is the one the user works in.
#pragma once

#include <memory>

namespace platform::ui {

class GuiApplication {
public:
  // argc and argv must outlive the object.
  GuiApplication(int& argc, char** argv);
  GuiApplication(const GuiApplication&) = delete;
  GuiApplication& operator=(const GuiApplication&) = delete;
  ~GuiApplication();

  // Runs the application's main loop until Quit; returns its exit code.
  static int Exec();
  static void Quit(int code = 0);

  // The application is active: one of its windows has the user's focus.
  static bool IsForeground();
  // Makes the application active by activating its front window.
  static void BringToForeground();
  // The picture every window shows as its icon (the desktop's task bar and switcher).
  static void SetIcon(const char* pictureFile);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
