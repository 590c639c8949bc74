// Up-down controls: little arrows (the id) paired with a numbers input (id + 1). Holding an
// arrow steps the value and shows it in the input; typing a number sets it; both run the
// arrows' id as a command and fire 'UDch'. And the press-and-hold up-down button, which
// runs one command when pressed and another when let go.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "llib/gui/window.h"
#include "platform/ui/key_events.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;
namespace ui = platform::ui;

namespace {

ControlRef Arrows(LWindow& window, int id) { return window._FindControlOfKind(id, ui::kViewKindLittleArrows); }

std::string NumberText(int number) {
  // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes hold any
  // value.
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  return text;
}

// A maximum below the minimum counts as equal to it, so a range of 5 to 2 turns every value into
// 5.
int ClampToRange(ControlRef control, long value) {
  long minimum = control->GetMinimum();
  long maximum = std::max(control->GetMinimum(), control->GetMaximum());
  return static_cast<int>(std::min(std::max(value, minimum), maximum));
}

// Runs for a press on the arrows. The value is stepped and written to the input before the command
// runs, so a command that reads either one finds the new number. The arrows are checked after each
// callback, since a command may destroy them.
void ArrowsAction(View* arrows, int part) {
  LWindow::ApplyUDIncrement_(arrows, part);
  LWindow* window = LWindow::GetControlParent(arrows);
  if (window == nullptr)
    return;
  int id = LWindow::_GetControlID(arrows);
  if (ControlRef input = window->FindControlHandle(id + 1)) {
    LWindow::_SetFocus(input);
    window->SetText(id + 1, NumberText(arrows->GetValue()).c_str());
  }
  window->RunCommand(id);
  if (!View::IsValid(arrows))
    return;
  LWindow::CheckAndHandleControlEvent(kLNotifyUpDown, arrows);
  if (View::IsValid(arrows))
    LWindow::_ClearEventsAfterLiveChange(arrows);
}

EventStatus UpDownInputHandler(ControlRef input, Event& event) {
  ControlRef arrows = nullptr;
  int inputId = 0, arrowsId = 0;
  if (!LWindow::_EditUpDownGetHandles(input, arrows, inputId, arrowsId))
    return EventStatus::kNotHandled;
  const std::string before = input->GetTitle();
  // The default handling comes first, because only then does the title hold the text with the new
  // key in it; the text from before is kept to see whether anything changed.
  EventStatus result = ui::CallDefaultKeyHandling(event);
  if (result == EventStatus::kNotHandled || !View::IsValid(input) || !View::IsValid(arrows))
    return result;
  std::string text = input->GetTitle();
  // Keys that type nothing (Ctrl+A, the caret keys) tell nobody: a reply that set the
  // number again would undo their selection.
  if (text == before)
    return result;
  // A lone minus is the start of a negative number and is left until a digit follows. Emptied text
  // reads as 0 and is clamped: with a range of 1 to 192 the arrows take 1. The input keeps what
  // was typed, so -5 in a range of 0 to 10 stays on show while the value is 0.
  if (text != "-") {
    arrows->SetValue(ClampToRange(arrows, std::strtol(text.c_str(), nullptr, 10)));
    if (LWindow* window = LWindow::GetControlParent(input)) {
      // The order is the input's edit notification, the arrows' id, then the arrows' notification;
      // the last is left out if a command has removed the arrows.
      LWindow::CheckAndHandleControlEvent(kLNotifyEdit, input);
      window->RunCommand(arrowsId);
      if (View::IsValid(arrows))
        LWindow::CheckAndHandleControlEvent(kLNotifyUpDown, arrows);
    }
  }
  return result;
}

// The up-down button: pressed, it runs its down command; let go, its up command.
EventStatus UpDownButtonHandler(ControlRef button, Event& event) {
  LWindow* window = LWindow::GetControlParent(button);
  if (window == nullptr)
    return EventStatus::kNotHandled;
  if (event.GetKind() == ui::kEventControlTrack) {
    window->SetFocusHasChangedToControl(button);
    // Zero means that no down command was set; the button then only shows itself pressed, and the
    // bubble and the focus are left alone.
    int down = static_cast<int>(button->GetPropertyOr(kLPropertyCreator, kLTagButtonDown, 0));
    button->SetValue(1);
    if (down > 0) {
      window->_BubbleTipHideAndClearFocus();
      window->RunCommand(down);
    }
    return EventStatus::kHandled;
  }
  // Without an up command the button's own id runs when it is let go.
  int up = static_cast<int>(button->GetPropertyOr(kLPropertyCreator, kLTagButtonUp, LWindow::_GetControlID(button)));
  button->SetValue(0);
  window->RunCommand(up);
  window->EnableControls();
  window->EnableWindow(true);
  return EventStatus::kHandled;
}

}  // namespace

// The arrows must exist, but the input may be missing; it is looked for at id + 1, so the two ids
// must be consecutive.
void LWindow::UDInit(int id, int minimum, int maximum, int step) {
  ControlRef arrows = Arrows(*this, id);
  ControlRef input = FindControlHandle(id + 1);
  if (arrows == nullptr)
    return;
  if (input != nullptr)
    input->InstallHandler({{ui::kEventClassTextInput, ui::kEventTextInputUnicodeForKeyEvent}},
                          [input](Event& event) { return UpDownInputHandler(input, event); });
  arrows->SetMinimum(minimum);
  arrows->SetMaximum(maximum);
  arrows->SetIncrement(step);
  arrows->SetLiveAction(ArrowsAction);
  HandleControlEvent(kLNotifyEdit, id + 1, id);
}

void LWindow::UDSetInt(int id, int number) {
  ControlRef arrows = Arrows(*this, id);
  if (arrows == nullptr)
    return;
  // The clamped value is what the input shows: with a range of 0 to 10, setting 50 gives 10 in
  // both the arrows and the input.
  arrows->SetValue(ClampToRange(arrows, number));
  // An input that shows the number already keeps its caret and selection.
  const std::string shown = NumberText(arrows->GetValue());
  ControlRef input = FindControlHandle(id + 1);
  if (input == nullptr || input->GetTitle() != shown)
    SetText(id + 1, shown.c_str());
}

int LWindow::UDGetInt(int id) {
  ControlRef arrows = Arrows(*this, id);
  return arrows != nullptr ? arrows->GetValue() : 0;
}

void LWindow::UDSetRange(int id, int minimum, int maximum) {
  if (ControlRef arrows = Arrows(*this, id)) {
    arrows->SetMinimum(minimum);
    arrows->SetMaximum(maximum);
  }
}

void LWindow::UDGetRange(int id, int& minimum, int& maximum) {
  minimum = maximum = 0;
  if (ControlRef arrows = Arrows(*this, id)) {
    minimum = arrows->GetMinimum();
    maximum = arrows->GetMaximum();
  }
}

// Comes after UDInit, whose entry for the input's edit notification it replaces. Typing then runs
// this command, the arrows' id and this command again.
void LWindow::HandleUDChange(int id, int command) {
  HandleControlEvent(kLNotifyUpDown, id, command);
  HandleControlEvent(kLNotifyEdit, id + 1, command);
}

void LWindow::ApplyUDIncrement_(ControlRef control, int part) {
  if (!View::IsValid(control))
    return;
  long step = control->GetIncrement();
  // Any part other than the up button steps down. The sum is clamped afterwards, so a step of 2
  // from 9 with a maximum of 10 ends at 10.
  long value = control->GetValue() + (part == ui::kControlUpButtonPart ? step : -step);
  control->SetValue(ClampToRange(control, value));
}

// Undoes the id + 1 pairing: input 5401 belongs to arrows 5400. The result is true only if there
// is little arrows control at that id, so an input of another kind of pair is refused.
bool LWindow::_EditUpDownGetHandles(ControlRef input, ControlRef& arrows, int& inputId, int& arrowsId) {
  arrows = nullptr;
  inputId = arrowsId = 0;
  LWindow* window = GetControlParent(input);
  if (window == nullptr)
    return false;
  inputId = _GetControlID(input);
  arrowsId = inputId - 1;
  arrows = Arrows(*window, arrowsId);
  return arrows != nullptr;
}

void LWindow::SetUpDownButton(int id, int upCommand, int downCommand) {
  ControlRef button = FindControlHandle(id);
  if (button == nullptr || (upCommand == 0 && downCommand == 0))
    return;
  if (upCommand > 0)
    button->SetProperty(kLPropertyCreator, kLTagButtonUp, upCommand);
  if (downCommand > 0)
    button->SetProperty(kLPropertyCreator, kLTagButtonDown, downCommand);
  // The handler's reference is kept on the button, so that a later call replaces the handler
  // instead of adding a second one, which would run the commands twice.
  ui::EventTarget::RemoveHandler(static_cast<ui::EventHandlerRef>(button->GetPropertyOr(kLPropertyCreator, kLTagHandler, 0)));
  ui::EventHandlerRef handler =
      button->InstallHandler({{ui::kEventClassControl, ui::kEventControlTrack},
                              {ui::kEventClassControl, ui::kEventControlTrackingEnded}},
                             [button](Event& event) { return UpDownButtonHandler(button, event); });
  button->SetProperty(kLPropertyCreator, kLTagHandler, static_cast<intptr_t>(handler));
}
