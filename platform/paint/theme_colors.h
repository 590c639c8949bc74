// The desktop theme's colours that controls and windows paint with: selection, control
// background, the borders of inactive and active items, the window background, the text
// of windows and of buttons, as components from 0 to 1. Without a running application (or a theme) they
// are the light default theme's.
#pragma once

#include "platform/paint/paint_geometry.h"

namespace platform::paint {

enum class ThemeColor {
  kHighlight,
  kControlBackground,
  kInactiveBorder,
  kActiveBorder,
  kWindowBackground,
  kButtonText,
  kWindowText,
};

Color GetThemeColor(ThemeColor which);

}  // namespace platform::paint
