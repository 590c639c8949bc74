// Texts of menu items and labels: '&' marks the next character as the item's access key
// and "&&" stands for one '&'; a tab starts the shortcut's description.
#pragma once

// The text without its single '&' marks, each "&&" one '&'; a null text gives "". out
// holds 260 bytes (cut at 259, never inside a character).
void LStripAmpersand(char* out, const char* text);
// The same, for a label shown outside a menu.
void LPrepareForDisplay(char* out, const char* text);
// The same, cut at the first tab: the caption a menu item shows.
void LPrepareForMenuItem(char* out, const char* text);
