#include "llib/gui/fullscreen_window.h"

#include "llib/gui/window.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

LFullscreenWindow::~LFullscreenWindow() {
  if (inFullScreen_) Exit();
}

void LFullscreenWindow::Enter() {
  platform::ui::Window* window = window_.GetWindowRef();
  if (window == nullptr) return;
  saved_ = window->GetStructureBounds();
  savedContent_ = window->GetContentBounds();
  window->GetMinimumContentSize(minimumWidth_, minimumHeight_);
  window->SetMinimumContentSize(0, 0);
  _ApplyWindowSettings(true);
  const platform::ui::Rect screen = platform::ui::GetScreenBoundsForFrame(saved_);
  if (screen.width > 0 && screen.height > 0) {
    // A desktop without a window manager leaves the state to the window itself. The bounds
    // go first: asked of a full-screen window, openbox took them for a request to leave
    // full screen.
    window->SetContentBounds(screen);
    window->SetFullScreen(true);
  } else {
    window->SetStructureBounds({0, 0, kFallbackWidth, kFallbackHeight});
  }
  inFullScreen_ = true;
}

void LFullscreenWindow::Exit() {
  inFullScreen_ = false;
  platform::ui::Window* window = window_.GetWindowRef();
  if (window == nullptr) return;
  _ApplyWindowSettings(false);
  window->SetFullScreen(false);
  window->SetMinimumContentSize(minimumWidth_, minimumHeight_);
  window->SetContentBounds(savedContent_);
  window->Show();
}

// The title bar, the resize box and the window class are the desktop's business in full
// screen: nothing of them is changed, so there is nothing to give back.
void LFullscreenWindow::_ApplyWindowSettings(bool entering) {
  if (entering) {
    removedTitleBar_ = false;
    removedResizeBox_ = false;
    savedClass_ = 0;
  }
}
