// Typed settings of the current user over the settings store's texts: integers as
// decimal text, booleans as "1" and "0", floating-point numbers with six decimals and '.'
// whatever the locale, colours as three integer settings of 8-bit channels.
#pragma once

#include <cstddef>

#include "llib/gen/gui_color.h"

// A missing or empty value gives the default. int: the text read as a decimal number
// (as strtol reads it: "12abc" is 12), kept within int; bool: false when the text begins
// with '0', true for any other text; float and double: the text read as strtod reads it
// in the C locale.
template <typename T>
T LUserSettingGet(const char* section, const char* key, T fallback);
template <> int LUserSettingGet<int>(const char* section, const char* key, int fallback);
template <> bool LUserSettingGet<bool>(const char* section, const char* key, bool fallback);
template <> float LUserSettingGet<float>(const char* section, const char* key, float fallback);
template <> double LUserSettingGet<double>(const char* section, const char* key, double fallback);

template <typename T>
bool LUserSettingSet(const char* section, const char* key, T value);
template <> bool LUserSettingSet<int>(const char* section, const char* key, int value);
template <> bool LUserSettingSet<bool>(const char* section, const char* key, bool value);
template <> bool LUserSettingSet<float>(const char* section, const char* key, float value);
template <> bool LUserSettingSet<double>(const char* section, const char* key, double value);

// The whole text into out (size bytes); a value that does not fit gives the default, as a
// missing one does, so that a text is never cut. True when the stored value was taken.
bool LUserSettingGetText(const char* section, const char* key, const char* fallback, char* out,
                         size_t size);

// LUserSettingGet<int> kept within [minimum, maximum].
int LUserSettingGetInt(const char* section, const char* key, int fallback, int minimum, int maximum);

// The keys name + "Red", "Green" and "Blue", each the high byte of its 16-bit channel
// (0 to 255; a stored value outside that range is taken to its nearest end). Each missing
// channel takes the default's.
bool LSettingSetColor(const char* section, const char* name, const LGuiColorRef& colour);
void LSettingGetColor(const char* section, const char* name, const LGuiColorRef& fallback, LGuiColorRef& out);
