/*
 * Keeps the modal window stack and, in step with it, the state of the listed floating windows and
 * the window menu count. Each push that leaves two or more windows takes one hold on both, and
 * each pop that leaves at least one window releases one, so pushes and pops must balance. The
 * holds are counted in iRefCount and gWindowMenuDisableCount. Each listed window carries what is
 * needed to make it float again: its activation scope, its boxes and the handler that blocks its
 * input.
 */
#include "llib/gui/application.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "llib/gui/main_menu.h"
#include "llib/gui/window.h"
#include "platform/ui/gui_application.h"

int LApplication::iDontQuitCounter = 0;
int LApplication::iRefCount = 0;

namespace {

std::vector<LApplication::WindowRef>& ModalStack() {
  // Allocated and never deleted, so the stack still exists while other static objects are
  // destroyed at exit.
  static std::vector<LApplication::WindowRef>& stack = *new std::vector<LApplication::WindowRef>;
  return stack;
}

namespace ui = platform::ui;

std::atomic<bool> gEventLoopFinished{false};
int gWindowMenuDisableCount = 0;

constexpr uint32_t kBoxes = ui::kWindowCloseBoxAttribute | ui::kWindowCollapseBoxAttribute | ui::kWindowFullZoomAttribute;

struct LFloatingWindowListable {
  LApplication::WindowRef window = nullptr;
  ui::ActivationScope scope = ui::ActivationScope::kNone;
  // Only the boxes the window had when it was listed, so that floating again gives it back those
  // and no others.
  uint32_t boxes = 0;
  // 0 means that no blocker is installed.
  ui::EventHandlerRef inputBlocker = 0;
};

std::vector<LFloatingWindowListable>& FloatingWindows() {
  static std::vector<LFloatingWindowListable>& list = *new std::vector<LFloatingWindowListable>;
  return list;
}

bool IsFloating(LApplication::WindowRef window) { return window->GetGroup() == ui::kFloatingWindowClass; }

void MakeFloating(LFloatingWindowListable& entry) {
  entry.window->SetGroup(ui::kFloatingWindowClass);
  entry.window->SetActivationScope(entry.scope);
  entry.window->ChangeAttributes(entry.boxes, 0);
}

void RemoveInputBlocker(LFloatingWindowListable& entry) {
  ui::EventTarget::RemoveHandler(entry.inputBlocker);
  // Back to 0, or ChangeFloatingWindowsToModeless would take the removed handler for a live one
  // and install none.
  entry.inputBlocker = 0;
}

// Input that names no window or this one is taken, so the window does nothing with it.
ui::EventHandlerRef InstallInputBlocker(LApplication::WindowRef window) {
  return window->InstallHandler(
      {{ui::kEventClassKeyboard, ui::kEventRawKeyDown},
       {ui::kEventClassMouse, ui::kEventMouseDown},
       {ui::kEventClassMouse, ui::kEventMouseUp},
       {ui::kEventClassMouse, ui::kEventMouseMoved},
       {ui::kEventClassMouse, ui::kEventMouseDragged},
       {ui::kEventClassMouse, ui::kEventMouseWheelMoved},
       {ui::kEventClassWindow, ui::kEventWindowActivated},
       {ui::kEventClassWindow, ui::kEventWindowDeactivated}},
      [window](ui::Event& event) {
        ui::Window* named = event.GetPointer<ui::Window>(ui::kEventParamWindow, ui::kTypeWindow);
        return named == nullptr || named == window ? ui::EventStatus::kHandled : ui::EventStatus::kNotHandled;
      });
}

// The result points into the vector, so adding or removing a window can make it stale.
LFloatingWindowListable* FindFloating(LApplication::WindowRef window) {
  for (LFloatingWindowListable& entry : FloatingWindows()) {
    if (entry.window == window)
      return &entry;
  }
  return nullptr;
}

}  // namespace

void LApplication::PushModalWindow(WindowRef window) {
  ModalStack().push_back(window);
  // Starting from nothing, pushing A, B and C takes iRefCount through 0, 1, 2; three pops take it
  // through 1, 0, 0, since the last one leaves an empty stack and has no hold to release.
  if (ModalStack().size() > 1) {
    EnableWindowMenuChangeWindowItems(false);
    ChangeFloatingWindowsToModeless(true);
  }
}

void LApplication::PopModalWindow() {
  if (ModalStack().empty())
    return;
  ModalStack().pop_back();
  if (!ModalStack().empty()) {
    EnableWindowMenuChangeWindowItems(true);
    ResetFloatingWindows();
  }
}

bool LApplication::IsModalWindowInTheStack(WindowRef window) {
  return std::find(ModalStack().begin(), ModalStack().end(), window) != ModalStack().end();
}

void LApplication::AddFloatingWindow(WindowRef window) {
  if (!ui::Window::IsValid(window) || FindFloating(window) != nullptr)
    return;
  LFloatingWindowListable entry;
  entry.window = window;
  entry.scope = window->GetActivationScope();
  entry.boxes = window->GetAttributes() & kBoxes;
  FloatingWindows().push_back(entry);
}

void LApplication::RemoveFloatingWindow(WindowRef window) {
  auto& list = FloatingWindows();
  // The pointer alone is compared, so a window that is no longer valid can still be taken off the
  // list; only a valid one is changed first.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->window != window)
      continue;
    if (ui::Window::IsValid(window)) {
      if (GetModalWindowCount() > 1 && !IsFloating(window))
        MakeFloating(*it);
      RemoveInputBlocker(*it);
    }
    list.erase(it);
    // The erase has made the iterator invalid, and a window is listed only once, so the search
    // ends here.
    return;
  }
}

void LApplication::ChangeFloatingWindowsToModeless(bool installInputBlocker) {
  ++iRefCount;
  for (LFloatingWindowListable& entry : FloatingWindows()) {
    if (!ui::Window::IsValid(entry.window))
      continue;
    if (IsFloating(entry.window)) {
      entry.window->SetGroup(ui::kDocumentWindowClass);
      entry.window->ChangeAttributes(0, entry.boxes);
      LWindow::RedrawWindow(entry.window);
    }
    // Kept outside the test above, so that a window an earlier call made modeless without a
    // blocker still gets one when a later call asks for it.
    if (installInputBlocker && entry.inputBlocker == 0)
      entry.inputBlocker = InstallInputBlocker(entry.window);
  }
}

void LApplication::ResetFloatingWindows() {
  if (iRefCount > 0)
    --iRefCount;
  // Another hold remains, for example an outer dialog that is still open: the windows stay
  // modeless and blocked.
  if (iRefCount > 0)
    return;
  for (LFloatingWindowListable& entry : FloatingWindows()) {
    if (!ui::Window::IsValid(entry.window))
      continue;
    if (!IsFloating(entry.window)) {
      MakeFloating(entry);
      LWindow::RedrawWindow(entry.window);
    }
    RemoveInputBlocker(entry);
  }
}

bool LApplication::IsAutoFloatingWindowDisabled(WindowRef window) {
  const LFloatingWindowListable* entry = FindFloating(window);
  // The validity check must come before IsFloating, which reads the window.
  return entry != nullptr && ui::Window::IsValid(window) && !IsFloating(window) && entry->inputBlocker != 0;
}

void LApplication::EnableWindowMenuChangeWindowItems(bool enable) {
  if (enable) {
    // An enable without a matching disable is ignored, so the count never goes below 0.
    if (gWindowMenuDisableCount > 0)
      --gWindowMenuDisableCount;
  } else {
    ++gWindowMenuDisableCount;
  }
}

int LApplication::GetWindowMenuDisableCount() { return gWindowMenuDisableCount; }

LApplication::WindowRef LApplication::GetFrontMostModalWindow() {
  return ModalStack().empty() ? nullptr : ModalStack().back();
}

bool LApplication::IsModalWindowAvailable(WindowRef window) {
  return ModalStack().empty() || ModalStack().back() == window;
}

int LApplication::GetModalWindowCount() { return static_cast<int>(ModalStack().size()); }

bool LApplication::IsApplicationForeground() { return platform::ui::GuiApplication::IsForeground(); }

void LApplication::ShowApplication() {
  WindowRef top = GetFrontMostModalWindow();
  // A top window that is no longer valid is not touched; the application alone is brought forward.
  if (platform::ui::Window::IsValid(top)) {
    top->Show();
    top->Select();
  } else {
    platform::ui::GuiApplication::BringToForeground();
  }
}

bool LApplication::IsApplicationEventLoopFinished() { return gEventLoopFinished.load(); }

void LApplication::SetApplicationEventLoopFinished(bool finished) { gEventLoopFinished.store(finished); }

void LApplication::DisableMenus() { LMainMenu::DisableMenus(); }

void LApplication::EnableMenus() { LMainMenu::EnableMenus(); }
