#include "llib/gui/application.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "llib/gui/main_menu.h"
#include "platform/ui/gui_application.h"

int LApplication::iDontQuitCounter = 0;

namespace {

std::vector<LApplication::WindowRef>& ModalStack() {
  static std::vector<LApplication::WindowRef>& stack = *new std::vector<LApplication::WindowRef>;
  return stack;
}

std::atomic<bool> gEventLoopFinished{false};

}  // namespace

void LApplication::PushModalWindow(WindowRef window) { ModalStack().push_back(window); }

void LApplication::PopModalWindow() {
  if (!ModalStack().empty())
    ModalStack().pop_back();
}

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
