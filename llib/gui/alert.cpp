/*
 * Builds the standard alert window, runs it modally and answers the number of the button pressed.
 * The static Display functions go through Show, which fills in a temporary LAlert and calls _Run.
 * Around the window's life BeginAlert and EndAlert keep a program-wide count in LApplication,
 * which decides when the menus go off and come back, so the two must be called in pairs.
 */
#include "llib/gui/alert.h"

#include <algorithm>

#include "llib/gui/application.h"
#include "llib/gui/control_text.h"
#include "llib/gui/modal.h"
#include "llib/gui/progress_dialog.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"
#include "platform/ui/standard_alert.h"

namespace ui = platform::ui;

// The message is kept at full length, while the headline is cut to its 260-byte buffer with the
// closing zero. Both pass through LValidUTF8Prefix first.
LAlert::LAlert(WindowRef parent, const char* message, const char* headline)
    : parent_(parent), message_(LValidUTF8Prefix(message)) {
  LCopyTextCut(headline_, sizeof headline_, LValidUTF8Prefix(headline));
  LCopyTextCut(defaultText_, sizeof defaultText_, "OK");
}

void LAlert::SetDefaultText(const char* text) { LCopyTextCut(defaultText_, sizeof defaultText_, LValidUTF8Prefix(text)); }
void LAlert::SetCancelText(const char* text) { LCopyTextCut(cancelText_, sizeof cancelText_, LValidUTF8Prefix(text)); }
void LAlert::SetOtherText(const char* text) { LCopyTextCut(otherText_, sizeof otherText_, LValidUTF8Prefix(text)); }

void LAlert::BeginAlert() {
  // Only the first alert turns the menus off; nested ones just raise the count.
  if (LApplication::iDontQuitCounter == 0)
    LApplication::DisableMenus();
  ++LApplication::iDontQuitCounter;
}

void LAlert::EndAlert() {
  // With two alerts up, closing the inner takes the count from 2 to 1 and leaves the menus off;
  // closing the outer reaches 0 and enables them. The count is held at 0, so it never stays
  // negative.
  if (--LApplication::iDontQuitCounter <= 0) {
    LApplication::iDontQuitCounter = 0;
    LApplication::EnableMenus();
  }
}

namespace {

// A progress window left under an alert shows its frame and title bar around the alert's
// (both are centred on the same place and about the same size): the alert stands in its
// place while it is up. The alert's parent, or the modal window in front when raised from a
// job.
ui::Window* ProgressWindowUnder(ui::Window* parent) {
  for (ui::Window* window : {parent, LApplication::GetFrontMostModalWindow()}) {
    // Validity is tested before the window is used, as either candidate may be null.
    if (ui::Window::IsValid(window) && window->IsVisible() &&
        dynamic_cast<LProgressDialog*>(LWindow::GetThisProperty(window)) != nullptr)
      return window;
  }
  return nullptr;
}

}  // namespace

short LAlert::_Run() {
  // This remains the answer if no alert window can be created.
  result_ = kResultDefault;
  ui::AlertParameters parameters;
  parameters.defaultText = defaultText_;
  parameters.cancelText = cancelText_;
  parameters.otherText = otherText_;
  // A caution's default is the careful choice.
  if (icon_ == kIconCaution) {
    // Cancel is preferred, then the other button. A caution with neither, as from
    // DisplayOkWarning, keeps the default that the parameters came with.
    if (cancelText_[0] != 0)
      parameters.defaultButton = ui::kAlertCancelButton;
    else if (otherText_[0] != 0)
      parameters.defaultButton = ui::kAlertOtherButton;
  }
  std::string message = message_;
  // "Line one\r\nLine two\r" becomes "Line one\nLine two". The work is done on a copy, so message_
  // stays as given.
  message.erase(std::remove(message.begin(), message.end(), '\r'), message.end());

  BeginAlert();
  // No sheets on the systems this program targets: always an application-modal alert.
  ui::Window* alert = ui::CreateStandardAlert(static_cast<ui::AlertKind>(std::clamp<short>(icon_, 0, 2)), headline_,
                                              message, parameters);
  if (alert != nullptr) {
    // Found before modal.Init, because afterwards the front-most modal window may be the alert
    // itself.
    ui::Window* progress = ProgressWindowUnder(parent_);
    LModal modal;
    modal.Init(alert, LWindow::GetThisProperty(parent_), false);
    // Centred while the progress window is still visible; with neither a progress window nor a
    // valid parent, null is passed.
    alert->CenterOn(progress != nullptr ? progress : ui::Window::IsValid(parent_) ? parent_ : nullptr);
    if (progress != nullptr)
      progress->Hide();
    // Blocks until a button is chosen; jobs and events go on running meanwhile.
    result_ = static_cast<short>(ui::RunStandardAlert(alert));
    modal.Destroy();
    // The progress window may have been closed while the alert ran, so the pointer is tested again
    // before it is shown.
    if (ui::Window::IsValid(progress)) {
      progress->Show();
      progress->Select();
    }
  }
  EndAlert();
  return result_;
}

namespace {

// An empty cancel or other text leaves that button out, which is how the one-button alerts are
// made.
short Show(LAlert::WindowRef parent, const char* message, const char* headline, short icon, const char* ok,
           const char* cancel = "", const char* other = "") {
  LAlert alert(parent, message, headline);
  alert.SetIcon(icon);
  alert.SetDefaultText(ok);
  alert.SetCancelText(cancel);
  alert.SetOtherText(other);
  return alert._Run();
}

}  // namespace

void LAlert::DisplayOkError(WindowRef parent, const char* message, const char* headline) {
  Show(parent, message, headline, kIconStop, "OK");
}

void LAlert::DisplayOkInfo(WindowRef parent, const char* message, const char* headline) {
  Show(parent, message, headline, kIconNote, "OK");
}

void LAlert::DisplayOkWarning(WindowRef parent, const char* message, const char* headline) {
  Show(parent, message, headline, kIconCaution, "OK");
}

void LAlertWithButtonText::DisplayOkError(WindowRef parent, const char* message, const char* headline,
                                          const char* button) {
  Show(parent, message, headline, kIconStop, button);
}

void LAlertWithButtonText::DisplayOkInfo(WindowRef parent, const char* message, const char* headline,
                                         const char* button) {
  Show(parent, message, headline, kIconNote, button);
}

void LAlertWithButtonText::DisplayOkWarning(WindowRef parent, const char* message, const char* headline,
                                            const char* button) {
  Show(parent, message, headline, kIconCaution, button);
}

bool LAlertWithButtonText::DisplayYesNo(WindowRef parent, const char* message, const char* headline, const char* yes,
                                        const char* no) {
  // Escape counts as the cancel button, so it answers false just as no does.
  return Show(parent, message, headline, kIconNote, yes, no) == kResultDefault;
}

bool LAlertWithButtonText::DisplayYesNoWarning(WindowRef parent, const char* message, const char* headline,
                                               const char* yes, const char* no) {
  // The caution icon together with a cancel text makes _Run choose no as the default button; yes
  // still answers 1 when clicked.
  return Show(parent, message, headline, kIconCaution, yes, no) == kResultDefault;
}

bool LAlertWithButtonText::DisplayOkCancel(WindowRef parent, const char* message, const char* headline,
                                           const char* ok, const char* cancel) {
  return Show(parent, message, headline, kIconNote, ok, cancel) == kResultDefault;
}

short LAlertWithButtonText::DisplayYesNoCancel(WindowRef parent, const char* message, const char* headline,
                                               const char* yes, const char* no, const char* cancel) {
  // The last two texts change places: cancel goes to the cancel button, answering 2, and no to the
  // other button, answering 3.
  return Show(parent, message, headline, kIconNote, yes, cancel, no);
}
