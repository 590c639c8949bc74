/*
 * Opens modal dialogs in three steps: make the window, set its parent, run the modal loop. The
 * Open functions differ in how the window is made and share RunCentred, except for interface
 * files, which are not centred. Each stops with false if the window could not be made, so the loop
 * starts only for a new window.
 */
#include "llib/gui/dialog.h"

#include "platform/ui/view.h"

namespace ui = platform::ui;

bool LDialog::CreateFromLXA(const OpenGenData& data) {
  // A second Open while the dialog is up ends here, before the layout function could add its
  // controls twice.
  if (IsWindowValid()) {
    ShowWindow(true);
    return false;
  }
  if (!CreateUtilityWindow(data.width, data.height))
    return false;
  SetCaption(data.caption);
  SetWindowCloseButton(data.closeBox);
  _CreateControl(ui::kViewKindRadioGroup, -1, 0, 0, data.width, data.height);
  if (data.layout != nullptr)
    data.layout(*this, 0, 0, true);
  RelocateEmbeddedControlsStartingWithChildrenOfRoot();
  // Comes after the layout function, since that is what adds the buttons to be placed here.
  LayoutOkCancelHelp(0, 0, data.width, data.height);
  return true;
}

// Over the parent, or in the middle of the screen without one.
bool LDialog::RunCentred(WindowRef parent) {
  SetThisProperty(this);
  SetParentHandle(parent);
  CenterToParentOrScreen();
  return _Run();
}

bool LDialog::Open(WindowRef parent, const OpenGenData& data) {
  if (!CreateFromLXA(data))
    return false;
  return RunCentred(parent);
}

bool LDialog::Open(LWindow& parent, const OpenGenData& data) {
  if (!CreateFromLXA(data))
    return false;
  // The parent object is set before RunCentred because that call returns only after the dialog has
  // closed.
  SetParent(&parent);
  return RunCentred(parent.GetWindowRef());
}

bool LDialog::Open(WindowRef parent, const char* interfaceFile, const char* windowName) {
  if (!CreateFromNIB(interfaceFile, windowName))
    return false;
  SetThisProperty(this);
  SetParentHandle(parent);
  return _Run();
}

bool LDialog::OpenBlankNonResizable(LWindow& parent, int width, int height) {
  // The sizes are doubled into pixels: 200 by 150 gives a window of 400 by 300.
  if (!CreateNonResizableModalWindow(2 * width, 2 * height))
    return false;
  SetParent(&parent);
  return RunCentred(parent.GetWindowRef());
}

bool LDialog::OpenBlankNonResizable(WindowRef parent, int width, int height) {
  if (!CreateNonResizableModalWindow(2 * width, 2 * height))
    return false;
  return RunCentred(parent);
}

bool LDialog::OpenBlankPopupWith(WindowRef parent, uint32_t attributes) {
  if (IsWindowValid()) {
    ShowWindow(true);
    return false;
  }
  // A frameless tool window that stays over the window it was opened from.
  if (!CreateCarbonWindow(0, 0, ui::kPlainWindowClass, attributes | ui::kWindowNoTitleBarAttribute, 49))
    return false;
  window_->SetOwner(parent);
  return RunCentred(parent);
}

bool LDialog::OpenBlankPopup(WindowRef parent) { return OpenBlankPopupWith(parent, 0x2080000); }

bool LDialog::OpenBlankPopupNoShadow(WindowRef parent) {
  return OpenBlankPopupWith(parent, 0x2080000 | ui::kWindowNoShadowAttribute);
}

bool LDialog::OpenBlankPopupNoActivates(WindowRef parent) {
  return OpenBlankPopupWith(parent, 0x2080000 | ui::kWindowNoActivatesAttribute);
}

bool LDialog::_Run() {
  // The window has to be modal before the base class starts the loop.
  SetModal();
  return LWindow::_Run();
}
