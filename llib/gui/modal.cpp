/*
 * Enters a window into its modal run and takes it out again. Init records the parent and what it
 * changed there, and Destroy reverses just that.
 */
#include "llib/gui/modal.h"

#include "llib/gui/application.h"
#include "llib/gui/tool_bar.h"
#include "llib/gui/window.h"

void LModal::Init(platform::ui::Window* window, LWindow* parent, bool noStack) {
  window_ = window;
  parent_ = parent;
  noStack_ = noStack;
  if (!noStack) {
    if (parent != nullptr && parent->IsWindowAlwaysOnTop()) {
      parentWasOnTop_ = true;
      parent->SetWindowAlwaysOnTop(false);
      if (platform::ui::Window::IsValid(window))
        window->BringToFront();
    }
    LApplication::PushModalWindow(window);
  }
  // The parent's drop-down items are out of reach while this window is up.
  if (parent != nullptr)
    LToolBar::UpdateDropdownItems(parent->GetWindowRef(), false);
  active_ = true;
}

void LModal::Destroy() {
  // A second Destroy, or one without Init, must not pop another window's entry.
  if (!active_)
    return;
  if (!noStack_) {
    // The call names no window, so nested modal runs have to end in reverse order.
    LApplication::PopModalWindow();
    if (parentWasOnTop_ && parent_ != nullptr)
      parent_->SetWindowAlwaysOnTop(true);
  }
  if (parent_ != nullptr)
    LToolBar::UpdateDropdownItems(parent_->GetWindowRef(), true);
  parentWasOnTop_ = false;
  active_ = false;
}
