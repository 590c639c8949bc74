/*
 * Opens a resizable modal dialog whose size is kept under a settings section, and closes it in
 * either its modal or its modeless form.
 */
#include "llib/gui/resizable_dialog.h"

#include "llib/gui/text_cut.h"

bool LResizableDialog::Open(WindowRef parent, const char* section, int width, int height, int minimumWidth,
                            int minimumHeight, int icon) {
  if (IsWindowValid()) {
    ShowWindow(true);
    return false;
  }
  if (!CreateResizableModalWindow(kCharWidth * width, kCharHeight * height))
    return false;
  CenterDialog();
  // Has to precede ResizableInitCharUnits, which looks the object up through the window and would
  // otherwise install no handler.
  SetThisProperty(this);
  SetParentHandle(parent);
  // Cmd-W, Escape and the help key come with the key handler of the key maps; Escape
  // already presses Cancel.
  SetAppIcon(icon);
  LCopyTextCut(section_.GetBuffer(), LStringShortTemplate<char>::kSize, section != nullptr ? section : "");
  ResizableInitCharUnits(*this, section_.GetString(), width, height, minimumWidth, minimumHeight);
  return LDialog::_Run();
}

void LResizableDialog::Close(int code) {
  if (LWindow* window = GetModelessWindow()) {
    // Cleared before the window is destroyed, so the member does not point to a dying window.
    modelessWindow_ = nullptr;
    window->DestroyCommon();
    return;
  }
  LDialog::Close(code);
}

void LResizableDialog::ResizableDialogDestroy() {
  // Without a section name there is nowhere to store the size.
  if (section_.GetLength() > 0)
    WindowSizeSettingsStore(section_.GetString());
}
