// "Empty disc is required": what to do when a disc export finds no usable empty disc.
#pragma once

#include "llib/gui/dialog.h"

class LVideoExportNoDiscDialog : public LDialog {
public:
  enum Answer : int { kRetry = 0, kComputerFile = 1, kImageFile = 2, kCancel = 3 };
  enum : int { kText = 101, kRetryButton = 103, kComputerFileButton = 104, kImageFileButton = 105, kCancelButton = 106 };

  // Modal; the answer, kCancel also for the close box.
  int Open(WindowRef parent, const char* helpTopic);

  void Command(int command, int notification) override;
  void CmHelp() override;

private:
  int answer_ = kCancel;
  char helpTopic_[260] = {};
};
