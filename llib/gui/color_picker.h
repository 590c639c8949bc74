// Asking the user for a colour in the desktop's colour picker, starting from the colour
// given and placed near a point of a window. On a choice the colour takes its 8-bit
// channels in the high bytes (low bytes 0); on Cancel it stays as it was.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/gui/window.h"

// Near (x, y) of the window's content.
bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window, int x, int y);
// Near the window's centre.
bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window);
// The window object of the window; false (nothing opened) when it carries none.
bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, WindowRef window);
