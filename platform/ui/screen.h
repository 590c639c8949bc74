// The screens windows are shown on: the main screen's whole area, the part of it available
// to windows (without the desktop's panels), the height of the bar across its top that
// windows keep clear of, its scale factor and its colour depth. Main thread; without an
// application the answers are empty, 1 and 0.
#pragma once

#include <vector>

#include "platform/ui/geometry.h"

namespace platform::ui {

Rect GetMainScreenBounds();
Rect GetAvailableScreenBounds();
// The desktop's top bar on the main screen, the space between the screen's top and its
// available area (0 when windows may use the top edge).
int GetMenuBarHeight();
double GetMainScreenScaleFactor();
// Bits per pixel.
int GetMainScreenDepth();
// The whole area of the screen that shows most of the frame (screen coordinates); the main
// screen's when the frame is on none.
Rect GetScreenBoundsForFrame(const Rect& frame);

// One display attached to the computer: its bounds on the desktop and bits per pixel.
struct DisplayInfo {
  Rect bounds;
  int depth = 0;
};
// The online displays, the main one first; empty without an application.
std::vector<DisplayInfo> GetDisplays();

}  // namespace platform::ui
