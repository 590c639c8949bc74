#include "ui/popup_window.h"

#include "llib/gui/application.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

namespace {

constexpr uint32_t kEscape = 0x35000000, kReturn = 0x24000000, kEnter = 0x4C000000;
constexpr int kCharacterUnit = 8;

// The corner flipped, in this order, where a pop-up of w x h on (x, y) would leave an area
// of W x H; a later flip may undo an earlier one.
WindowCorner KeepInside(WindowCorner corner, int x, int y, int w, int h, int W, int H) {
  if (x - w < 0) {
    if (corner == kWindowCornerTopRight) corner = kWindowCornerTopLeft;
    if (corner == kWindowCornerBottomRight) corner = kWindowCornerBottomLeft;
  }
  if (x + w >= W) {
    if (corner == kWindowCornerTopLeft) corner = kWindowCornerTopRight;
    if (corner == kWindowCornerBottomLeft) corner = kWindowCornerBottomRight;
  }
  if (y - h < 0) {
    if (corner == kWindowCornerBottomLeft) corner = kWindowCornerTopLeft;
    if (corner == kWindowCornerBottomRight) corner = kWindowCornerTopRight;
  }
  if (y + h >= H) {
    if (corner == kWindowCornerTopLeft) corner = kWindowCornerBottomLeft;
    if (corner == kWindowCornerTopRight) corner = kWindowCornerBottomRight;
  }
  return corner;
}

// The screen point of the window's client origin (an embedded window's pane included).
LPoint ClientOrigin(LWindow& window) {
  LPoint origin{0, 0};
  window.ScreenToClient(window.GetWindowRef(), &origin);
  return {-origin.x, -origin.y};
}

}  // namespace

LPopupWindow::LPopupWindow(int width, int height) : width_(width), height_(height) {}

LPopupWindow::~LPopupWindow() {
  // The hook may reach an owner that is going too.
  closedHook_ = nullptr;
  Close(kLCommandCancel);
}

bool LPopupWindow::PopupOpen(LWindow& parent, int closeCommand, int x, int y, bool keepInside) {
  if (IsPopupOpen())
    return false;
  closeCommand_ = closeCommand;
  return _PopupOpen(parent, x, y, kWindowCornerTopLeft, keepInside);
}

bool LPopupWindow::PopupOpen(LWindow& parent, int closeCommand, WindowCorner corner, bool keepInside) {
  const platform::ui::Point mouse = platform::ui::GetMouseScreenPosition();
  return PopupOpenScreenCoords(parent, closeCommand, mouse.x, mouse.y, corner, keepInside);
}

bool LPopupWindow::PopupOpenScreenCoords(LWindow& parent, int closeCommand, int screenX, int screenY,
                                         WindowCorner corner, bool keepInside) {
  if (IsPopupOpen() || !parent.IsWindowValid())
    return false;
  closeCommand_ = closeCommand;
  const LPoint origin = ClientOrigin(parent);
  return _PopupOpen(parent, screenX - origin.x, screenY - origin.y, corner, keepInside);
}

bool LPopupWindow::_PopupOpen(LWindow& parent, int x, int y, WindowCorner corner, bool keepInside) {
  if (open_ || IsWindowValid() || !parent.IsWindowValid())
    return false;
  parent_ = &parent;
  applied_ = false;
  open_ = true;
  SetShowOnRun(false);
  if (!OpenBlankPopup(parent.GetWindowRef()) || !IsWindowValid()) {
    // Not made, or it closed itself while it set up: nothing to tell anyone.
    closeCommand_ = 0;
    Close(kLCommandCancel);
    return false;
  }
  TurnMenusOff();
  LApplication::ChangeFloatingWindowsToModeless(false);
  floatingChanged_ = true;
  const int w = width_, h = height_;
  if (keepInside) {
    int W = 0, H = 0;
    parent.GetClientSize(W, H);
    corner = KeepInside(corner, x, y, w, h, W, H);
  }
  const bool right = corner == kWindowCornerTopRight || corner == kWindowCornerBottomRight;
  const bool bottom = corner == kWindowCornerBottomLeft || corner == kWindowCornerBottomRight;
  const LPoint origin = ClientOrigin(parent);
  const int left = origin.x + (right ? x - w : x), top = origin.y + (bottom ? y - h : y);
  // The content, not the frame, starts at the point; never moved to fit the screen, which
  // would take it off the point it belongs to.
  GetWindowRef()->SetContentBounds({left, top, w, h});
  ShowWindow(true);
  LayoutControls(w, h);
  RedrawWindow();
  SetAutoCloseOnFocusLost(true);
  return true;
}

void LPopupWindow::PopupClose(bool sendCommand) {
  if (!sendCommand)
    closeCommand_ = 0;
  if (closing_ || !IsPopupOpen()) {
    Close(kLCommandCancel);
    return;
  }
  if (sendCommand) {
    applied_ = true;
    EvPopupApply();
  }
  Close(sendCommand ? kLCommandOk : kLCommandCancel);
}

void LPopupWindow::SetPopupSize(int width, int height) {
  width_ = width;
  height_ = height;
  if (IsPopupOpen())
    RelayoutWindow();
}

void LPopupWindow::SetPopupSizeCharacterUnits(int columns, int rows) {
  SetPopupSize(columns * kCharacterUnit, rows * kCharacterUnit);
}

void LPopupWindow::RelayoutWindow() { LayoutControls(width_, height_); }

void LPopupWindow::InitCommon() {
  LModelessDialog::InitCommon();
  InitKeyHandler(*this);
}

void LPopupWindow::InitDialog() {
  if (WindowRef window = GetWindowRef()) {
    const platform::ui::Rect at = window->GetContentBounds();
    window->SetContentBounds({at.x, at.y, width_, height_});
  }
  TurnMenusOff();
}

void LPopupWindow::TurnMenusOff() {
  if (menusOff_)
    return;
  LApplication::DisableMenus();
  menusOff_ = true;
}

void LPopupWindow::DestroyDialog() {
  if (!open_)
    return;
  open_ = false;
  const bool parentUp = parent_ != nullptr && parent_->IsWindowValid();
  if (parentUp)
    GiveFocusBack();
  if (floatingChanged_) {
    floatingChanged_ = false;
    LApplication::ResetFloatingWindows();
  }
  if (parentUp)
    LWindow::EnableControl(parent_->GetRootControl(), true);
  // Posted, where a send would run the parent's handling inside this close: the parent
  // may delete the pop-up when it hears of it.
  if (parentUp && closeCommand_ > 0)
    parent_->PostCommand(closeCommand_);
  closeCommand_ = 0;
  if (menusOff_) {
    menusOff_ = false;
    LApplication::EnableMenus();
  }
}

// The front modal window when the parent is on the modal stack, else the parent itself
// (an embedded one through its host). The focus that went to a window of the user's
// choice stays there.
void LPopupWindow::GiveFocusBack() {
  WindowRef parent = parent_->GetWindowRef();
  WindowRef focus = platform::ui::Window::GetUserFocusWindow();
  if (focus != nullptr && focus != GetWindowRef() && focus != parent)
    return;
  if (LApplication::IsModalWindowInTheStack(parent))
    LWindow::_SetWindowTop(LApplication::GetFrontMostModalWindow());
  else if (parent_->IsTopLevel())
    parent_->ShowWindow(true);
  else
    LWindow::SetFocus(parent);
}

void LPopupWindow::Close(int code) {
  if (closing_)
    return;
  const bool wasOpen = open_;
  closing_ = true;
  if (IsWindowValid())
    LModelessDialog::Close(code);
  // A derived pop-up that left its base out, or a window that went first.
  LPopupWindow::DestroyDialog();
  closing_ = false;
  if (wasOpen && closedHook_)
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
