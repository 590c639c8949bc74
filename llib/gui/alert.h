// LAlert: the program's message boxes. An alert has a headline, a message, an icon kind
// (stop, note, caution) and up to three buttons; it is shown application-modal over its
// parent and returns which button was pressed: 1 the default, 2 the cancel, 3 the other.
// While any alert is up the program cannot be quit and the menu bar is off; alerts nest.
// LAlertWithButtonText names its buttons.
#pragma once

#include <string>

#include "platform/ui/window.h"

class LAlert {
public:
  using WindowRef = platform::ui::Window*;
  enum : short { kIconStop = 0, kIconNote = 1, kIconCaution = 2 };
  enum : short { kResultDefault = 1, kResultCancel = 2, kResultOther = 3 };

  LAlert(WindowRef parent, const char* message, const char* headline);

  // Shows the alert and answers the button.
  short _Run();

  static void DisplayOkError(WindowRef parent, const char* message, const char* headline);
  static void DisplayOkInfo(WindowRef parent, const char* message, const char* headline);
  static void DisplayOkWarning(WindowRef parent, const char* message, const char* headline);

  void SetIcon(short icon) { icon_ = icon; }
  // Cut at 259 bytes; an empty text leaves that button out.
  void SetDefaultText(const char* text);
  void SetCancelText(const char* text);
  void SetOtherText(const char* text);

  // What the program's quit and the menu bar see while alerts are up, for every window
  // that behaves as an alert.
  static void BeginAlert();
  static void EndAlert();

private:
  WindowRef parent_;
  short icon_ = kIconNote;
  std::string message_;
  char headline_[260];
  char defaultText_[260];
  char cancelText_[260] = "";
  char otherText_[260] = "";
  short result_ = kResultDefault;
};

class LAlertWithButtonText : public LAlert {
public:
  using LAlert::LAlert;

  static void DisplayOkError(WindowRef parent, const char* message, const char* headline, const char* button);
  static void DisplayOkInfo(WindowRef parent, const char* message, const char* headline, const char* button);
  static void DisplayOkWarning(WindowRef parent, const char* message, const char* headline, const char* button);
  // True for yes; no is the cancel button.
  static bool DisplayYesNo(WindowRef parent, const char* message, const char* headline, const char* yes,
                           const char* no);
  // A caution whose default (Return) is no.
  static bool DisplayYesNoWarning(WindowRef parent, const char* message, const char* headline, const char* yes,
                                  const char* no);
  static bool DisplayOkCancel(WindowRef parent, const char* message, const char* headline, const char* ok,
                              const char* cancel);
  // 1 yes, 3 no, 2 cancel (also Escape).
  static short DisplayYesNoCancel(WindowRef parent, const char* message, const char* headline, const char* yes,
                                  const char* no, const char* cancel);
};
