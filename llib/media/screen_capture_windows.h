// What the screen capture asks of the window layer, which sits above it: the window a
// capture device's number names, a window's backing scale factor (grabs are in physical
// pixels) and the primary monitor's rectangle. The window layer registers its answers at
// start-up; until it does, no number names a window, the factor is 1 and the monitor is
// the X screen's whole area. Main thread: the capture asks when a source is opened.
#pragma once

#include <cstdint>

#include "llib/gen/rectangle.h"

namespace platform::ui {
class Window;
}

struct LScreenCaptureWindows {
  // Null for a number that names no live window.
  platform::ui::Window* (*windowFromNumber)(uint32_t number) = nullptr;
  // For a null window, the main screen's.
  double (*backingScaleFactor)(platform::ui::Window* window) = nullptr;
  bool (*primaryMonitor)(LRectangle& rectangle) = nullptr;

  static LScreenCaptureWindows& Current();
};
