// The window layer's points and rectangles in pixels: a rectangle given by its edges (left,
// top, right, bottom; right and bottom exclusive) as the window and control operations take
// it, and a point.
#pragma once

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct LPoint {
  int x = 0;
  int y = 0;
};
