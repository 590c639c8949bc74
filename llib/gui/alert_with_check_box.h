// LAlertWithButtonTextAndCheckBox: an alert built of the library's controls, for questions
// with a box that stops them from being asked again: an icon, a bold headline, the message,
// the check box and up to three named buttons (OK, Cancel, a third with the command 3).
// The box's final state is reported whichever button was pressed. While it is up the
// program cannot be quit and the menu bar is off, as under any alert.
#pragma once

#include "llib/gui/window.h"

class LAlertWithButtonTextAndCheckBox : public LWindow {
public:
  static constexpr int kIconId = 101;
  static constexpr int kHeadlineId = 102;
  static constexpr int kMessageId = 103;
  static constexpr int kCheckBoxId = 104;
  static constexpr int kThirdButtonId = 3;

  LAlertWithButtonTextAndCheckBox() = default;

  // Shows the window and returns when it closed; false only when it could not be made.
  bool Run(WindowRef parent);

  // 1 OK, 2 Cancel, 3 the third button.
  short GetResult() const { return answer_; }
  bool GetBoxState() const { return boxState_; }

  // True for yes (the OK button); no is the third button.
  static bool DisplayYesNo(WindowRef parent, const char* message, const char* headline, const char* checkText,
                           bool& boxState, const char* yes, const char* no);
  // 1 yes, 3 no, 2 cancel.
  static short DisplayYesNoCancel(WindowRef parent, const char* message, const char* headline, const char* checkText,
                                  bool& boxState, const char* yes, const char* no, const char* cancel);
  static bool DisplayOkCancel(WindowRef parent, const char* message, const char* headline, const char* checkText,
                              bool& boxState, const char* ok, const char* cancel);
  static void DisplayOkInfo(WindowRef parent, const char* message, const char* headline, const char* checkText,
                            bool& boxState, const char* ok);

  void InitDialog() override;
  bool CmOk() override;
  bool CmCancel() override;
  void Command(int command, int notification) override;

  // Null texts: no headline, no message, no check box, no such button (a null OK text gives
  // the standard OK button). The texts must outlive Run.
  const char* headline = nullptr;
  const char* message = nullptr;
  const char* checkText = nullptr;
  const char* cancelText = nullptr;
  const char* thirdText = nullptr;
  const char* okText = nullptr;

private:
  void ReadBox();

  bool boxState_ = false;
  int width_ = 474;
  int height_ = 134;
  short answer_ = 1;
};
