/*
 * Lets the user change two percentages and passes each change straight on to a notifyee.
 * InitDialog sets the range and the starting values, Command reads the up-downs when an input's
 * text changes, and CmCancel reports the constructor's values again. The notifyee may be null; the
 * getters then still give the result.
 */
#include "ui/subtitle_margins_dialog.h"

#include <algorithm>

#include "llib/gui/window_codes.h"

namespace {

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  dialog.AddStatic(QMMarginsDlg::kHorizontalLabel, "Horizontal Margin:", x + 18, y + 18, 140);
  dialog.AddInputUpDown(QMMarginsDlg::kHorizontal, x + 164, y + 14, 90);
  dialog.AddStatic(QMMarginsDlg::kVerticalLabel, "Vertical Margin:", x + 280, y + 18, 130);
  dialog.AddInputUpDown(QMMarginsDlg::kVertical, x + 416, y + 14, 90);
  dialog.AddHLine(QMMarginsDlg::kLine, x + 18, y + 56, 504);
  if (standardButtons) {
    dialog.AddOkButton();
    dialog.AddCancelButton();
  }
}

}  // namespace

QMMarginsDlg::QMMarginsDlg(int32_t horizontal, int32_t vertical, bool horizontalEnabled, bool verticalEnabled,
                           QMMarginsDlgNotifyee* notifyee)
    : notifyee_(notifyee),
      horizontal_(horizontal),
      vertical_(vertical),
      startHorizontal_(horizontal),
      startVertical_(vertical),
      horizontalEnabled_(horizontalEnabled),
      verticalEnabled_(verticalEnabled) {}

bool QMMarginsDlg::Open(WindowRef parent) {
  return LDialog::Open(parent, OpenGenData{540, 124, "Adjust Margins", false, Layout});
}

void QMMarginsDlg::InitDialog() {
  UDInit(kHorizontal, kMinimum, kMaximum, 1);
  UDInit(kVertical, kMinimum, kMaximum, 1);
  UDSetInt(kHorizontal, horizontal_);
  UDSetInt(kVertical, vertical_);
  EnableControlRange(kHorizontal, kHorizontalLabel, horizontalEnabled_);
  EnableControlRange(kVertical, kVerticalLabel, verticalEnabled_);
  // Typing and the arrows both change the input's text: one report for each change.
  HandleControlEvent(kLNotifyEdit, kHorizontal + 1, kCmChanged);
  HandleControlEvent(kLNotifyEdit, kVertical + 1, kCmChanged);
  // The vertical input gets the focus only when it alone is enabled; with both disabled the
  // horizontal one is named.
  SetFocus(horizontalEnabled_ || !verticalEnabled_ ? kHorizontal + 1 : kVertical + 1);
  CenterToParentOrScreen();
  // Command drops the changes that arrive before this point, so filling the inputs does not count
  // as typing.
  ready_ = true;
}

void QMMarginsDlg::Command(int id, int code) {
  if (id == kCmChanged) {
    if (!ready_) return;
    // A disabled field is not read back, so its value goes into the report exactly as the
    // constructor got it.
    if (horizontalEnabled_) horizontal_ = UDGetInt(kHorizontal);
    if (verticalEnabled_) vertical_ = UDGetInt(kVertical);
    if (notifyee_ != nullptr) notifyee_->EvMarginsChanged(horizontal_, vertical_);
    return;
  }
  if (id == kHorizontal || id == kVertical) return;
  LDialog::Command(id, code);
}

// The members go back too, so the getters agree with the last report. From (4, 6) with 10 typed,
// the reports end in (10, 6) and then (4, 6).
bool QMMarginsDlg::CmCancel() {
  horizontal_ = startHorizontal_, vertical_ = startVertical_;
  if (notifyee_ != nullptr) notifyee_->EvMarginsChanged(startHorizontal_, startVertical_);
  return true;
}
