// The main window's menu table and key map. The order of the key map decides: a key press
// takes the first entry with its key, and an item shows the key of the first entry with its
// command. The Transitions items take their names from the transition catalogue.
#pragma once

#include "llib/gui/main_menu.h"

inline constexpr int kMainMenuTableCount = 374;
inline constexpr int kMainKeyMapCount = 88;

extern LMenuItem arMainDialogMenu[kMainMenuTableCount];
extern const LKeyToCommandMap arMainDialogKeyMap[kMainKeyMapCount];

// Once per process, before the bar is first built.
void QMFillTransitionMenuTexts();
