/*
 * Passes repaint, size and tip requests on to the attached control, and does without the window
 * when there is none.
 */
#include "ui/paint_control_overlay_handler.h"

#include "llib/gui/window.h"

void QMPaintControlOverlayHandler::Update() {
  if (IsAttached()) window_->RedrawControl(controlId_);
}

int QMPaintControlOverlayHandler::GetWidthPixels() const {
  return IsAttached() ? window_->GetControlWidthPixels(controlId_) : 0;
}

int QMPaintControlOverlayHandler::GetHeightPixels() const {
  return IsAttached() ? window_->GetControlHeightPixels(controlId_) : 0;
}

void QMPaintControlOverlayHandler::HideTip() {
  // Forgetting the place first lets the same tip be shown there again later.
  ResetTipPosition();
  if (window_ != nullptr) window_->BubbleTipHide();
}
