/*
 * Ties a window's controls to its size through an event handler on the window. ResizableInitCommon
 * installs the handler and the minimum size; bounds events then lead to a layout only when the
 * client size differs from the last one seen, while a relayout event leads to one regardless. Both
 * end in RelayoutControls, which does nothing until the window is initialised.
 */
#include "llib/gui/resizable.h"

#include "llib/gui/window.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::Window;
namespace ui = platform::ui;

// The handler captures this object, so it must not outlive it.
LResizable::~LResizable() { EventTarget::RemoveHandler(handler_); }

void LResizable::ResizableInitCommon(LWindow& window, int minimumWidth, int minimumHeight) {
  window_ = LWindow::GetThisProperty(window.GetWindowRef());
  if (window_ == nullptr)
    return;
  WindowRef ref = window_->GetWindowRef();
  // Removes the handler of an earlier call, so that repeated initialisation does not lay the
  // controls out twice per event.
  EventTarget::RemoveHandler(handler_);
  handler_ = ref->InstallHandler({{ui::kEventClassWindow, ui::kEventWindowBoundsChanged},
                                  {ui::kEventClassWindow, kLEventWindowRelayout}},
                                 [this](Event& event) { return ResizableEventHandler(event); });
  ref->SetMinimumContentSize(minimumWidth, minimumHeight);
}

void LResizable::ResizableInitCharUnits(LWindow& window, const char* section, int width, int height,
                                        int minimumWidth, int minimumHeight) {
  // A minimum of 40 by 10 units becomes 320 by 170 pixels.
  ResizableInitCommon(window, kCharWidth * minimumWidth, kCharHeight * minimumHeight);
  window.WindowSizeSettingsRestore(section, kCharWidth * width, kCharHeight * height, kCharWidth * minimumWidth,
                                   kCharHeight * minimumHeight, false);
}

void LResizable::RelayoutControls(LWindow& window) {
  if (!window.IsInitialized())
    return;
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  LayoutControls(width, height);
  if (Window::IsValid(window.GetWindowRef()))
    window.GetWindowRef()->ConstrainToScreen(true);
}

void LResizable::EvBoundsChanged(LWindow& window) {
  EvBoundsChanged();
  int width = 0, height = 0;
  window.GetClientSize(width, height);
  // A mere move ends here: the size is the same, so the controls stay as they are.
  if (width == lastWidth_ && height == lastHeight_)
    return;
  RelayoutControls(window);
  lastWidth_ = width;
  lastHeight_ = height;
}

EventStatus LResizable::ResizableEventHandler(Event& event) {
  LWindow* window = window_;
  if (window == nullptr)
    return EventStatus::kNotHandled;
  auto* about = event.GetPointer<Window>(ui::kEventParamDirectObject, ui::kTypeWindow);
  // An event that names another window is left to others; one that names none is taken as this
  // window's.
  if (about != nullptr && about != window->GetWindowRef())
    return EventStatus::kNotHandled;
  if (event.GetKind() == ui::kEventWindowBoundsChanged)
    EvBoundsChanged(*window);
  else
    RelayoutControls(*window);
  return EventStatus::kHandled;
}
