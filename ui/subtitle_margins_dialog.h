// QMMarginsDlg ("Adjust Margins"): the horizontal and vertical margin of the subtitles being
// edited, in percent of the frame. Every change is reported at once, so that the editor's
// preview follows the typing; Cancel reports the starting values again. A field that does
// not apply to the subtitle's alignment is disabled and keeps its value.
#pragma once

#include <cstdint>

#include "llib/gui/dialog.h"

class QMMarginsDlgNotifyee {
public:
  virtual ~QMMarginsDlgNotifyee() = default;
  virtual void EvMarginsChanged(int32_t horizontal, int32_t vertical) = 0;
};

class QMMarginsDlg : public LDialog {
public:
  enum : int {
    kHorizontal = 101,  // the up-down; its input is 102
    kHorizontalLabel = 103,
    kVertical = 104,  // the up-down; its input is 105
    kVerticalLabel = 106,
    kLine = 107,
    kCmChanged = 4003,
  };
  static constexpr int kMinimum = 0, kMaximum = 50;

  QMMarginsDlg(int32_t horizontal, int32_t vertical, bool horizontalEnabled, bool verticalEnabled,
               QMMarginsDlgNotifyee* notifyee);

  // Modal; true when closed with OK.
  bool Open(WindowRef parent);
  void InitDialog() override;
  bool CmCancel() override;
  void Command(int id, int code) override;

  int32_t GetHorizontal() const { return horizontal_; }
  int32_t GetVertical() const { return vertical_; }

private:
  QMMarginsDlgNotifyee* notifyee_;
  int32_t horizontal_, vertical_;
  const int32_t startHorizontal_, startVertical_;
  const bool horizontalEnabled_, verticalEnabled_;
  bool ready_ = false;
};
