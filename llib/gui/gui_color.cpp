#include "llib/gui/gui_color.h"

#include <cmath>

#include "platform/paint/theme_colors.h"

namespace {

LGuiColor FromTheme(platform::paint::ThemeColor which) {
  platform::paint::Color c = platform::paint::GetThemeColor(which);
  auto byte = [](double v) { return uint8_t(std::lround(v * 255)); };
  return LGuiColor(byte(c.red), byte(c.green), byte(c.blue));
}

}  // namespace

LGuiColor LGuiColor::GetSysHighlightColor() { return FromTheme(platform::paint::ThemeColor::kHighlight); }
LGuiColor LGuiColor::GetSysControlBackgroundColor() { return FromTheme(platform::paint::ThemeColor::kControlBackground); }
LGuiColor LGuiColor::GetSysInactiveBorderColor() { return FromTheme(platform::paint::ThemeColor::kInactiveBorder); }
