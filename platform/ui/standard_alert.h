// The stand-in's standard alert: an application-modal window with the icon of its kind
// (stop, note, caution), a bold headline, the message under it and up to three buttons:
// the default one at the right, the cancel one left of it and the other one at the left.
// Return presses the default button; Escape ends the alert as the cancel button would, also
// when it has none. Main thread only.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace platform::ui {

enum class AlertKind { kStop = 0, kNote = 1, kCaution = 2 };

// Button numbers, also the command ids of the alert's buttons.
inline constexpr int kAlertDefaultButton = 1;
inline constexpr int kAlertCancelButton = 2;
inline constexpr int kAlertOtherButton = 3;

struct AlertParameters {
  // An empty text leaves that button out.
  std::string defaultText = "OK";
  std::string cancelText;
  std::string otherText;
  // The button that looks default and that Return presses.
  int defaultButton = kAlertDefaultButton;
};

// The alert's window, hidden; null without an application object. Its buttons carry the
// control ids 1, 2 and 3 (signature 'alrt').
Window* CreateStandardAlert(AlertKind kind, const std::string& headline, const std::string& message,
                            const AlertParameters& parameters);

// Shows the alert, runs its modal loop until a button ends it and disposes of it; the
// button's number (kAlertCancelButton for Escape and for the close of the window).
int RunStandardAlert(Window* alert);

inline constexpr uint32_t kAlertControlSignature = FourCharCode("alrt");

}  // namespace platform::ui
