/*
 * Offers a list of choices and returns the id of the one taken. Run opens the blank dialog and
 * blocks; InitDialog meanwhile builds the controls, measures them and sizes the window to fit. A
 * click on a choice arrives in Command, which records its id and closes the dialog, after which
 * Run hands the id back.
 */
#include "llib/gui/dialog_menu.h"

#include <algorithm>

LDialogMenu::LDialogMenu(WindowRef parent, const char* caption, const char* message, const char* secondMessage,
                         const LDialogMenuItem* items, int defaultItemId, bool closeBox)
    : parent_(parent), caption_(caption), message_(message), secondMessage_(secondMessage), items_(items),
      defaultItemId_(defaultItemId), closeBox_(closeBox) {
  // A null list gives no choices; otherwise the list must end with an id of 0 or less, or the
  // count runs past it.
  while (items_ != nullptr && items_[itemCount_].id > 0)
    ++itemCount_;
}

int LDialogMenu::Run() {
  chosen_ = -1;
  return OpenBlankNonResizable(parent_, 200, 200) ? chosen_ : -1;
}

void LDialogMenu::InitDialog() {
  SetCaption(caption_);
  AddStatic(kMessageId, message_);

  int width = 432;
  // The first choice is the default unless an item carries the default id.
  int defaultButton = kFirstChoiceId;
  for (int i = 0; i < itemCount_; ++i) {
    AddCommandLink(kFirstChoiceId + i, items_[i].text, items_[i].note);
    int linkWidth = 0, linkHeight = 0;
    MeasureCommandLinkButtonSizePixels(kFirstChoiceId + i, linkWidth, linkHeight);
    width = std::max(width, linkWidth);
    if (items_[i].id == defaultItemId_)
      defaultButton = kFirstChoiceId + i;
  }

  int row = 0, boxHeight = 0, cancelWidth = 0;
  if (showAgainBox_) {
    // The box's text is capped at 300 pixels plus 10 for layout; its height is then measured at
    // that width.
    row = std::min(MeasureStaticTextWidthPixels(showAgainText_), 300) + 10;
    boxHeight = MeasureStaticTextHeightPixels(showAgainText_, row);
  }
  if (cancelAllowed_) {
    AddCancelButton();
    cancelWidth = MeasureCancelButtonWidthPixels();
    row += cancelWidth + 10;
  }
  // The width is that of the widest link or of the bottom row, and at least 432. A 260 pixel box
  // with an 80 pixel Cancel needs 350, so 432 stands.
  width = std::clamp(std::max(width, row), 432, 100000);

  int messageHeight = MeasureStaticTextHeightPixels(kMessageId, width);
  MoveControlPixels(kMessageId, 16, 16, width, messageHeight);
  // 16 pixels of top margin and a gap of 10.
  int y = messageHeight + 26;
  if (secondMessage_ != nullptr && *secondMessage_ != 0) {
    AddStatic(kSecondMessageId, secondMessage_);
    int secondHeight = MeasureStaticTextHeightPixels(kSecondMessageId, width);
    MoveControlPixels(kSecondMessageId, 16, y, width, secondHeight);
    y += secondHeight + 10;
  }
  // The links are placed in a second pass because the common width is known only after all of them
  // have been measured.
  for (int i = 0; i < itemCount_; ++i) {
    int linkWidth = 0, linkHeight = 0;
    MeasureCommandLinkButtonSizePixels(kFirstChoiceId + i, linkWidth, linkHeight);
    MoveControlPixels(kFirstChoiceId + i, 16, y, width, linkHeight);
    y += linkHeight + 10;
  }
  if (showAgainBox_ || cancelAllowed_) {
    AddHLine(kLineId, 16, y, width);
    y += 11;
  }
  // The box is created in any case and merely hidden when not wanted.
  AddCheckBox(kShowAgainId, showAgainText_, 16, y, width - cancelWidth, boxHeight);
  SetCheck(kShowAgainId, showAgain_);
  ShowControl(kShowAgainId, showAgainBox_);

  int bottom = cancelAllowed_ ? y + std::max(boxHeight, 20) : y + boxHeight;
  int windowWidth = width + 32, windowHeight = bottom + 16;
  LayoutOkCancelHelp(0, 0, windowWidth, windowHeight);
  SizeWindowPixels(windowWidth, windowHeight);
  _SetButtonStyleOk(defaultButton);
  SetWindowCloseButton(closeBox_);
}

void LDialogMenu::ReadShowAgain() {
  if (showAgainBox_ && IsControlValid(kShowAgainId))
    showAgain_ = GetCheck(kShowAgainId);
}

void LDialogMenu::Command(int command, int notification) {
  (void)notification;
  int index = command - kFirstChoiceId;
  // Commands outside the range of the choices are ignored.
  if (index < 0 || index >= itemCount_)
    return;
  chosen_ = items_[index].id;
  // The box is read before Close, while its control still exists.
  ReadShowAgain();
  closing_ = true;
  Close(kLCommandOk);
}

bool LDialogMenu::CmOk() {
  ReadShowAgain();
  return true;
}

bool LDialogMenu::CmCancel() {
  if (!cancelAllowed_)
    return false;
  ReadShowAgain();
  return true;
}
