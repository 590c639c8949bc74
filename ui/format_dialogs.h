// The two small dialogs that ask for an output format value the lists do not offer: a
// picture size (the export panels, the preview's snapshots and the main window's snapshot
// command) and a frame rate (the export panels). Open returns true on OK; the values are
// read from the dialog afterwards.
#pragma once

#include "llib/gui/decimal_input_control.h"
#include "llib/gui/dialog.h"

class LCustomResolutionDlg : public LDialog {
public:
  // With keepRatio the dialog offers "Keep aspect ratio", checked, at width / height.
  LCustomResolutionDlg(int width, int height, bool keepRatio);

  bool Open(LWindow& parent);
  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void Command(int command, int notification) override;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // The widest and tallest picture the writers take.
  static constexpr int kMaximumWidth = 4096;
  static constexpr int kMaximumHeight = 3112;

private:
  void FollowRatio(int changedArrows);

  int width_;
  int height_;
  double ratio_;  // 0: the ratio is not kept
  // Set by a size this dialog wrote itself: the change report that follows is its echo.
  bool updating_ = false;
};

class LCustomFramerateDlg : public LDialog {
public:
  explicit LCustomFramerateDlg(double frameRate);

  bool Open(LWindow& parent);
  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;

  double GetFrameRate() const { return frameRate_; }

private:
  double frameRate_;
  LDecimalInputControl input_;
};
