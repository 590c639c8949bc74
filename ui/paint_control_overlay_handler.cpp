#include "ui/paint_control_overlay_handler.h"

#include "llib/gui/window.h"

void QMPaintControlOverlayHandler::Update() {
  if (IsAttached()) window_->RedrawControl(controlId_);
}
