// The entries of the resolution and frame-rate pull-down lists of the export panels and
// the detected-format dialog: "%d x %d" sizes and decimal rates, each list ending in
// "Custom", with the user's own values (item data 1) right above it. Rates are written and
// read with '.' whatever the locale, so a list text always reads back as the number it shows.
#pragma once

#include <cstdint>

class LWindow;

inline constexpr const char* kLCustomListItem = "Custom";
// Item data of an entry the user made.
inline constexpr intptr_t kLCustomItemData = 1;

// "%d x %d" at the start of the text (what follows is a label); "Custom" is never read.
bool LScanResolutionText(const char* text, int& width, int& height);
// The number at the start of the text; "Custom" is never read.
bool LScanFramerateText(const char* text, double& rate);
// The rate with the decimals, into 260 bytes.
void LFormatFramerateText(char* text, double rate, int decimals);
void LFormatResolutionText(char* text, int width, int height);

// The first entry other than "Custom" that reads as the size; -1 when none does.
int LFindResolutionItem(LWindow& window, int id, int width, int height);
// The first entry within 0.01 of the rate; -1 when none is.
int LFindFramerateItem(LWindow& window, int id, double rate);
// The one user's entry of the list: the last "Custom" and an earlier user's entry right
// above it give way to the text (item data 1, selected) and "Custom" again. Its index.
int LReplaceCustomListItem(LWindow& window, int id, const char* text);
// Whether the selected entry is "Custom".
bool LIsCustomItemSelected(LWindow& window, int id);
