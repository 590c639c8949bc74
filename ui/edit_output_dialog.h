// "Video Output Options": the output frame size and frame rate of the settings' common
// block, for the types without codec options of their own.
#pragma once

#include "llib/gui/decimal_input_control.h"
#include "ui/encoder_dialog.h"

class LEditOutputDlg : public LVideoEncoderDialog {
public:
  explicit LEditOutputDlg(LVideoOutputSettings::tagEditOutput& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void EnableControls() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;

private:
  void KeepProportions(bool fromWidth);

  LVideoOutputSettings::tagEditOutput& block_;
  LDecimalInputControl framerate_;
  LToolTip tips_;
  // Set while the dialog rewrites the size fields, whose echoes are no user's change.
  bool rewriting_ = false;
};
