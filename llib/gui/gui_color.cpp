/*
 * Reads colours of the desktop theme and turns them into 8-bit channels. Each getter names one
 * theme colour and leaves the conversion to FromTheme, so nothing is cached and a changed theme
 * shows at the next call.
 */
#include "llib/gui/gui_color.h"

#include <cmath>

#include "platform/paint/theme_colors.h"

namespace {

LGuiColor FromTheme(platform::paint::ThemeColor which) {
  platform::paint::Color c = platform::paint::GetThemeColor(which);
  // Rounds instead of cutting, so that a component that falls just below its byte value is not one
  // too low; 0.5 gives 127.5 and so 128.
  auto byte = [](double v) { return uint8_t(std::lround(v * 255)); };
  return LGuiColor(byte(c.red), byte(c.green), byte(c.blue));
}

}  // namespace

using platform::paint::ThemeColor;

LGuiColor LGuiColor::GetSysHighlightColor() { return FromTheme(ThemeColor::kHighlight); }
LGuiColor LGuiColor::GetSysControlBackgroundColor() {
  return FromTheme(ThemeColor::kControlBackground);
}
LGuiColor LGuiColor::GetSysInactiveBorderColor() { return FromTheme(ThemeColor::kInactiveBorder); }
LGuiColor LGuiColor::GetSysActiveBorderColor() { return FromTheme(ThemeColor::kActiveBorder); }
LGuiColor LGuiColor::GetSysWindowBackgroundColor() {
  return FromTheme(ThemeColor::kWindowBackground);
}
LGuiColor LGuiColor::GetSysButtonTextColor() { return FromTheme(ThemeColor::kButtonText); }
LGuiColor LGuiColor::GetSysWindowTextColor() { return FromTheme(ThemeColor::kWindowText); }
