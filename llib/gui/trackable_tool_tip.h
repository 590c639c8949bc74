// LTrackableToolTip: the tip of a control that follows the mouse: its window's bubble,
// shown at a point given in the control's pixels. The tip class under LTipWithCheck for
// painted controls. Main thread only.
#pragma once

#include "llib/gui/window.h"

class LTrackableToolTip {
public:
  void TrackableToolTipInit(LWindow& window, int id) {
    tipWindow_ = &window;
    tipControlId_ = id;
  }
  // At (x, y) of the control with the second text as title; false while unbound.
  bool TipShow(const char* text, int x, int y, const char* secondText);
  // The window shows a bubble.
  bool IsTipActive() const;
  void TipHide();

private:
  LWindow* tipWindow_ = nullptr;
  int tipControlId_ = 0;
  LToolTip tool_;
};
