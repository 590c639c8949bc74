// LFontListControl: a pull-down list of the installed font families (fonts_installed.h),
// for choosing the font of a text. Filling it is quick; giving each item its own font is
// not, so that waits for the first time the list opens after it was filled, when each name
// is shown in its own font from then on. The object must outlive its control's use of it.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gui/window.h"

struct LFontListMenuItem {
  int item = 0;  // the menu's position, from 1
  uint32_t fontId = 0;
};

class LFontListControl {
public:
  LFontListControl() = default;
  ~LFontListControl();
  LFontListControl(const LFontListControl&) = delete;
  LFontListControl& operator=(const LFontListControl&) = delete;

  // Takes the window's pull-down list of that id, watches its menu's opening and fills it.
  // False when the window has no such list.
  bool Init(int id, LWindow& window);
  // The list again: every installed family with a font, in plain type until it opens.
  void FontListPopulate(int id, LWindow& window);

  bool AreFontsApplied() const { return fontsApplied_; }
  const std::vector<LFontListMenuItem>& GetItems() const { return items_; }

private:
  void ApplyFonts();

  ControlRef control_ = nullptr;
  platform::ui::EventHandlerRef opening_ = 0;
  std::vector<LFontListMenuItem> items_;
  bool fontsApplied_ = false;
};
