/*
 * Shows a modal row of four buttons and turns the one pressed into an Answer. Open stores the help
 * topic and presets the answer, Layout builds the controls, and Command records the choice and
 * closes the dialog.
 */
#include "export/video_export_no_disc_dialog.h"

#include <cstdio>

namespace {

constexpr int kWidth = 900;

void Layout(LDialog& dialog, int x, int y, bool standardButtons) {
  (void)standardButtons;
  dialog.AddStatic(LVideoExportNoDiscDialog::kText,
                   "Please insert empty disc to begin burning, or select a different output format below:", x + 12,
                   y + 8, kWidth - 24);
  const char* texts[] = {"Retry", "Computer File", "ISO Image File", "Cancel"};
  // Four equal buttons fill the width inside 12 pixel margins: (900 - 24 - 24) / 4 = 213.
  const int gap = 8, width = (kWidth - 24 - 3 * gap) / 4;
  for (int i = 0; i < 4; ++i)
    dialog.AddButton(LVideoExportNoDiscDialog::kRetryButton + i, texts[i], false, x + 12 + i * (width + gap), y + 36,
                     width, 26);
}

}  // namespace

int LVideoExportNoDiscDialog::Open(WindowRef parent, const char* helpTopic) {
  snprintf(helpTopic_, sizeof helpTopic_, "%s", helpTopic ? helpTopic : "");
  // Set on each call, so an earlier answer cannot survive a close without a button.
  answer_ = kCancel;
  LDialog::Open(parent, OpenGenData{kWidth, 72, "Empty disc is required", true, Layout});
  return answer_;
}

void LVideoExportNoDiscDialog::Command(int command, int notification) {
  (void)notification;
  if (command < kRetryButton || command > kCancelButton) return;
  // Ids and answers run in the same order: 105 - 103 = 2, kImageFile.
  answer_ = command - kRetryButton;
  Close(answer_ == kCancel ? 0 : 1);
}

void LVideoExportNoDiscDialog::CmHelp() { DisplayHelpPage(helpTopic_); }
