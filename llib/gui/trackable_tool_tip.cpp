/*
 * Turns a point in a control into a screen point and shows the window's bubble there; while no
 * window is bound, TipShow and IsTipActive return false and TipHide does nothing.
 */
#include "llib/gui/trackable_tool_tip.h"

bool LTrackableToolTip::TipShow(const char* text, int x, int y, const char* secondText) {
  if (tipWindow_ == nullptr || tipWindow_->FindControlHandle(tipControlId_) == nullptr) return false;
  int left = 0, top = 0;
  tipWindow_->GetControlAbsoluteScreenPositionPixels(tipControlId_, left, top);
  tipWindow_->TrackableTipShow(tool_, tipControlId_, text, left + x, top + y, secondText);
  return true;
}

bool LTrackableToolTip::IsTipActive() const {
  return tipWindow_ != nullptr && tipWindow_->BubbleTipHasActiveBubble();
}

void LTrackableToolTip::TipHide() {
  if (tipWindow_ != nullptr) tipWindow_->BubbleTipHide();
}
