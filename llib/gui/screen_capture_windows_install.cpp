/*
 * Fills the shared LScreenCaptureWindows hooks with functions that ask the window and screen
 * classes, replacing whatever was set before.
 */
#include "llib/gui/screen_capture_windows_install.h"

#include "llib/gui/screen.h"
#include "llib/gui/window.h"
#include "llib/gui/window_number.h"
#include "llib/media/screen_capture_windows.h"

void LInstallScreenCaptureWindows() {
  LScreenCaptureWindows& services = LScreenCaptureWindows::Current();
  services.windowFromNumber = [](uint32_t number) -> platform::ui::Window* {
    // A number that names no window gives null here, so GetWindowRef is not called on a missing
    // window.
    LWindow* window = LWindowFromNumber(number);
    return window != nullptr ? window->GetWindowRef() : nullptr;
  };
  services.backingScaleFactor = [](platform::ui::Window* window) {
    return double(LWindow::GetBackingScaleFactor(window));
  };
  services.primaryMonitor = [](LRectangle& rectangle) { return LScreen::GetPrimaryMonitorProperties(rectangle); };
}
