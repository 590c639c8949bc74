/*
 * Chooses between two colour pickers by system version and hands the choice back through the
 * caller's colour. The shorter overloads fill in what they lack (the window object, the centre of
 * the client area, the running version) and end in the one that takes a version.
 */
#include "llib/gui/color_picker.h"

#include "llib/gui/application.h"
#include "llib/gui/color_picker_dialog.h"
#include "llib/gui/main_menu.h"
#include "llib/sys/system_version.h"
#include "platform/ui/color_dialog.h"

// Bounds are inclusive: 10.10.2 gives true, 10.10.3 and 10.9.5 give false.
bool LGuiColorPickerIsOwnDialog(unsigned char major, unsigned char minor, unsigned char bugFix) {
  return major == 10 && minor == 10 && bugFix <= 2;
}

bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window, int x, int y) {
  unsigned char major = 0, minor = 0, bugFix = 0;
  LGetOSVersion(major, minor, bugFix);
  return LGuiColorRefOpenColorPickerDialog(colour, window, x, y, major, minor, bugFix);
}

bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window, int x, int y,
                                       unsigned char major, unsigned char minor,
                                       unsigned char bugFix) {
  if (LGuiColorPickerIsOwnDialog(major, minor, bugFix)) {
    LGuiColor picked = colour;
    if (!LGuiOpenColorPickerDialog(window, x, y, picked)) return false;
    colour = picked;
    return true;
  }
  int wx = 0, wy = 0;
  window.GetWindowPosition(wx, wy);
  // A copy in 8 bits per channel. It is written back on a choice alone, so a cancelled dialog does
  // not cost the colour its low bytes.
  platform::ui::ColorRGB8 rgb{colour.GetRed(), colour.GetGreen(), colour.GetBlue()};
  // Raised for as long as the dialog runs; there must be no return before the matching decrement
  // and EnableMenus below.
  ++LApplication::iDontQuitCounter;
  LMainMenu::DisableMenus();
  bool chosen = platform::ui::RunColorDialog(rgb, wx + x - 15, wy + y - 15, "Please Select a Color",
                                             window.GetWindowRef());
  LMainMenu::EnableMenus();
  --LApplication::iDontQuitCounter;
  if (chosen) colour = LGuiColorRef(rgb.red, rgb.green, rgb.blue);
  return chosen;
}

bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window) {
  int w = 0, h = 0;
  window.GetClientSize(w, h);
  return LGuiColorRefOpenColorPickerDialog(colour, window, w / 2, h / 2);
}

bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, WindowRef window) {
  LWindow* object = LWindow::GetThisProperty(window);
  return object != nullptr && LGuiColorRefOpenColorPickerDialog(colour, *object);
}
