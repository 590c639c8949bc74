// LToolTipHandler: the mix-in of custom controls that use the desktop's tool tips: it keeps
// the control's tool and changes its text, over a small rectangle at the mouse.
// LMouseGetRect gives that rectangle: the arrow cursor's size (11 by 17) at the mouse, in
// the control's coordinates.
#pragma once

#include "llib/gui/window.h"

class LToolTipHandler {
public:
  // With a window and an id above 0, the control gets its (empty) tool now.
  void InitToolTipHandler(LWindow& window, int id);
  void SetToolTip(const char* text);

private:
  LWindow* window_ = nullptr;
  int id_ = 0;
  LToolTip tool_;
};

// The mouse in the control's coordinates (screen coordinates without a control).
void LMouseGetRect(RECT& rect, ControlRef control);
