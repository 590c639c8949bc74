/*
 * Turns a raw key press into a menu command for the main window. KeyEquivalent finds the view and
 * window the key went to, asks LMenuKeyEquivalentsApply whether menus may take it, and has the bar
 * searched for an item showing that key. Whenever a step says no, the event is left unhandled for
 * others.
 */
#include "llib/gui/menu_event_handler.h"

#include <string>

#include "llib/gui/main_menu.h"
#include "llib/gui/window.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/event.h"
#include "platform/ui/event_target.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;

namespace {

constexpr int kMaxDepth = 16;

// Compares shortcut texts, not key codes, so name must be spelled as the items show it, such as
// "Ctrl+U". A disabled menu hides all that is below it, and the depth limit ends the recursion
// even if a submenu led back to its parent.
int CommandShowing(ui::Menu* menu, const std::string& name, int depth) {
  if (!ui::Menu::IsValid(menu) || !menu->IsEnabled() || depth > kMaxDepth) return 0;
  for (int index = 1; index <= menu->GetItemCount(); ++index) {
    if (ui::Menu* submenu = menu->GetItemSubmenu(index)) {
      // A result of 0 means no match in that submenu, and the search goes on with the next item.
      if (int command = CommandShowing(submenu, name, depth + 1)) return command;
    } else if (menu->IsItemEnabled(index) && menu->GetItemShortcutText(index) == name) {
      return static_cast<int>(menu->GetItemCommand(index));
    }
  }
  return 0;
}

bool IsTextControl(uint32_t kind) {
  return kind == ui::kViewKindEditText || kind == FourCharCode("etxt") ||
         kind == ui::kViewKindTextView || kind == ui::kViewKindComboBox;
}

bool IsButton(uint32_t kind) {
  return kind == ui::kViewKindPushButton || kind == ui::kViewKindBevelButton ||
         kind == ui::kViewKindRoundButton || kind == ui::kViewKindCheckBox ||
         kind == ui::kViewKindRadioButton || kind == ui::kViewKindCommandLink ||
         kind == kLKindPictureButton;
}

// Space, Return and Enter with no modifier press a focused button, whatever the menus
// give them (Space plays the sequence in the main window).
bool IsButtonKey(LKey key) {
  constexpr uint32_t kSpace = 0x20, kReturn = 0x24000000, kEnter = 0x4C000000;
  return key == kSpace || key == kReturn || key == kEnter;
}

ui::EventStatus KeyEquivalent(ui::Event& event) {
  auto* view = event.GetPointer<ui::View>(ui::kEventParamDirectObject, ui::kTypeControl);
  ui::Window* window = ui::View::IsValid(view) ? view->GetWindow() : nullptr;
  // The view the key went to is the focus, or the content view when there is none.
  if (window == nullptr || !LMenuKeyEquivalentsApply(window, view))
    return ui::EventStatus::kNotHandled;
  const LKey key = LKeyFromRawKeyEvent(event);
  if (IsButton(view->GetKind()) && IsButtonKey(key)) return ui::EventStatus::kNotHandled;
  int command = LMenuBarCommandOfKey(key);
  if (command == 0) return ui::EventStatus::kNotHandled;
  // LMenuKeyEquivalentsApply has already made sure that the main window exists and is valid.
  LMainMenu::GetMainWindow()->PostCommand(command);
  return ui::EventStatus::kHandled;
}

}  // namespace

int LMenuBarCommandOfKey(LKey key) {
  // An empty name would match the first enabled item without a shortcut, so a zero key stops here.
  if (key.key == 0) return 0;
  char name[260];
  key.GetDescription(name);
  return CommandShowing(&ui::MenuBar(), name, 0);
}

bool LMenuKeyEquivalentsApply(ui::Window* window, const ui::View* focus) {
  LWindow* main = LMainMenu::GetMainWindow();
  if (main == nullptr || !main->IsWindowValid() || window == nullptr ||
      window == main->GetWindowRef())
    return false;
  // No focus counts as no text control, so the menus may take the key.
  return focus == nullptr || !IsTextControl(focus->GetKind());
}

void LInstallMenuEventHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::ApplicationEventTarget().InstallHandler({{ui::kEventClassKeyboard, ui::kEventRawKeyDown}},
                                              &KeyEquivalent);
}
