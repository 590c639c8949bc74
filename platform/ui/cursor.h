// The mouse cursor of the whole program: a theme cursor by its number (0 arrow, 1 copy
// arrow, 4 I-beam, 5 cross, 6 plus, 7 watch, 10 pointing hand, 11 open hand, 12 closed
// hand, 17 resize left-right, 18 not allowed, 21 resize up-down; others the arrow) or a
// picture with its hot spot. It stays until another is set or the arrow comes back. Main
// thread only.
#pragma once

#include "platform/ui/view.h"

namespace platform::ui {

inline constexpr int kThemeArrowCursor = 0;
inline constexpr int kThemeCopyArrowCursor = 1;
inline constexpr int kThemeIBeamCursor = 4;
inline constexpr int kThemeCrossCursor = 5;
inline constexpr int kThemePlusCursor = 6;
inline constexpr int kThemeWatchCursor = 7;
inline constexpr int kThemePointingHandCursor = 10;
inline constexpr int kThemeOpenHandCursor = 11;
inline constexpr int kThemeClosedHandCursor = 12;
inline constexpr int kThemeResizeLeftRightCursor = 17;
inline constexpr int kThemeNotAllowedCursor = 18;
inline constexpr int kThemeResizeUpDownCursor = 21;

void SetThemeCursor(int theme);
// False for an empty picture (the cursor stays).
bool SetImageCursor(const ViewImage& image, int hotX, int hotY);
// The arrow, and no cursor of the program's own any more.
void RestoreArrowCursor();
// The theme number shown now; -1 for a picture.
int GetCurrentThemeCursor();

}  // namespace platform::ui
