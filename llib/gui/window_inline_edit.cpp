// The inline edit that lists and trees rename with: a hidden field shown over an item; while
// it is open, Return, OK, a click elsewhere or the window going to the back accept it, and
// Escape or Cancel cancel it. Both only run the registered command: the owner closes it.
#include "llib/gui/application.h"
#include "llib/gui/window.h"
#include "platform/ui/key_codes.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;

namespace {

// Takes only the size from the frame; the origin is asked for relative to the content, so that a
// control nested in others is compared in window terms. An event without a mouse position counts
// as outside.
bool IsOver(ControlRef control, const Event& event) {
  Point point;
  if (!event.GetPoint(ui::kEventParamWindowMouseLocation, &point))
    return false;
  Point origin = control->GetOriginInContent();
  Rect frame = control->GetFrame();
  return Rect{origin.x, origin.y, frame.width, frame.height}.Contains(point);
}

}  // namespace

// Tags the control as an inline edit and hides it until InlineEditOpen shows it over an item.
void LWindow::InlineEditInit(int id) {
  if (ControlRef control = FindControlHandle(id)) {
    control->SetProperty(kLPropertyCreator, kLTagInlineEdit, 1);
    control->SetVisible(false);
  }
}

// Takes off the tag set by InlineEditInit. An edit that is open is ended by InlineEditClose, not
// here.
void LWindow::InlineEditDestroy(int id) {
  if (ControlRef control = FindControlHandle(id))
    control->RemoveProperty(kLPropertyCreator, kLTagInlineEdit);
}

// A window has one open edit at a time: while inlineEdit_ is a valid view, another call returns
// without changing anything.
void LWindow::InlineEditOpen(int id) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr || View::IsValid(inlineEdit_) || !platform::ui::Window::IsValid(window_))
    return;
  // Forgets a press left from an earlier edit; otherwise the first release outside could accept
  // without a press of its own.
  inlinePressOutside_ = false;
  // The returned value is kept because InlineEditClose needs it to take the handler off again.
  inlineHandler_ = window_->InstallHandler(
      {{ui::kEventClassCommand, ui::kEventCommandProcess},
       {ui::kEventClassKeyboard, ui::kEventRawKeyDown},
       {ui::kEventClassMouse, ui::kEventMouseDown},
       {ui::kEventClassMouse, ui::kEventMouseUp},
       {ui::kEventClassMouse, ui::kEventMouseMoved},
       {ui::kEventClassMouse, ui::kEventMouseDragged},
       {ui::kEventClassMouse, ui::kEventMouseWheelMoved},
       {ui::kEventClassWindow, ui::kEventWindowDeactivated}},
      [this](Event& event) {
        // A local copy, since the command run below may call InlineEditClose, which sets
        // inlineEdit_ to null during this call.
        ControlRef edit = inlineEdit_;
        if (!View::IsValid(edit))
          return EventStatus::kNotHandled;
        switch (event.GetClass()) {
          case ui::kEventClassCommand: {
            ui::CommandRecord command;
            if (!event.GetCommand(&command))
              return EventStatus::kNotHandled;
            int id = static_cast<int>(command.commandID);
            // Help is reported as handled without running anything. Commands other than Cancel, OK
            // and Help are left to other handlers.
            if (id == kLCommandCancel)
              CheckAndHandleControlEvent(kLNotifyInlineCancel, edit);
            else if (id == kLCommandOk)
              CheckAndHandleControlEvent(kLNotifyInlineAccept, edit);
            else if (id != kLCommandHelp)
              return EventStatus::kNotHandled;
            return EventStatus::kHandled;
          }
          case ui::kEventClassKeyboard: {
            intptr_t code = 0;
            event.GetParameter(ui::kEventParamKeyCode, ui::kTypeUInt32, &code);
            // Other keys are reported as not handled, so that typing still gets to the field.
            if (code == ui::kKeyCodeReturn)
              CheckAndHandleControlEvent(kLNotifyInlineAccept, edit);
            else if (code == ui::kKeyCodeEscape)
              CheckAndHandleControlEvent(kLNotifyInlineCancel, edit);
            else
              return EventStatus::kNotHandled;
            return EventStatus::kHandled;
          }
          case ui::kEventClassMouse:
            switch (event.GetKind()) {
              case ui::kEventMouseDown:
                if (IsOver(edit, event))
                  return EventStatus::kNotHandled;
                // A press outside is swallowed and only remembered; the release accepts. Press and
                // release outside run the command once, while a press in the field with a release
                // outside, as when selecting text past the edge, runs nothing as long as this flag
                // is false.
                inlinePressOutside_ = true;
                return EventStatus::kHandled;
              case ui::kEventMouseUp:
                if (IsOver(edit, event))
                  return EventStatus::kNotHandled;
                if (inlinePressOutside_) {
                  // Reset before the command runs, as the command may close this edit and open the
                  // next one.
                  inlinePressOutside_ = false;
                  CheckAndHandleControlEvent(kLNotifyInlineAccept, edit);
                }
                return EventStatus::kHandled;
              case ui::kEventMouseMoved:
                // Outside the field moves are swallowed, which keeps controls under the pointer
                // from reacting.
                return IsOver(edit, event) ? EventStatus::kNotHandled : EventStatus::kHandled;
              default:
                // Drags and wheel movements end here wherever the pointer is, even over the field.
                return EventStatus::kHandled;
            }
          case ui::kEventClassWindow:
            // Accepts but still passes the event on, because other handlers have to learn of the
            // deactivation too.
            CheckAndHandleControlEvent(kLNotifyInlineAccept, edit);
            return EventStatus::kNotHandled;
          default:
            return EventStatus::kNotHandled;
        }
      });
  control->SetVisible(true);
  control->SetEnabled(true);
  // Focus comes after showing and enabling, since a hidden or disabled control is normally no
  // candidate for it.
  _SetFocus(control);
  control->SetCursor(ui::CursorShape::kArrow);
  // From here on the edit counts as open. Until then the handler passes on whatever the steps
  // above cause.
  inlineEdit_ = control;
  LApplication::DisableMenus();
}

// Ends whichever edit is open; the id only chooses the control to hide. The handler is removed and
// the state cleared even when the id finds no control.
void LWindow::InlineEditClose(int id) {
  ControlRef control = FindControlHandle(id);
  ui::EventTarget::RemoveHandler(inlineHandler_);
  inlineHandler_ = 0;
  if (control != nullptr) {
    control->SetVisible(false);
    control->SetEnabled(false);
  }
  // Read before the field is cleared: menus are enabled only if an edit was open, so a second
  // close does not enable them once more than they were disabled.
  bool wasOpen = inlineEdit_ != nullptr;
  inlineEdit_ = nullptr;
  if (wasOpen)
    LApplication::EnableMenus();
  BubbleTipHide();
}

// Ties a command to the notification that the handler in InlineEditOpen raises for this control.
void LWindow::HandleInlineEditAccept(int id, int command) { HandleControlEvent(kLNotifyInlineAccept, id, command); }

void LWindow::HandleInlineEditCancel(int id, int command) { HandleControlEvent(kLNotifyInlineCancel, id, command); }
