// The speed dialog of a clip ("Speed Change"): the speed in percent (1 to 800), whether the
// clip plays in reverse, and whether its sound keeps its pitch. The caller's speed is a
// factor (1.0 normal, negative in reverse) and its pitch flag true when the sound's pitch
// follows the speed. The main window's speed command applies the answer.
#pragma once

#include <cstdint>

#include "llib/gui/dialog.h"

class QMClipSpeedChangeDlg : public LDialog {
public:
  QMClipSpeedChangeDlg(double& speed, bool& pitchFollowsSpeed);

  // True when closed with "Set": the caller's speed and flag are written then.
  bool Open(LWindow& parent);
  void InitDialog() override;
  bool CmOk() override;
  bool CmCancel() override { return true; }
  void CmHelp() override;
  void Command(int command, int notification) override;

private:
  int32_t percent_;  // negative in reverse
  double& speed_;
  bool& pitchFollowsSpeed_;
};

bool QMOpenClipSpeedChangeDialog(LWindow& parent, double& speed, bool& pitchFollowsSpeed);
