// The text form of one preferences domain on disk: a first line naming the format and
// its version, then one setting per line, key and value separated by a tab. Keys and
// values may hold any bytes: backslash, tab, CR, LF and the other control bytes are
// written as escapes, so every setting stays on its own line.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

enum class PreferencesFileState {
  kWhole,     // every line was read
  kDamaged,   // lines that could not be read were skipped
  kUnknown,   // not this format, or a later version of it: nothing was read
};

// The text of a domain's file kept in memory with the offset of each line, so that a few
// changed settings are written by editing the text in place instead of encoding every
// setting again. Only a text in the exact form Encode writes is kept.
class PreferencesText {
public:
  // Reads text into values (emptied first; an empty text is a whole, empty domain) and
  // keeps the text when it is in the form Encode writes.
  PreferencesFileState Load(std::string text, PreferenceMap& values);
  // The text of values, built afresh.
  void Encode(const PreferenceMap& values);
  void Invalidate();
  bool IsValid() const { return valid_; }

  // One change into a valid text: the key's line replaced, inserted in order or removed.
  void Set(std::string_view key, std::string_view value) { Put(key, &value); }
  void Remove(std::string_view key) { Put(key, nullptr); }

  const std::string& GetText() const { return text_; }

private:
  std::string_view LineKey(size_t index, std::string& scratch) const;
  size_t LineEnd(size_t index) const;
  void Put(std::string_view key, const std::string_view* value);

  std::string text_;
  std::vector<size_t> starts_;
  bool valid_ = false;
};

}  // namespace platform::sys
