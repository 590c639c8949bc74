/*
 * Builds and runs a modal alert whose window is sized from its measured buttons and texts. The
 * static Display functions all go through Show, which fills in the text pointers, calls Run and
 * then reads the answer and the box. InitDialog lays out the controls, and each button handler
 * stores the box's state along with its answer, so both can still be read once the window has
 * closed. Run puts the answer and the box back to their starting values before it makes the
 * window.
 */
#include "llib/gui/alert_with_check_box.h"

#include <algorithm>
#include <string>

#include "llib/gui/alert.h"
#include "llib/gui/control_text.h"

namespace ui = platform::ui;

bool LAlertWithButtonTextAndCheckBox::Run(WindowRef parent) {
  width_ = 474;
  height_ = 134;
  answer_ = 1;
  boxState_ = false;
  // No sheets on the systems this program targets: a movable modal window.
  if (!CreateCarbonWindow(width_, height_, ui::kMovableModalWindowClass,
                          ui::kWindowCompositingAttribute | ui::kWindowStandardHandlerAttribute, 49))
    return false;
  SetParentHandle(parent);
  CenterToParentOrScreen();
  // BeginAlert and EndAlert must stay paired around _Run; the early return above comes before the
  // pair opens, so a window that was not made leaves no BeginAlert to undo.
  LAlert::BeginAlert();
  _Run();
  LAlert::EndAlert();
  return true;
}

void LAlertWithButtonTextAndCheckBox::InitDialog() {
  AddIcon(kIconId, 300, 16, 16, 64, 64);
  int buttonsWidth = 0;
  if (cancelText != nullptr) {
    AddCancelButton(cancelText);
    buttonsWidth += MeasureCancelButtonWidthPixels() + 10;
  }
  if (thirdText != nullptr) {
    AddButton(kThirdButtonId, thirdText);
    buttonsWidth += std::max(100, MeasureButtonWidthPixels(kThirdButtonId)) + 10;
  }
  if (okText != nullptr)
    AddOkButton(okText);
  else
    AddOkButton();
  buttonsWidth += MeasureOkButtonWidthPixels() + 10;
  // Buttons totalling 400 widen the window to 496, which gives the texts 368; at the starting
  // width of 474 they get 346.
  if (buttonsWidth >= width_ - 96)
    width_ = buttonsWidth + 96;
  int textWidth = std::max(0, width_ - 128);

  int y = 16;
  if (headline != nullptr) {
    SetCaption(headline);
    AddStaticBold(kHeadlineId, headline, 90, 16, textWidth);
    int h = MeasureStaticTextHeightPixels(kHeadlineId, textWidth);
    SetControlHeightPixels(kHeadlineId, h);
    // The headline starts at 16, so 26 is that top edge plus a gap of 10: a headline 16 high puts
    // the message at 42.
    y = h + 26;
  }
  if (message != nullptr) {
    std::string text = LValidUTF8Prefix(message);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    AddStaticSmall(kMessageId, text.c_str(), 90, y, textWidth);
    int h = MeasureStaticTextHeightPixels(kMessageId, textWidth);
    SetControlHeightPixels(kMessageId, h);
    y += h + 10;
  }
  if (checkText != nullptr) {
    AddCheckBox(kCheckBoxId, checkText, 90, y, 362, 20);
    y += 30;
  }
  // With a headline of 16, a message of 32 and a check box, y runs 42, 84, 114, and the height is
  // 150 plus the title bar.
  height_ = y + (ui::Window::IsValid(GetWindowRef()) ? GetWindowRef()->GetTitleBarHeight() : 0) + 36;
  SizeWindowPixels(width_, height_);
  if (thirdText != nullptr)
    LayoutOkCancelHelpSpecial(kThirdButtonId, 0, 0, width_, height_);
  else
    LayoutOkCancelHelp(0, 0, width_, height_);
}

void LAlertWithButtonTextAndCheckBox::ReadBox() {
  // Without a check box the state stays false, as Run set it.
  if (IsControlValid(kCheckBoxId))
    boxState_ = GetCheck(kCheckBoxId);
}

bool LAlertWithButtonTextAndCheckBox::CmOk() {
  ReadBox();
  answer_ = 1;
  return true;
}

bool LAlertWithButtonTextAndCheckBox::CmCancel() {
  ReadBox();
  answer_ = 2;
  return true;
}

void LAlertWithButtonTextAndCheckBox::Command(int command, int notification) {
  (void)notification;
  if (command == kCheckBoxId) {
    ReadBox();
    return;
  }
  if (command != kThirdButtonId)
    return;
  ReadBox();
  // This button goes through neither CmOk nor CmCancel, so its answer is stored and the window
  // closed here; callers tell it from Cancel by the 3 in answer_, not by the command given to
  // Close.
  answer_ = 3;
  closing_ = true;
  Close(kLCommandCancel);
}

namespace {

// A window that cannot be made answers as Cancel would, the box unticked: nobody chose.
short Show(WindowRef parent, const char* message, const char* headline,
           const char* checkText, bool& boxState, const char* ok, const char* cancel, const char* third) {
  LAlertWithButtonTextAndCheckBox alert;
  alert.message = message;
  alert.headline = headline;
  alert.checkText = checkText;
  alert.okText = ok;
  alert.cancelText = cancel;
  alert.thirdText = third;
  if (!alert.Run(parent)) {
    boxState = false;
    return 2;
  }
  // The caller's variable is written but not read, so its old value does not tick the box.
  boxState = alert.GetBoxState();
  return alert.GetResult();
}

}  // namespace

bool LAlertWithButtonTextAndCheckBox::DisplayYesNo(WindowRef parent, const char* message, const char* headline,
                                                   const char* checkText, bool& boxState, const char* yes,
                                                   const char* no) {
  // A 2 counts as no as well, which includes the case of a window that could not be made.
  return Show(parent, message, headline, checkText, boxState, yes, nullptr, no) == 1;
}

short LAlertWithButtonTextAndCheckBox::DisplayYesNoCancel(WindowRef parent, const char* message, const char* headline,
                                                          const char* checkText, bool& boxState, const char* yes,
                                                          const char* no, const char* cancel) {
  // Show takes its button texts as OK, Cancel, third, so cancel goes before no here.
  return Show(parent, message, headline, checkText, boxState, yes, cancel, no);
}

bool LAlertWithButtonTextAndCheckBox::DisplayOkCancel(WindowRef parent, const char* message, const char* headline,
                                                      const char* checkText, bool& boxState, const char* ok,
                                                      const char* cancel) {
  return Show(parent, message, headline, checkText, boxState, ok, cancel, nullptr) == 1;
}

void LAlertWithButtonTextAndCheckBox::DisplayOkInfo(WindowRef parent, const char* message, const char* headline,
                                                    const char* checkText, bool& boxState, const char* ok) {
  Show(parent, message, headline, checkText, boxState, ok, nullptr, nullptr);
}
