// Screen notifications of a window and the clearing of the event queue.
#include "llib/gui/window.h"
#include "platform/ui/event_queue.h"

void LWindow::UninstallScreenEventHandler() {
  if (!platform::ui::View::IsValid(root_))
    return;
  for (uint32_t tag : {kLHookScreen, kLHookScreenChanged, kLHookScreenReconfigured})
    root_->RemoveProperty(kLPropertyCreator, tag);
}

void LWindow::ScreenEventHandler(bool changed) {
  CheckAndHandleWindowEvent(changed ? kLHookScreenChanged : kLHookScreenReconfigured);
}

bool LWindow::LProcessClearEventQueue() { return platform::ui::DispatchPendingEvents(); }

bool LWindow::ClearEventQueue() {
  if (bClearingEventQueue)
    return false;
  bClearingEventQueue = true;
  bool dispatched = LProcessClearEventQueue();
  bClearingEventQueue = false;
  return dispatched;
}
