// The theme's fonts that controls are drawn in, by number (0 the system font, 1 the small
// system font, 2 small and bold, 4 the system font bold, 105 the push buttons' font), and
// the size text takes in one of them, measured by the painting layer's text engine.
#pragma once

#include <string>

namespace platform::ui {

inline constexpr int kThemeSystemFont = 0;
inline constexpr int kThemeSmallSystemFont = 1;
inline constexpr int kThemeSmallEmphasizedSystemFont = 2;
inline constexpr int kThemeEmphasizedSystemFont = 4;
inline constexpr int kThemePushButtonFont = 105;

// The width of the text's widest line and the height of all its lines, wrapped at
// wrapWidth when that is above 0. False when there is nothing to measure with (no
// application object).
bool MeasureThemeText(int themeFont, const std::string& text, int wrapWidth, int* width, int* height);
// The same in the theme font made pointSize points large (command links' titles are 20).
bool MeasureThemeTextAtSize(int themeFont, int pointSize, const std::string& text, int wrapWidth, int* width,
                            int* height);

}  // namespace platform::ui
