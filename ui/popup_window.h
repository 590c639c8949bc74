// LPopupWindow: a small borderless window of a fixed content size opened with one of its
// corners on a point of its parent (under a toolbar button, at the mouse), kept inside the
// parent when asked. Return or a chosen row closes it with the choice, Escape without; the
// focus going to a window not opened from it closes it too. The menu bar is off and the
// floating panels are plain windows while it is open. On closing the parent gets the focus
// back and, unless the pop-up was closed without its command, the close command, once.
#pragma once

#include <functional>

#include "llib/gui/key_handler.h"
#include "llib/gui/modeless.h"
#include "ui/key_popup.h"

// The corner of the pop-up that lies on the anchor point.
enum WindowCorner : int {
  kWindowCornerTopLeft = 0,      // extends right and down
  kWindowCornerTopRight = 1,     // left and down
  kWindowCornerBottomLeft = 2,   // right and up
  kWindowCornerBottomRight = 3,  // left and up
};

class LPopupWindow : public LModelessDialog, public LKeyHandler {
public:
  LPopupWindow(int width, int height);
  ~LPopupWindow() override;

  // Each stores the close command (0 or less: none) and opens; false when the pop-up could
  // not open or is open already. Keep-inside flips the corner where the pop-up would leave
  // the parent's client area.
  // The top-left corner on (x, y) of the parent's client area.
  bool PopupOpen(LWindow& parent, int closeCommand, int x, int y, bool keepInside);
  // The corner on the mouse.
  bool PopupOpen(LWindow& parent, int closeCommand, WindowCorner corner, bool keepInside);
  bool PopupOpenScreenCoords(LWindow& parent, int closeCommand, int screenX, int screenY, WindowCorner corner,
                             bool keepInside);
  // The opening the three end in; (x, y) in the parent's client area.
  bool _PopupOpen(LWindow& parent, int x, int y, WindowCorner corner, bool keepInside);
  // With false the close command is dropped first: the parent hears nothing.
  void PopupClose(bool sendCommand);
  bool IsPopupOpen() { return open_ && IsWindowValid(); }
  // Whether the last close was with the choice.
  bool WasApplied() const { return applied_; }
  // Called once the pop-up has gone, after the close command was posted.
  void SetClosedHook(std::function<void()> hook) { closedHook_ = std::move(hook); }
  // The pop-up as the parent's keys reach it while it is open.
  QMKeyPopup& GetKeyPopup() { return keys_; }

  // On an open pop-up the controls are laid out again; the window keeps its size.
  void SetPopupSize(int width, int height);
  // 8 pixels a unit each way.
  void SetPopupSizeCharacterUnits(int columns, int rows);
  void GetPopupSize(int& width, int& height) const {
    width = width_;
    height = height_;
  }
  void RelayoutWindow();
  // The window that dialogs opened from the pop-up open over; none at first.
  void SetDialogHostWindow(WindowRef window) { dialogHost_ = window; }
  WindowRef GetDialogHostWindow() const { return dialogHost_; }

  void InitCommon() override;
  // Sizes the window and turns the menus off; derived pop-ups call it first.
  void InitDialog() override;
  // Hands the focus, the floating panels and the menus back and posts the close command,
  // once an opening; derived pop-ups release their own parts first and call it last.
  void DestroyDialog() override;
  virtual void LayoutControls(int width, int height) { (void)width, (void)height; }
  void Close(int code) override;
  bool EvKeyDown(LKey key) override;

protected:
  // The choice taken, before the window goes.
  virtual void EvPopupApply() {}
  // Keys other than Escape and Return; true when taken.
  virtual bool EvPopupKey(LKey /*key*/) { return false; }
  LWindow* GetPopupParent() const { return parent_; }

private:
  class Keys : public QMKeyPopup {
  public:
    explicit Keys(LPopupWindow& owner) : owner_(owner) {}
    bool IsValid() const override { return owner_.IsPopupOpen(); }
    void EvKeyDown(LKey key) override { owner_.EvKeyDown(key); }
    void ClosePopup(bool apply) override { owner_.PopupClose(apply); }

  private:
    LPopupWindow& owner_;
  };

  void GiveFocusBack();
  void TurnMenusOff();

  Keys keys_{*this};
  LWindow* parent_ = nullptr;
  WindowRef dialogHost_ = nullptr;
  int closeCommand_ = 0;
  int width_;
  int height_;
  bool open_ = false;
  bool applied_ = false;
  bool closing_ = false;
  bool menusOff_ = false;
  bool floatingChanged_ = false;
  std::function<void()> closedHook_;
};
