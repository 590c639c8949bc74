/*
 * Keeps a control's tool tip on a small rectangle at the mouse, measured afresh whenever the text
 * is set.
 */
#include "llib/gui/tool_tip_handler.h"

using platform::ui::Point;
using platform::ui::View;

void LToolTipHandler::InitToolTipHandler(LWindow& window, int id) {
  window_ = &window;
  id_ = id;
  if (id != 0)
    window.AddTool(tool_, id, "", nullptr, nullptr, 0);
}

void LToolTipHandler::SetToolTip(const char* text) {
  if (window_ == nullptr)
    return;
  RECT rect;
  LMouseGetRect(rect, window_->FindControlHandle(id_));
  window_->UpdateTool(tool_, id_, text, &rect, nullptr, 0);
}

void LMouseGetRect(RECT& rect, ControlRef control) {
  Point mouse = View::GetMouseLocation();
  if (View::IsValid(control)) {
    int x = 0, y = 0;
    LWindow::GetControlAbsoluteScreenPositionPixels(control, x, y);
    mouse.x -= x;
    mouse.y -= y;
  }
  // A mouse at (110, 60) over a control at (100, 50) gives {10, 10, 21, 27}.
  rect = {mouse.x, mouse.y, mouse.x + 11, mouse.y + 17};
}
