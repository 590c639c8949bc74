// The rules that place windows on the screen area available to them: a new window centred
// across and a third of the way down, and a stored size and position brought back within the
// screen. Pure arithmetic on pixel sizes.
#pragma once

struct LRestoredWindowPlacement {
  int width;   // the frame's width
  int height;  // the content height with the toolbar and the status bar
  int x;
  int y;
};

// Top-left corner of a width x height frame centred on an available area of areaWidth x
// areaHeight: (W - w) / 2 across, (H - h) / 3 down.
void LCenteredWindowPosition(int areaWidth, int areaHeight, int width, int height, int& x, int& y);

// A stored client size (less toolbar and status bar) and frame position brought within an
// available area: the size between the minimum (or the whole area, when smaller) and the
// area, the bars added back, the position between the screen's edge (the top bar's height
// for y) and half the space left over.
LRestoredWindowPlacement LRestoreWindowPlacement(int areaWidth, int areaHeight, int menuBarHeight, int storedWidth,
                                                 int storedHeight, int storedX, int storedY, int minimumWidth,
                                                 int minimumHeight, int barsHeight);
