// The desktop's colour picker, run application-modal with a prompt as its title, placed with
// its top-left corner at a screen point. Qt's own dialog, so every desktop and every test
// sees the same picker. Main thread only.
#pragma once

#include <cstdint>

#include "platform/ui/window.h"

namespace platform::ui {

struct ColorRGB8 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// True with the chosen colour in colour; false on Cancel, colour unchanged.
bool RunColorDialog(ColorRGB8& colour, int screenX, int screenY, const char* prompt, Window* parent);

}  // namespace platform::ui
