// LProgressDialog: the modal progress window under which a long operation runs on the main
// thread. The dialog is the operation's LProcessInterface: it shows two status lines and the
// progress, and every report, stop test and wait dispatches the pending window events, so
// the window, its Cancel button and the other windows stay live. Cancel only asks the
// operation to stop (the button goes grey); the window closes once the operation returned.
// LProgressDialogConfirmCancel asks before it cancels; LProcessDialogRunInterface opens the
// window for code that drives the interface itself and closes it when destroyed.
#pragma once

#include "llib/gui/dialog.h"
#include "llib/gui/modal.h"
#include "llib/gui/process_interface_events.h"

class LProgressDialog : public LProcessInterfaceEvents, public LDialog {
public:
  static constexpr int kIconId = 110;
  static constexpr int kStatusId = 101;  // line 0; line 1 is 102
  static constexpr int kProgressId = 104;
  static constexpr int kTimeLineId = 106;
  static constexpr int kWidth = 440;
  static constexpr int kHeight = 120;
  static constexpr int kHeightWithTimeLine = 148;

  // The caption is not copied: it must live as long as the dialog.
  explicit LProgressDialog(const char* caption);
  ~LProgressDialog() override;

  // Opens the window, runs MainFunction under it and closes it; what MainFunction answered,
  // false when the window could not be made.
  bool Open(WindowRef parent);
  // Opens the window and enters the modal state, then returns; DirectClose ends both.
  bool DirectOpen(WindowRef parent);
  void DirectClose();

  // An alert with the text and a "Continue" button; the operation goes on afterwards.
  void SetError(const char* text) override;
  // Lines 0 and 1; others are ignored.
  void SetStatus(const char* text, int line) override;
  void SetProgress(double fraction) override;
  void SetProgressIndeterminateOn() override;
  void SetProgressIndeterminateOff() override;

  // The Cancel action: the button disabled, the pending events dispatched, the stop flag
  // set. The window stays until the operation has returned.
  void Close() override;
  void Close(int code) override;

  virtual bool MainFunction() = 0;

protected:
  bool _Open(WindowRef parent, bool timeLine);
  bool CreateProgressDialog();
  bool RunModally();
  void OpenModalWindow();
  void CloseModalWindow();
  void EnterModalState();
  void LeaveModalState();
  void Cancel();

  LWindow* parentObject_ = nullptr;
  WindowRef parentWindow_ = nullptr;
  LModal modalState_;
  bool timeLine_ = false;
  bool sheet_ = false;
  const char* caption_;
  int icon_ = 300;
};

// Asks "Confirm Cancel" before it cancels; a null or empty question cancels at once.
class LProgressDialogConfirmCancel : public LProgressDialog {
public:
  LProgressDialogConfirmCancel(const char* caption, const char* question);
  void Close(int code) override;
  using LProgressDialog::Close;

private:
  char question_[260];
};

class LProcessDialogRunInterface : public LProgressDialog {
public:
  // Opens the window at once.
  LProcessDialogRunInterface(const char* caption, WindowRef parent);
  ~LProcessDialogRunInterface() override;
  bool MainFunction() override { return false; }
  // Closes the window; Cancel (Close with a code) only asks to stop.
  void Close() override { DirectClose(); }
  using LProgressDialog::Close;
  bool IsOpen() const { return open_; }

private:
  WindowRef parent_;
  bool open_ = false;
};
