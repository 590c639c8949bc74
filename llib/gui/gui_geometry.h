// The window layer's points and rectangles in pixels: a rectangle given by its edges (left,
// top, right, bottom; right and bottom exclusive) as the window and control operations take
// it; points are the base library's (LPoint).
#pragma once

#include "llib/gen/point.h"

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
