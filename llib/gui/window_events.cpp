// How events reach a window object: the window event handler, commands (the reserved
// commands, the four-digit rule, posting), event hooks and inter-window messages.
#include <cctype>

#include "llib/gui/application.h"
#include "llib/gui/current_command.h"
#include "llib/gui/window.h"
#include "platform/ui/event_queue.h"

using platform::ui::CommandRecord;
using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

namespace {

// Set while a focus hook runs: the focus changes it makes run no further hooks.
bool gFocusHookRunning = false;

// The system's own commands that windows receive; others of the system's are left to it.
constexpr uint32_t kStandardCommands[] = {
    FourCharCode("mina"), FourCharCode("quit"), FourCharCode("sall"), FourCharCode("undo"), FourCharCode("redo"),
    FourCharCode("past"), FourCharCode("pref"), FourCharCode("mini"), FourCharCode("copy"), FourCharCode("frnt"),
    FourCharCode("maxi"), FourCharCode("cut "), FourCharCode("bfrt"), FourCharCode("clos"),
};

// A code above "    " with no upper-case letter names one of the system's commands.
bool IsCarbonCommand(uint32_t id) {
  // The bound is one below the code of four spaces, so plain numeric ids such as 3900 leave here
  // and are never taken for system codes.
  if (id <= 0x2020201F)
    return false;
  // One upper-case byte makes the code a program's own: 'quit' counts as the system's, 'Quit' does
  // not.
  for (int shift = 0; shift < 32; shift += 8) {
    unsigned char c = static_cast<unsigned char>(id >> shift);
    if (c >= 'A' && c <= 'Z')
      return false;
  }
  return true;
}

bool IsStandardCommand(uint32_t id) {
  for (uint32_t standard : kStandardCommands) {
    if (standard == id)
      return true;
  }
  return false;
}

// Four ASCII digits ('1234', as interface files carry command ids) become their number.
// Only real digits count: a code such as '1abc' is not a number.
uint32_t ApplyFourDigitRule(uint32_t id) {
  uint32_t number = 0;
  // Reads from the highest byte down: '1234' is 0x31323334 and gives 1, 12, 123, 1234, while
  // '0012' gives 12. A plain id such as 3900 has a zero byte at the top and comes back unchanged
  // at once.
  for (int shift = 24; shift >= 0; shift -= 8) {
    unsigned char c = static_cast<unsigned char>(id >> shift);
    if (c < '0' || c > '9')
      return id;
    number = number * 10 + (c - '0');
  }
  return number;
}

// Deliver reads these parameters back by the same names and types, so the two must change
// together.
Event MakeMessage(uint32_t kind, int id, intptr_t value1, intptr_t value2) {
  Event message(ui::kEventClassCommand, kind, ui::kEventAttributeUserEvent);
  message.SetParameter(kLParamMessageId, ui::kTypeLong, id);
  message.SetParameter(kLParamValue1, ui::kTypePointer, value1);
  message.SetParameter(kLParamValue2, ui::kTypePointer, value2);
  return message;
}

}  // namespace

// Posted commands and messages name their window object and its life number; they are
// taken on the application target and handed to that object when it still lives.
class LWindowPostedEvents {
public:
  // The flag makes every later call do nothing, so the application target gets this one handler
  // however often it is asked for.
  static void Install() {
    static bool installed = false;
    if (installed)
      return;
    installed = true;
    ui::ApplicationEventTarget().InstallHandler(
        {{ui::kEventClassCommand, kLEventInterWinMessagePost}, {ui::kEventClassCommand, ui::kEventCommandProcess}},
        [](Event& event) { return Deliver(event); });
  }

  // A new window may be created at the address of one that is gone. The pointer alone would then
  // match the wrong object; the serial tells them apart. Stamp an event before posting it, or
  // Deliver passes it by.
  static void Stamp(Event& event, const LWindow* window) {
    event.SetPointer(kLParamWindowObject, ui::kTypePointer, window);
    event.SetParameter(kLParamWindowSerial, ui::kTypeLong, static_cast<intptr_t>(window->serial_));
  }

private:
  static EventStatus Deliver(Event& event) {
    auto* window = event.GetPointer<LWindow>(kLParamWindowObject, ui::kTypePointer);
    intptr_t serial = 0;
    if (window == nullptr || !event.GetParameter(kLParamWindowSerial, ui::kTypeLong, &serial))
      return EventStatus::kNotHandled;  // a command that went up unhandled, not a posted one
    // This check has to come before window is dereferenced. An event for a dead window is reported
    // as handled, which drops it here.
    if (!LWindow::IsLiveObject(window, static_cast<uint64_t>(serial)))
      return EventStatus::kHandled;
    if (event.GetKind() == ui::kEventCommandProcess) {
      CommandRecord command;
      // Goes through SendCommand rather than RunCommand, so in a top-level window a posted command
      // meets the same reserved ids and four-digit rule as a sent one.
      if (event.GetCommand(&command))
        window->SendCommand(static_cast<int>(command.commandID));
    } else {
      intptr_t id = 0, value1 = 0, value2 = 0;
      event.GetParameter(kLParamMessageId, ui::kTypeLong, &id);
      event.GetParameter(kLParamValue1, ui::kTypePointer, &value1);
      event.GetParameter(kLParamValue2, ui::kTypePointer, &value2);
      // The last argument lets the receiver learn from IsHandlingPostedMessage that the message
      // was posted.
      window->DeliverInterWinMessage(static_cast<int>(id), value1, value2, true);
    }
    return EventStatus::kHandled;
  }
};

void LWindowInstallPostedEventHandler() { LWindowPostedEvents::Install(); }

// ---- The window event handler ----

void LWindow::OnActivate() {
  BubbleTipHide();
  // Activation can come before the window is set up; its controls are left alone until then.
  if (initialised_) {
    EnableControls();
    RedrawWindow();
  }
  // EvActivate comes before its hook, while OnDeactivate runs its hook before EvDeactivate, so the
  // commands of both hooks run between the two calls.
  EvActivate();
  CheckAndHandleWindowEvent(kLHookActivated);
}

void LWindow::OnDeactivate() {
  BubbleTipHide();
  if (!IsWindowMinimized())
    RedrawWindow();
  CheckAndHandleWindowEvent(kLHookDeactivated);
  EvDeactivate();
}

// Sorts events by class: menu events go to MenuEventHandler, commands are settled in the block
// below, and window events reach the switch. kHandled ends an event here, while kNotHandled leaves
// it to others, which is why cases that only react to news, such as activation or showing, return
// kNotHandled after doing their work.
EventStatus LWindow::WindowEventHandler(Event& event) {
  if (event.GetClass() == ui::kEventClassMenu)
    return MenuEventHandler(event);
  if (event.GetClass() == ui::kEventClassCommand) {
    CommandRecord record;
    if (event.GetKind() != ui::kEventCommandProcess || !event.GetCommand(&record))
      return EventStatus::kNotHandled;
    // Tested before the reserved ids, so even OK or Cancel picked from a popup menu is only noted
    // here and does not close the window.
    if (bIsUsingPopupMenu) {
      // The choice is the window's own, run once the menu has closed; no other window
      // (the main window above all) may take it on the way up.
      idPopupMenuItemSelected = static_cast<int>(record.commandID);
      return EventStatus::kHandled;
    }
    // A menu command is left alone when it also carries the window flag, or when this window is
    // embedded in another. Commands from SendCommand carry no attributes and pass.
    if ((record.attributes & ui::kCommandFromMenu) != 0 &&
        ((record.attributes & ui::kCommandFromWindow) != 0 || !topLevel_))
      return EventStatus::kNotHandled;
    int id = static_cast<int>(record.commandID);
    // These ids are compared as they come, before the four-digit rule. The scope makes the id the
    // current command while the Cm methods run, since this way does not go through RunCommand.
    if (id == kLCommandCancel || id == kLCommandOk || id == kLCommandHelp) {
      LCurrentCommandScope current(id);
      // Taking the focus away makes an edit control commit its text.
      if (Window* focus = Window::GetUserFocusWindow())
        focus->ClearFocus();
      if (id == kLCommandHelp) {
        CmHelp();
      } else if (id == kLCommandCancel ? CmCancel() : CmOk()) {
        // CmOk and CmCancel decide: true closes the window, false keeps it open. closing_ is set
        // first so that the handlers from HandleControlFocusChange stay quiet while Close takes
        // the window down. The ClearFocus above comes earlier, so a focus-lost hook can still run
        // for it.
        closing_ = true;
        Close(id);
      }
      return EventStatus::kHandled;
    }
    return HandleCommandEvent(record.commandID);
  }
  if (event.GetClass() != ui::kEventClassWindow)
    return EventStatus::kNotHandled;
  // Window events about another window are not this window's.
  if (auto* about = event.GetPointer<Window>(ui::kEventParamDirectObject, ui::kTypeWindow); about != nullptr && about != window_)
    return EventStatus::kNotHandled;

  switch (event.GetKind()) {
    case ui::kEventWindowActivated:
      // A modal window with another modal one in front skips the activation work and its hook.
      if (modal_ && !LApplication::IsModalWindowAvailable(window_))
        return EventStatus::kHandled;
      OnActivate();
      return EventStatus::kNotHandled;
    case ui::kEventWindowDeactivated:
      OnDeactivate();
      return EventStatus::kNotHandled;
    case ui::kEventWindowGetClickActivation:
      // A modal window under another one neither activates nor takes the click.
      event.SetParameter(ui::kEventParamClickActivation, ui::kTypeUInt32,
                         modal_ && !LApplication::IsModalWindowAvailable(window_) ? 0 : ui::kClickActivate | ui::kClickHandle);
      return EventStatus::kNotHandled;
    case ui::kEventWindowGetClickModality:
      // An available window lets the click pass. Otherwise the answer names the frontmost modal
      // window as the one that blocks it.
      if (LApplication::IsModalWindowAvailable(window_))
        return EventStatus::kNotHandled;
      event.SetParameter(ui::kEventParamModalClickResult, ui::kTypeUInt32, ui::kModalClickIsModal);
      event.SetPointer(ui::kEventParamModalWindow, ui::kTypeWindow, LApplication::GetFrontMostModalWindow());
      event.SetParameter(ui::kEventParamWindowModality, ui::kTypeUInt32,
                         static_cast<intptr_t>(ui::WindowModality::kWindowModal));
      return EventStatus::kHandled;
    case ui::kEventWindowShowing:
    case ui::kEventWindowShown:
    case ui::kEventWindowExpanding:
      EvShow();
      CheckAndHandleWindowEvent(kLHookShown);
      return EventStatus::kNotHandled;
    case ui::kEventWindowHiding:
    case ui::kEventWindowCollapsing:
      BubbleTipHide();
      if (Window::IsValid(window_) && !window_->IsActive())
        EnableWindow(true);
      EvHide();
      CheckAndHandleWindowEvent(kLHookHidden);
      return EventStatus::kNotHandled;
    case ui::kEventWindowClose:
      OnClosing();
      // Closing the window counts as Cancel, so CmCancel can refuse it. The event is handled
      // either way, and after a refusal nothing here closes the window. OnClosing has already run
      // by then.
      if (CmCancel())
        Close();
      return EventStatus::kHandled;
    case ui::kEventWindowClosed:
      CheckAndHandleWindowEvent(kLHookClosed);
      return EventStatus::kNotHandled;
    case ui::kEventWindowZoom:
      if (Window::IsValid(window_) && !window_->IsActive()) {
        EnableWindow(true);
        ShowWindow(true);
      }
      return EventStatus::kNotHandled;
    default:
      return EventStatus::kNotHandled;
  }
}

EventStatus LWindow::HandleCommandEvent(uint32_t id) {
  // This has to come before the system-code test: '1234' has no upper-case letter and lies above
  // the bound, so IsCarbonCommand would take it for a system code and the command would be turned
  // away.
  id = ApplyFourDigitRule(id);
  // Help is tested again because an id written as four digits is only known after the conversion.
  if (static_cast<int>(id) == kLCommandHelp) {
    CmHelp();
    return EventStatus::kHandled;
  }
  if (IsCarbonCommand(id) && !IsStandardCommand(id))
    return EventStatus::kNotHandled;
  RunCommand(static_cast<int>(id));
  // Asked after the command, which may itself have hidden the window.
  if (IsWindowVisible())
    EnableControls();
  return EventStatus::kHandled;
}

EventStatus LWindow::AppEventHandler(Event& event) {
  if (event.GetKind() == ui::kEventAppActivated) {
    // A modal window behind another modal one skips all of this. Deactivation below has no such
    // condition.
    if (!modal_ || LApplication::IsModalWindowAvailable(window_)) {
      LApplication::ShowApplication();
      LApplication::RemoveNotificationMark();
      EvAppActivate();
      CheckAndHandleAppEvent(kLHookAppActivated);
    }
  } else if (event.GetKind() == ui::kEventAppDeactivated) {
    EvAppDeactivate();
    CheckAndHandleAppEvent(kLHookAppDeactivated);
  }
  return EventStatus::kHandled;
}

// ---- Commands ----

void LWindow::SendCommand(int command) {
  // An embedded window runs the command directly, past the reserved ids and the four-digit rule. A
  // top-level window sends it as an event through its root, so WindowEventHandler sees it first.
  if (!topLevel_) {
    RunCommand(command);
    return;
  }
  if (!View::IsValid(root_))
    return;
  Event event(ui::kEventClassCommand, ui::kEventCommandProcess);
  event.SetCommand({0, static_cast<uint32_t>(command)});
  root_->Send(event);
}

// Returns at once; the command runs when Deliver takes the event. The result tells whether posting
// worked, not whether the command ran.
bool LWindow::PostCommand(int command) {
  Event event(ui::kEventClassCommand, ui::kEventCommandProcess);
  event.SetCommand({0, static_cast<uint32_t>(command)});
  LWindowPostedEvents::Stamp(event, this);
  return ui::PostEvent(event);
}

// The scope lasts as long as Command, so code called from there can ask which command is running.
// Hooks end up here too, without the four-digit rule.
void LWindow::RunCommand(int command) {
  LCurrentCommandScope current(command);
  Command(command, 0);
}

void LWindow::SendParentCommand(int command) {
  if (LWindow* parent = GetParent())
    parent->SendCommand(command);
}

bool LWindow::PostParentCommand(int command) {
  // Without a parent nothing is posted and the result is false.
  LWindow* parent = GetParent();
  return parent != nullptr && parent->PostCommand(command);
}

namespace {
thread_local bool handlingPosted = false;
}  // namespace

bool LWindow::IsHandlingPostedMessage() { return handlingPosted; }

bool LWindow::SendInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  return DeliverInterWinMessage(id, value1, value2, false);
}

bool LWindow::DeliverInterWinMessage(int id, intptr_t value1, intptr_t value2, bool posted) {
  if (!View::IsValid(root_))
    return false;
  Event message = MakeMessage(kLEventInterWinMessage, id, value1, value2);
  // The old value is put back because messages can nest: while a posted message is handled the
  // flag is true, a message sent from its handler makes it false, and once that returns the outer
  // handler must see true again.
  const bool outer = handlingPosted;
  handlingPosted = posted;
  // Only this window's own handler: a message must not reach the window around it.
  const bool handled = root_->Send(message, ui::SendOption::kDontPropagate) == EventStatus::kHandled;
  handlingPosted = outer;
  return handled;
}

bool LWindow::PostInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  // The posted kind only serves the trip through the queue. Deliver sends the message on as
  // kLEventInterWinMessage, so the receiver handles one kind for both ways.
  Event message = MakeMessage(kLEventInterWinMessagePost, id, value1, value2);
  LWindowPostedEvents::Stamp(message, this);
  return ui::PostEvent(message);
}

bool LWindow::SendInterWinMessage(WindowRef window, int id, intptr_t value1, intptr_t value2) {
  // A window without an LWindow object gives null here, and the call returns false.
  LWindow* object = GetThisProperty(window);
  return object != nullptr && object->SendInterWinMessage(id, value1, value2);
}

bool LWindow::PostInterWinMessage(WindowRef window, int id, intptr_t value1, intptr_t value2) {
  LWindow* object = GetThisProperty(window);
  return object != nullptr && object->PostInterWinMessage(id, value1, value2);
}

bool LWindow::SendParentInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  LWindow* parent = GetParent();
  return parent != nullptr && parent->SendInterWinMessage(id, value1, value2);
}

bool LWindow::PostParentInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  LWindow* parent = GetParent();
  return parent != nullptr && parent->PostInterWinMessage(id, value1, value2);
}

// ---- Event hooks ----

void LWindow::HandleAppEvent(uint32_t kind, uint32_t tag, int command) {
  // One handler serves all application events of this window: the first call installs it, later
  // calls add their kind to it. It captures this, so it must not run after the object is gone.
  if (EventTarget::IsHandlerInstalled(appHandler_))
    EventTarget::AddEventTypes(appHandler_, {{ui::kEventClassApplication, kind}});
  else
    appHandler_ = ui::ApplicationEventTarget().InstallHandler({{ui::kEventClassApplication, kind}},
                                                              [this](Event& event) { return AppEventHandler(event); });
  // A command below 1 still subscribes to the event but leaves a command stored earlier under the
  // tag as it was.
  if (command >= 1)
    SetPropertyOnRoot(tag, command);
}

// Only stores the command on the control; CheckAndHandleControlEvent looks it up when the event
// comes. Command 0 turns the hook off, as 0 is read as no command there. An unknown id is ignored.
void LWindow::HandleControlEvent(uint32_t tag, int id, int command) {
  if (ControlRef control = FindControlHandle(id))
    control->SetProperty(kLPropertyCreator, tag, command);
}

// Stores the single-click command only. For a double click, store one under kLHookDoubleClick with
// HandleControlEvent; without it the hit with a count of 2 runs nothing, as it does not fall back
// to the click command.
void LWindow::HandleControlClick(int id, int command) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return;
  control->SetProperty(kLPropertyCreator, kLHookClick, command);
  control->InstallHandler({{ui::kEventClassControl, ui::kEventControlHit}}, [](Event& event) {
    auto* hit = event.GetPointer<View>(ui::kEventParamDirectObject, ui::kTypeControl);
    if (hit == nullptr)
      return EventStatus::kNotHandled;
    intptr_t clicks = 1;
    event.GetParameter(ui::kEventParamClickCount, ui::kTypeUInt32, &clicks);
    CheckAndHandleControlEvent(clicks == 2 ? kLHookDoubleClick : kLHookClick, hit);
    return EventStatus::kHandled;
  });
}

void LWindow::HandleControlFocusChange(int id, int command, bool onLoss) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return;
  control->SetProperty(kLPropertyCreator, onLoss ? kLHookFocusLost : kLHookFocusGained, command);
  control->InstallHandler({{ui::kEventClassControl, ui::kEventControlFocusPartChanged}}, [](Event& event) {
    auto* changed = event.GetPointer<View>(ui::kEventParamDirectObject, ui::kTypeControl);
    LWindow* object = GetControlParent(changed);
    // No focus hooks run before the window is initialised, while it closes, or for focus changes
    // that another focus hook makes.
    if (object == nullptr || !object->initialised_ || object->closing_ || gFocusHookRunning)
      return EventStatus::kNotHandled;
    intptr_t previous = 0, current = 0;
    event.GetParameter(ui::kEventParamControlPreviousPart, ui::kTypeControlPart, &previous);
    event.GetParameter(ui::kEventParamControlCurrentPart, ui::kTypeControlPart, &current);
    // Part 0 means no focus: going from 0 to 5 is a gain, from 5 to 0 a loss. From 5 to 6 the
    // focus stays within the control, so the tag remains 0 and no hook runs.
    uint32_t tag = 0;
    if (current == 0)
      tag = kLHookFocusLost;
    else if (previous == 0)
      tag = kLHookFocusGained;
    if (tag != 0) {
      // The flag is shared by all windows, so a hook that moves the focus into another window sets
      // off no hooks there either.
      gFocusHookRunning = true;
      CheckAndHandleControlEvent(tag, changed);
      gFocusHookRunning = false;
    }
    return EventStatus::kNotHandled;
  });
}

void LWindow::SetFocusHasChangedToControl(ControlRef control) {
  // Asks for the focus as it is now, so it must be called while the old control still holds it.
  // The control that is to get the focus is not told of a loss if it already has it.
  ControlRef focus = GetFocus();
  if (focus != nullptr && focus != control)
    CheckAndHandleControlEvent(kLHookFocusLost, focus);
}

bool LWindow::CheckAndHandleWindowEvent(uint32_t tag) {
  if (!View::IsValid(root_))
    return false;
  // A missing property and a stored 0 both mean that no command is set. The result tells whether a
  // command ran.
  int command = static_cast<int>(root_->GetPropertyOr(kLPropertyCreator, tag, 0));
  if (command == 0)
    return false;
  RunCommand(command);
  return true;
}

// HandleAppEvent stores its commands on the root as well, under tags of their own, so the same
// lookup serves both.
bool LWindow::CheckAndHandleAppEvent(uint32_t tag) { return CheckAndHandleWindowEvent(tag); }

bool LWindow::CheckAndHandleControlEvent(uint32_t tag, ControlRef control) {
  LWindow* object = GetControlParent(control);
  if (object == nullptr)
    return false;
  int command = static_cast<int>(control->GetPropertyOr(kLPropertyCreator, tag, 0));
  if (command == 0)
    return false;
  // The command is stored on the control but runs in the window that holds it, which is why this
  // works without a window object at hand.
  object->RunCommand(command);
  return true;
}
