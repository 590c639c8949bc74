// The text form of one preferences domain on disk: a first line naming the format and
// its version, then one setting per line, key and value separated by a tab. Keys and
// values may hold any bytes: backslash, tab, CR, LF and the other control bytes are
// written as escapes, so every setting stays on its own line.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace platform::sys {

// Keys in the order the store lists them: ASCII letters compared without case, ties
// (keys that differ only in case) by their bytes. Keys that begin with one prefix,
// ignoring case, therefore lie side by side.
struct PreferenceKeyOrder {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// Compares a and b ignoring ASCII case: negative, 0 or positive.
int ComparePreferenceKeysIgnoringCase(std::string_view a, std::string_view b);
bool HasPrefixIgnoringCase(std::string_view key, std::string_view prefix);

using PreferenceMap = std::map<std::string, std::string, PreferenceKeyOrder>;

inline constexpr std::string_view kPreferencesFileHeader = "# qumara-preferences 1";

std::string EncodePreferences(const PreferenceMap& values);

enum class PreferencesFileState {
  kWhole,     // every line was read
  kDamaged,   // lines that could not be read were skipped
  kUnknown,   // not this format, or a later version of it: nothing was read
};

// Reads a file's text into values (emptied first). An empty text is a whole, empty domain.
PreferencesFileState DecodePreferences(std::string_view text, PreferenceMap& values);

}  // namespace platform::sys
