// The desktop theme's colours that controls paint with: selection, control background and
// the border of inactive items, as components from 0 to 1. Without a running application
// (or a theme) they are the light default theme's.
#pragma once

#include "platform/paint/paint_geometry.h"

namespace platform::paint {

enum class ThemeColor { kHighlight, kControlBackground, kInactiveBorder };

Color GetThemeColor(ThemeColor which);

}  // namespace platform::paint
