// LModal: a window's place on the application's modal stack for the time of its modal run.
// While active, the window is on top of the stack and a parent that stayed on top of all
// windows gives that up, so that the modal window can come to the front.
#pragma once

#include "platform/ui/window.h"

class LWindow;

class LModal {
public:
  LModal() = default;
  LModal(const LModal&) = delete;
  LModal& operator=(const LModal&) = delete;

  // Unless noStack, pushes window on the modal stack.
  void Init(platform::ui::Window* window, LWindow* parent, bool noStack);
  void Destroy();
  bool IsActive() const { return active_; }

private:
  platform::ui::Window* window_ = nullptr;
  LWindow* parent_ = nullptr;
  bool noStack_ = false;
  bool parentWasOnTop_ = false;
  bool active_ = false;
};
