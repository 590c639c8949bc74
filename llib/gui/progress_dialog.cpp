/*
 * Builds the progress window and runs an operation under it in one of two ways. Open makes the
 * window, enters the modal state, calls MainFunction and takes everything down again; DirectOpen
 * returns once the modal state is entered and leaves the rest to DirectClose. Both start in _Open,
 * which settles the parent, sheet_ and timeLine_ that the later steps read. A cancel does not end
 * the window: it sets stop_ for the operation to notice.
 */
#include "llib/gui/progress_dialog.h"

#include "llib/gui/alert.h"
#include "llib/gui/application.h"
#include "llib/gui/control_text.h"
#include "llib/gui/text_cut.h"

namespace ui = platform::ui;

LProgressDialog::LProgressDialog(const char* caption) : caption_(caption) {}

// Also ends a modal state that DirectOpen began and no DirectClose ended. After LeaveModalState
// this is a second Destroy.
LProgressDialog::~LProgressDialog() { modalState_.Destroy(); }

// ---- Opening and running ----

bool LProgressDialog::_Open(WindowRef parent, bool timeLine) {
  timeLine_ = timeLine;
  // Without a parent the front modal window stands in. If there is none either, parentObject_ is
  // null and the modal state is skipped.
  parentWindow_ = parent != nullptr ? parent : LApplication::GetFrontMostModalWindow();
  parentObject_ = GetThisProperty(parentWindow_);
  // No sheets on the systems this program targets.
  sheet_ = parentObject_ != nullptr && parentObject_->CanHostASheet();
  if (!sheet_ && parentObject_ != nullptr && parentObject_->IsModal() && !parentObject_->IsWindowEnabled())
    parentObject_->ShowWindow(true);
  return CreateProgressDialog();
}

bool LProgressDialog::CreateProgressDialog() {
  // 120 or 148 high, which puts the 64 pixel icon at y 28 or 42.
  int height = timeLine_ ? kHeightWithTimeLine : kHeight;
  if (!(sheet_ ? CreateNonResizableSheetWindow(kWidth, height) : CreateNonResizableModalWindow(kWidth, height)))
    return false;
  // Ties the window to this object, so that GetThisProperty finds the dialog from its window.
  SetThisProperty(this);
  SetParentHandle(parentWindow_);
  // Hidden while the controls are added and placed; Show comes after the centring.
  ShowWindow(false);
  InstallWindowEventHandler();
  SetWindowCloseButton(false);
  SetCaption(caption_);

  // Centred down the content: the height here is the content's, the title bar outside it.
  AddIcon(kIconId, icon_, 16, (height - 64) / 2, 64, 64);
  AddStatic(kStatusId, "", 90, 16, 334);
  AddStatic(kStatusId + 1, "", 90, 36, 334);
  AddProgressBar(kProgressId, 90, 60, 334);
  if (timeLine_)
    AddStatic(kTimeLineId, "", 90, 82, 334);
  AddCancelButton();
  LayoutOkCancelHelp(0, 0, kWidth, height);

  if (!sheet_)
    GetWindowRef()->Activate(true);
  InitCommon();
  InitDialog();
  // The steps below work through GetWindowRef, so they run only if the init calls left a window.
  if (!IsWindowValid())
    return false;
  initialised_ = true;
  SendRelayoutMessage(GetWindowRef());
  CenterToParentOrScreen();
  GetWindowRef()->Show();
  GetWindowRef()->BringToFront();
  EnableControls();
  CheckAndHandleWindowEvent(kLHookBeforeModalLoop);
  return true;
}

void LProgressDialog::OpenModalWindow() {
  // A dialog opened a second time must not start out cancelled.
  stop_ = false;
  if (IsWindowValid()) {
    GetWindowRef()->Select();
    GetWindowRef()->SetModality(ui::WindowModality::kAppModal, nullptr);
  }
}

void LProgressDialog::CloseModalWindow() {
  if (IsWindowValid())
    DestroyCommon();
}

void LProgressDialog::EnterModalState() {
  if (!sheet_)
    SetModal();
  OpenModalWindow();
  // Same condition as in LeaveModalState, so Init and Destroy stay paired.
  if (parentObject_ != nullptr)
    modalState_.Init(GetWindowRef(), parentObject_, sheet_);
}

void LProgressDialog::LeaveModalState() {
  if (parentObject_ != nullptr)
    modalState_.Destroy();
}

bool LProgressDialog::RunModally() {
  EnterModalState();
  bool answer = MainFunction();
  // The modal state was given this window, so it ends before the window is destroyed.
  LeaveModalState();
  CloseModalWindow();
  return answer;
}

bool LProgressDialog::Open(WindowRef parent) {
  if (!_Open(parent, false))
    return false;
  return RunModally();
}

bool LProgressDialog::DirectOpen(WindowRef parent) {
  if (!_Open(parent, false))
    return false;
  EnterModalState();
  return true;
}

void LProgressDialog::DirectClose() {
  LeaveModalState();
  CloseModalWindow();
}

// ---- The interface of the operation ----

void LProgressDialog::SetError(const char* text) {
  LAlertWithButtonText::DisplayOkError(GetWindowRef(), text, caption_, "Continue");
  LProcessInterfaceEvents::ClearEventQueue();
}

void LProgressDialog::SetStatus(const char* text, int line) {
  if (line >= 0 && line <= 1)
    ShowStatus(*this, kStatusId + line, text);
}

void LProgressDialog::SetProgress(double fraction) { ShowProgress(*this, kProgressId, fraction); }

void LProgressDialog::SetProgressIndeterminateOn() { ShowIndeterminate(*this, kProgressId, true); }

void LProgressDialog::SetProgressIndeterminateOff() { ShowIndeterminate(*this, kProgressId, false); }

// ---- Cancel ----

void LProgressDialog::Cancel() {
  closing_ = false;  // the window stays up until the operation has returned
  // Disabled before the pending events are dispatched, so a second click waiting among them cannot
  // cancel again.
  EnableControl(kLCommandCancel, false);
  LProcessInterfaceEvents::ClearEventQueue();
  stop_ = true;
}

void LProgressDialog::Close() { Cancel(); }

void LProgressDialog::Close(int code) {
  (void)code;
  Cancel();
}

LProgressDialogConfirmCancel::LProgressDialogConfirmCancel(const char* caption, const char* question)
    : LProgressDialog(caption) {
  // Copied, unlike the caption, so the caller's text may go after construction.
  LCopyTextCut(question_, sizeof question_, LValidUTF8Prefix(question));
}

void LProgressDialogConfirmCancel::Close(int code) {
  // Returning here leaves stop_ clear and the button enabled, so the user can cancel later.
  if (question_[0] != 0 && !LAlertWithButtonText::DisplayYesNoWarning(GetWindowRef(), question_, "Confirm Cancel",
                                                                       "Abort Anyway", "Continue"))
    return;
  LProgressDialog::Close(code);
}

// ---- Driven by its caller ----

LProcessDialogRunInterface::LProcessDialogRunInterface(const char* caption, WindowRef parent)
    : LProgressDialog(caption), parent_(parent) {
  // A constructor has no answer to give, so the outcome is kept for IsOpen.
  open_ = DirectOpen(parent_);
}

// Runs after a failed opening too; CloseModalWindow checks that there is a window.
LProcessDialogRunInterface::~LProcessDialogRunInterface() { DirectClose(); }
