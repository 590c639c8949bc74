// The fixed tables of preset names that fill the preset lists of the export panels, and
// the mapping between the names shown and the keys the presets are stored under. A table
// is an array of pairs in which one empty pair marks a separator and two empty pairs in a
// row end it; in every built-in table the key is the name.
#pragma once

class LWindow;

struct tagPresetNamePair {
  const char* name;
  const char* key;
};

extern const tagPresetNamePair kLComputerPresetNames1[];
extern const tagPresetNamePair kLComputerPresetNames2[];
extern const tagPresetNamePair kLYouTubePresetNames[];
extern const tagPresetNamePair kLWebPresetNames[];
extern const tagPresetNamePair kLPortablePresetNames[];
extern const tagPresetNamePair kLCustomPresetNames[];

// "Custom": the user's own preset of a list, by name and by key.
inline constexpr const char* kLCustomPresetKey = "Custom";
bool IsCustomPresetName(const char* name);
bool IsCustomPresetKey(const char* key);

// Appends the table's names to the pull-down list (cleared first with clear); a separator
// goes before a name that follows an empty pair, but never first in the list.
void FillPresetsList(LWindow& window, int id, const tagPresetNamePair* table, bool clear);
// Computer 1, YouTube, Web, Computer 2 and Custom, in that order, into a cleared list.
void FillComputerPresetsList(LWindow& window, int id);
void FillPortablePresetsList(LWindow& window, int id);
void FillYouTubePresetsList(LWindow& window, int id);
// Appends "24", "25", "30", "48", "50" and "60".
void FillYouTubeFrameRatesList(LWindow& window, int id);

// The name of the first pair of the table with that key, into 260 bytes; false at the
// table's end. GetKeyFromPresetName is the reverse.
bool GetPresetNameFromKey(char* name, const char* key, const tagPresetNamePair* table);
bool GetKeyFromPresetName(char* key, const char* name, const tagPresetNamePair* table);
// The same over the tables Computer 1, Computer 2, Portable, Custom, YouTube and Web;
// the output is empty when none knows the text.
bool GetPresetNameFromKey(char* name, const char* key);
bool GetKeyFromPresetName(char* key, const char* name);
