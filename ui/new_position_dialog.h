// LNewPositionDlg: asks for a time ("Timeline Position", "Gap Duration", "Fade In
// Duration" ...) as a clock text in the caller's 260-byte buffer, optionally held to a
// range. "Set" with a valid text writes the text back; an invalid one is named in a tip on
// the field and the dialog stays open.
#pragma once

#include <cstdint>
#include <string>

#include "llib/gui/dialog.h"

class LNewPositionDlg : public LDialog {
public:
  LNewPositionDlg() = default;
  LNewPositionDlg(const char* caption, char* timeText, int value1, int value2) {
    SetPositionDlgVars(caption, timeText, value1, value2);
  }
  void SetPositionDlgVars(const char* caption, char* timeText, int value1, int value2);
  // The lowest raised to 0, the highest lowered to 24 hours and kept above the lowest; a
  // null message keeps the one set before (empty: no range check).
  void SetTimeMinMax(int minMs, int maxMs, const char* rangeMessage);

  bool Open(LWindow& parent);
  // The caller's text in milliseconds.
  int64_t GetTimeInt() const;

  // The message that refuses the text; "" for a valid one. A null text is refused with an
  // empty message too (see IsValidTime).
  std::string TimeTextProblem(const char* text) const;
  // False with the message shown as a tip on the field.
  bool IsValidTime(const char* text);

  void InitDialog() override;
  bool CmOk() override;
  bool CmCancel() override { return true; }
  void CmHelp() override;

private:
  std::string caption_;
  char* timeText_ = nullptr;
  int value1_ = 0;
  int value2_ = 0;
  int64_t minMs_ = -1;
  int64_t maxMs_ = -1;
  std::string rangeMessage_;
};
