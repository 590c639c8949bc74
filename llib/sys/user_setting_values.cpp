/*
 * Converts typed values to and from the texts of the settings store. The getters take a missing
 * and an empty text alike as unset and answer the fallback; the setters hand the store one text
 * per value and return its result. float goes through the double versions and colours through the
 * int ones, so a change to the int or double conversion reaches those too.
 */
#include "llib/sys/user_setting_values.h"

#include <locale.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "llib/gen/number_text.h"
#include "llib/gen/string_long.h"
#include "llib/gen/string_short.h"
#include "llib/sys/settings_store.h"

namespace {

// The value's text; false when it is missing or empty.
bool GetText(const char* section, const char* key, LStringLongTemplate<char>& text) {
  return _LUserSettingGetString(section, key, "", text) && !text.IsEmpty();
}

// Made once, on first use, and kept for the life of the process. It is null when newlocale fails,
// which the caller has to check.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

bool SetDecimal(const char* section, const char* key, int value) {
  LStringShortTemplate<char> text;
  text.sprintf("%d", value);
  return LUserSettingSetString(section, key, text.GetString());
}

}  // namespace

template <>
int LUserSettingGet<int>(const char* section, const char* key, int fallback) {
  LStringLongTemplate<char> text;
  if (!GetText(section, key, text)) return fallback;
  // Where long has 64 bits, "3000000000" is read whole and the next lines bring it down to
  // 2147483647; a plain cast would change its value.
  long value = strtol(text.GetString(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int(value);
}

template <>
bool LUserSettingGet<bool>(const char* section, const char* key, bool fallback) {
  LStringLongTemplate<char> text;
  if (!GetText(section, key, text)) return fallback;
  // Only the first character decides: "0.5" is false, while "false" and "no" are true. GetText has
  // ruled out the empty text.
  return text.GetString()[0] != '0';
}

template <>
double LUserSettingGet<double>(const char* section, const char* key, double fallback) {
  LStringLongTemplate<char> text;
  if (!GetText(section, key, text)) return fallback;
  // With a locale whose decimal sign is a comma, plain strtod would stop at the '.' and read "0.5"
  // as 0.
  return CLocale() ? strtod_l(text.GetString(), nullptr, CLocale()) : ttofl(text.GetString());
}

template <>
float LUserSettingGet<float>(const char* section, const char* key, float fallback) {
  return float(LUserSettingGet<double>(section, key, fallback));
}

bool LUserSettingGetText(const char* section, const char* key, const char* fallback, char* out,
                         size_t size) {
  // Without room for even the closing null, nothing may be written to out.
  if (size == 0) return false;
  LStringLongTemplate<char> text;
  // The length has to be below size to leave a byte for the null: a buffer of 260 takes 259 bytes
  // at most.
  bool stored = _LUserSettingGetString(section, key, "", text) && text.GetLength() < size;
  const char* value = stored ? text.GetString() : fallback ? fallback : "";
  size_t n = strlen(value);
  if (n >= size) n = 0;  // a default that does not fit either: empty
  // memmove, unlike memcpy, allows the fallback to lie in out itself.
  memmove(out, value, n);
  out[n] = 0;
  return stored;
}

template <>
bool LUserSettingSet<int>(const char* section, const char* key, int value) {
  return SetDecimal(section, key, value);
}

template <>
bool LUserSettingSet<bool>(const char* section, const char* key, bool value) {
  return LUserSettingSetString(section, key, value ? "1" : "0");
}

template <>
bool LUserSettingSet<double>(const char* section, const char* key, double value) {
  char text[260];
  ftotl(text, value);
  return LUserSettingSetString(section, key, text);
}

template <>
bool LUserSettingSet<float>(const char* section, const char* key, float value) {
  return LUserSettingSet<double>(section, key, value);
}

int LUserSettingGetInt(const char* section, const char* key, int fallback, int minimum, int maximum) {
  // The limits below apply to the fallback as well: a fallback of 300 with a maximum of 255 gives
  // 255.
  int value = LUserSettingGet<int>(section, key, fallback);
  if (value <= minimum) return minimum;
  if (value >= maximum) return maximum;
  return value;
}

namespace {

// The order is shared with the value, default and channel arrays below, which are matched by
// index.
const char* const kChannels[3] = {"Red", "Green", "Blue"};

}  // namespace

bool LSettingSetColor(const char* section, const char* name, const LGuiColorRef& colour) {
  const int values[3] = {colour.GetRed(), colour.GetGreen(), colour.GetBlue()};
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    LStringShortTemplate<char> key;
    key.sprintf("%s%s", name ? name : "", kChannels[i]);
    // The call stands before "&& ok", so that a failure in one channel does not keep the others
    // from being written.
    ok = LUserSettingSet<int>(section, key.GetString(), values[i]) && ok;
  }
  return ok;
}

void LSettingGetColor(const char* section, const char* name, const LGuiColorRef& fallback, LGuiColorRef& out) {
  // The defaults are copied before out is written, so out may be the same colour as fallback.
  const int defaults[3] = {fallback.GetRed(), fallback.GetGreen(), fallback.GetBlue()};
  uint16_t* channels[3] = {&out.red, &out.green, &out.blue};
  for (int i = 0; i < 3; ++i) {
    LStringShortTemplate<char> key;
    key.sprintf("%s%s", name ? name : "", kChannels[i]);
    // The stored 8 bits become the high byte of the channel: 200 gives 200 << 8 = 51200, with a
    // low byte of 0.
    int value = LUserSettingGetInt(section, key.GetString(), defaults[i], 0, 255);
    *channels[i] = uint16_t(value << 8);
  }
}
