// LPopupWindow: a small borderless window opened at a point of its parent (under a toolbar
// button, say) that holds one choice. Return or a chosen row closes it with the choice,
// Escape or the focus going elsewhere without; either way the parent then gets the reply
// command the pop-up was opened with, once. The menu bar is off while it is open.
#pragma once

#include <functional>

#include "llib/gui/key_handler.h"
#include "llib/gui/modeless.h"
#include "ui/key_popup.h"

class LPopupWindow : public LModelessDialog, public LKeyHandler {
public:
  LPopupWindow();
  ~LPopupWindow() override;

  // (x, y) in the parent's client area: the pop-up's top-left corner when corner is true,
  // else its top-right corner. A reply command of 0 posts nothing. False when it could not
  // open, or is open already.
  bool PopupOpen(LWindow& parent, int replyCommand, int x, int y, bool corner);
  void PopupClose(bool apply);
  bool IsPopupOpen() { return IsWindowValid(); }
  // Whether the last close was with the choice.
  bool WasApplied() const { return applied_; }
  // Called once the pop-up has gone, after the reply was posted.
  void SetClosedHook(std::function<void()> hook) { closedHook_ = std::move(hook); }
  // The pop-up as the parent's keys reach it while it is open.
  QMKeyPopup& GetKeyPopup() { return keys_; }

  void InitCommon() override;
  void Close(int code) override;
  bool EvKeyDown(LKey key) override;

protected:
  virtual void GetPopupSize(int& width, int& height) = 0;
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

  Keys keys_{*this};
  LWindow* parent_ = nullptr;
  int replyCommand_ = 0;
  bool applied_ = false;
  bool closing_ = false;
  bool menusOff_ = false;
  std::function<void()> closedHook_;
};
