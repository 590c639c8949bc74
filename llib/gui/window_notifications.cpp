// Screen and power notifications of a window and the clearing of the event queue.
#include <algorithm>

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

// ---- Power ----

int LWindow::nPowerOffDeny = 0;
int LWindow::nSuspendStandByDeny = 0;

namespace {

struct PowerContext {
  LWindow* window = nullptr;
  uint64_t serial = 0;
  int resumeCommand = 0;
};

PowerContext& Power() {
  static PowerContext context;
  return context;
}

// The system here does not ask before it sleeps: the deny counters hold it off instead.
void HoldOffWhileDenied() {
  platform::ui::HoldOffSleep(LWindow::nSuspendStandByDeny > 0);
  platform::ui::HoldOffPowerOff(LWindow::nPowerOffDeny > 0);
}

}  // namespace

void LWindow::HandlePowerEventsStart() {
  if (platform::ui::IsPowerEventsRegistered())
    return;
  uint64_t serial = serial_;
  if (platform::ui::RegisterPowerEvents([this, serial](platform::ui::PowerMessage message) {
        PowerEventHandler(IsLiveObject(this, serial) ? this : nullptr, message);
      })) {
    Power().window = this;
    Power().serial = serial;
  }
}

void LWindow::HandlePowerEventsStop() {
  if (nPowerOffDeny != 0 || nSuspendStandByDeny != 0 || !platform::ui::IsPowerEventsRegistered())
    return;
  platform::ui::UnregisterPowerEvents();
  Power().window = nullptr;
}

void LWindow::SetPowerDownDeny() {
  HandlePowerEventsStart();
  ++nPowerOffDeny;
  ++nSuspendStandByDeny;
  HoldOffWhileDenied();
}

void LWindow::SetPowerDownAllow() {
  if (nPowerOffDeny <= 0 && nSuspendStandByDeny <= 0)
    return;
  nPowerOffDeny = std::max(0, nPowerOffDeny - 1);
  nSuspendStandByDeny = std::max(0, nSuspendStandByDeny - 1);
  HandlePowerEventsStop();
  HoldOffWhileDenied();
}

void LWindow::HandlePowerResume(int command) {
  Power().resumeCommand = command;
  HandlePowerEventsStart();
}

bool LWindow::PowerEventHandler(LWindow* context, platform::ui::PowerMessage message) {
  using platform::ui::PowerMessage;
  switch (message) {
    case PowerMessage::kCanSystemSleep:
      return nSuspendStandByDeny <= 0;
    case PowerMessage::kCanSystemPowerOff:
      return nPowerOffDeny <= 0;
    case PowerMessage::kSystemHasPoweredOn:
      if (context != nullptr && Power().resumeCommand != 0)
        context->RunCommand(Power().resumeCommand);
      return true;
    default:
      return true;
  }
}
