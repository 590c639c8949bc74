// Asking the user for a colour, starting from the colour given and placed near a point of a
// window: in the desktop's colour picker, or on the systems where that picker failed
// (10.10.0 to 10.10.2) in the program's own. On a choice the colour takes its 8-bit
// channels in the high bytes (low bytes 0); on Cancel it stays as it was.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/gui/window.h"

// Whether the system version takes the program's own picker.
bool LGuiColorPickerIsOwnDialog(unsigned char major, unsigned char minor, unsigned char bugFix);

// Near (x, y) of the window's content, with the picker of the running system.
bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window, int x, int y);
// The same with the picker of the system version given.
bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window, int x, int y,
                                       unsigned char major, unsigned char minor,
                                       unsigned char bugFix);
// Near the window's centre.
bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window);
// The window object of the window; false (nothing opened) when it carries none.
bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, WindowRef window);
