// The computer's power events as the program sees them: told before the system sleeps or
// powers off and after it wakes, and able to hold off sleep and power-off while work must
// not be cut short. Over the login manager on the system bus; where there is none, nothing
// is registered and nothing is held off. Main thread only.
#pragma once

#include <functional>

namespace platform::ui {

enum class PowerMessage {
  kCanSystemSleep,
  kCanSystemPowerOff,
  kSystemWillSleep,
  kSystemHasPoweredOn,
  kSystemWillPowerOff,
  kSystemWillRestart,
};

// Starts the notifications, calling back on the main loop; false (nothing registered)
// when the system offers none.
bool RegisterPowerEvents(std::function<void(PowerMessage)> callback);
void UnregisterPowerEvents();
bool IsPowerEventsRegistered();

// While held, the system neither sleeps nor powers off on its own. False when it cannot be
// asked to wait.
bool HoldOffSleep(bool hold);
bool HoldOffPowerOff(bool hold);

}  // namespace platform::ui
