/*
 * Passes the messages whose ids were registered to EvInterWinMessage, through one handler on the
 * window's root control that serves all ids.
 */
#include "llib/gui/inter_win_message_handler.h"

#include "llib/gui/window.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
namespace ui = platform::ui;

// The installed lambda captures this, so it must not outlive the object.
LInterWinMessageHandler::~LInterWinMessageHandler() { EventTarget::RemoveHandler(handler_); }

void LInterWinMessageHandler::HandleInterWinMessage(LWindow& window, int id) {
  ids_.insert(id);
  ControlRef root = window.GetRootControl();
  // The id is already kept at this point, so without a valid root a later call for a new root
  // still serves it.
  if (!ui::View::IsValid(root) || (root == installedOn_ && EventTarget::IsHandlerInstalled(handler_)))
    return;
  EventTarget::RemoveHandler(handler_);
  installedOn_ = root;
  handler_ = root->InstallHandler({{ui::kEventClassCommand, kLEventInterWinMessage}},
                                  [this](Event& event) { return HandleClientEvent(event); });
}

EventStatus LInterWinMessageHandler::HandleClientEvent(Event& event) {
  intptr_t id = 0, value1 = 0, value2 = 0;
  event.GetParameter(kLParamMessageId, ui::kTypeLong, &id);
  // Not handled leaves the event to other handlers.
  if (ids_.count(static_cast<int>(id)) == 0)
    return EventStatus::kNotHandled;
  event.GetParameter(kLParamValue1, ui::kTypePointer, &value1);
  event.GetParameter(kLParamValue2, ui::kTypePointer, &value2);
  EvInterWinMessage(static_cast<int>(id), value1, value2);
  return EventStatus::kHandled;
}
