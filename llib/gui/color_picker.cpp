#include "llib/gui/color_picker.h"

#include "llib/gui/application.h"
#include "llib/gui/main_menu.h"
#include "platform/ui/color_dialog.h"

bool LGuiColorRefOpenColorPickerDialog(LGuiColorRef& colour, LWindow& window, int x, int y) {
  int wx = 0, wy = 0;
  window.GetWindowPosition(wx, wy);
  platform::ui::ColorRGB8 rgb{colour.GetRed(), colour.GetGreen(), colour.GetBlue()};
  ++LApplication::iDontQuitCounter;
  LMainMenu::DisableMenus();
  bool chosen = platform::ui::RunColorDialog(rgb, wx + x - 15, wy + y - 15, "Please Select a Color", window.GetWindowRef());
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
