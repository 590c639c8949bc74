#include "ui/popup_window.h"

#include "llib/gui/application.h"
#include "platform/ui/window.h"

namespace {

constexpr uint32_t kEscape = 0x35000000, kReturn = 0x24000000, kEnter = 0x4C000000;

}  // namespace

LPopupWindow::LPopupWindow() = default;

LPopupWindow::~LPopupWindow() {
  // The hook may reach an owner that is going too.
  closedHook_ = nullptr;
  Close(kLCommandCancel);
}

bool LPopupWindow::PopupOpen(LWindow& parent, int replyCommand, int x, int y, bool corner) {
  if (IsWindowValid() || !parent.IsWindowValid())
    return false;
  parent_ = &parent;
  replyCommand_ = replyCommand;
  applied_ = false;
  closing_ = false;
  if (!OpenBlankPopup(parent.GetWindowRef()))
    return false;
  SetAutoCloseOnFocusLost(true);
  int width = 0, height = 0;
  GetPopupSize(width, height);
  int left = x, top = y;
  if (platform::ui::Window::IsValid(parent.GetWindowRef())) {
    platform::ui::Rect content = parent.GetWindowRef()->GetContentBounds();
    left += content.x;
    top += content.y;
  }
  if (!corner)
    left -= width;
  // The content, not the frame, starts at the point: a borderless window may still report
  // the frame it had before its title bar went.
  GetWindowRef()->SetContentBounds({left, top, width, height});
  GetWindowRef()->ConstrainToScreen(true);
  LApplication::DisableMenus();
  menusOff_ = true;
  RedrawWindow();
  return true;
}

void LPopupWindow::PopupClose(bool apply) {
  if (closing_ || !IsWindowValid()) {
    Close(kLCommandCancel);
    return;
  }
  if (apply) {
    applied_ = true;
    EvPopupApply();
  }
  Close(apply ? kLCommandOk : kLCommandCancel);
}

void LPopupWindow::InitCommon() {
  LModelessDialog::InitCommon();
  InitKeyHandler(*this);
}

void LPopupWindow::Close(int code) {
  if (closing_)
    return;
  // A window its parent took along still hands the menu bar back.
  const bool open = IsWindowValid();
  if (!open && !menusOff_)
    return;
  closing_ = true;
  // Closed while it has the focus, it hands the focus back to its parent as a menu does;
  // without a window manager nobody else would, and the parent's next click would only
  // activate it.
  const bool active = open && GetWindowRef()->IsActive();
  if (open)
    LModelessDialog::Close(code);
  if (active && parent_ != nullptr && parent_->IsWindowValid())
    parent_->GetWindowRef()->Select();
  if (menusOff_) {
    menusOff_ = false;
    LApplication::EnableMenus();
  }
  // Posted: the parent may delete the pop-up when it hears of it.
  if (replyCommand_ != 0 && parent_ != nullptr && parent_->IsWindowValid())
    parent_->PostCommand(replyCommand_);
  closing_ = false;
  if (closedHook_)
    closedHook_();
}

bool LPopupWindow::EvKeyDown(LKey key) {
  const uint32_t code = uint32_t(key) & 0xFF000000u;
  if (code == kEscape) {
    PopupClose(false);
    return true;
  }
  if (code == kReturn || code == kEnter) {
    PopupClose(true);
    return true;
  }
  return EvPopupKey(key);
}
