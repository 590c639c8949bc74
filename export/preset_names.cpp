/*
 * Holds the preset tables, fills a window's drop-down lists from them and translates between a
 * preset's shown name and its key. A table is a plain array of pairs in which one empty pair
 * stands for a separator and two in a row for the end. WalkTable is the one place that knows this
 * layout; filling and lookup both pass it callbacks. The tables carry no length, so a new one must
 * finish with both empty pairs.
 */
#include "export/preset_names.h"

#include <cstring>

#include "llib/gen/utf8_text.h"
#include "llib/gui/window.h"

namespace {

constexpr tagPresetNamePair kSeparator = {"", ""};
// Two empty pairs in a row.
constexpr tagPresetNamePair kEnd = kSeparator;
// Name and key are the same text, so for these entries a lookup in either direction returns its
// own input.
constexpr tagPresetNamePair Same(const char* name) { return {name, name}; }

}  // namespace

const tagPresetNamePair kLComputerPresetNames1[] = {Same("HD 2160p (4K)"),
                                                    Same("HD 1440p (2K)"),
                                                    Same("HD 1080p"),
                                                    Same("HD 720p"),
                                                    kSeparator,
                                                    Same("Widescreen TV"),
                                                    Same("TV NTSC"),
                                                    Same("TV PAL"),
                                                    kEnd,
                                                    kEnd};
// Starts with a separator because its items follow those of other tables in the computer list.
const tagPresetNamePair kLComputerPresetNames2[] = {kSeparator, Same("PS3 HD 1080"),
                                                    Same("PS3 HD 720"), kEnd, kEnd};
const tagPresetNamePair kLYouTubePresetNames[] = {kSeparator,
                                                  Same("YouTube 480p"),
                                                  Same("YouTube 720p"),
                                                  Same("YouTube 1080p"),
                                                  Same("YouTube 1440p (2K)"),
                                                  Same("YouTube 2160p (4K)"),
                                                  kEnd,
                                                  kEnd};
const tagPresetNamePair kLWebPresetNames[] = {Same("Animated GIF"), Same("Internet Video"), kEnd,
                                              kEnd};
const tagPresetNamePair kLPortablePresetNames[] = {
    Same("iPod Classic"), Same("iPhone 4 / iPad"), Same("PSP"), Same("Mobile Phone"),
    kSeparator,           Same("Custom"),          kEnd,        kEnd};
const tagPresetNamePair kLCustomPresetNames[] = {kSeparator, Same("Custom"), kEnd, kEnd};

namespace {

// Both texts must be empty; a pair with only one of them filled still counts as an item.
bool IsEmptyPair(const tagPresetNamePair& pair) { return !pair.name[0] && !pair.key[0]; }

// Calls use(pair) for each named pair and separator() for each separator, up to the end.
template <class Use, class Separator>
void WalkTable(const tagPresetNamePair* table, Use use, Separator separator) {
  // The next pair is read only from an empty one. In kLComputerPresetNames2, pair 0 is empty and
  // pair 1 is not, so it is a separator; pairs 3 and 4 are both empty, so the walk ends at 3. A
  // true from use ends it early.
  for (const tagPresetNamePair* pair = table;; ++pair) {
    if (!IsEmptyPair(*pair)) {
      if (use(*pair)) return;
    } else if (IsEmptyPair(pair[1])) {
      return;
    } else {
      separator();
    }
  }
}

// Copies the other text of the first pair whose text (name or key) equals the wanted one.
bool FindPair(char* out, const char* wanted, const tagPresetNamePair* table, bool byKey) {
  bool found = false;
  WalkTable(
      table,
      [&](const tagPresetNamePair& pair) {
        // A null text is searched as an empty one and matches nothing here, as every named pair in
        // these tables has both texts filled.
        if (std::strcmp(byKey ? pair.key : pair.name, wanted ? wanted : "") != 0) return false;
        // Only the cut limit of 259 is passed, not the size of out, so the caller's buffer must
        // have room for a text of that limit.
        LUTF8CopyCut(out, byKey ? pair.name : pair.key, 259);
        return found = true;
      },
      [] {});
  return found;
}

bool FindInAllTables(char* out, const char* wanted, bool byKey) {
  // The first table with a match wins; "Custom" stands in two of them, with the same key in both.
  for (const tagPresetNamePair* table :
       {kLComputerPresetNames1, kLComputerPresetNames2, kLPortablePresetNames, kLCustomPresetNames,
        kLYouTubePresetNames, kLWebPresetNames}) {
    if (FindPair(out, wanted, table, byKey)) return true;
  }
  // A miss empties out here, while the lookups in a single table leave it untouched.
  out[0] = 0;
  return false;
}

}  // namespace

bool IsCustomPresetName(const char* name) {
  return name && std::strcmp(name, kLCustomPresetKey) == 0;
}
bool IsCustomPresetKey(const char* key) { return key && std::strcmp(key, kLCustomPresetKey) == 0; }

void FillPresetsList(LWindow& window, int id, const tagPresetNamePair* table, bool clear) {
  if (clear) window.PDLClear(id);
  // A separator is only noted and added before the next item, and only if the list already has
  // entries. So none ever opens or closes a list.
  bool separator = false;
  WalkTable(
      table,
      [&](const tagPresetNamePair& pair) {
        if (separator && window.PDLGetCount(id) > 0) window.PDLAddSeparator(id);
        separator = false;
        window.PDLAddString(id, pair.name);
        return false;
      },
      [&] { separator = true; });
}

void FillComputerPresetsList(LWindow& window, int id) {
  // Cleared once here, since each table below is appended. The separator that starts the YouTube
  // table thus lands after "TV PAL", while the web presets, which have none, follow the YouTube
  // ones directly.
  window.PDLClear(id);
  for (const tagPresetNamePair* table :
       {kLComputerPresetNames1, kLYouTubePresetNames, kLWebPresetNames, kLComputerPresetNames2,
        kLCustomPresetNames})
    FillPresetsList(window, id, table, false);
}

void FillPortablePresetsList(LWindow& window, int id) {
  FillPresetsList(window, id, kLPortablePresetNames, true);
}

void FillYouTubePresetsList(LWindow& window, int id) {
  // The table's leading separator disappears here because the list has just been cleared.
  FillPresetsList(window, id, kLYouTubePresetNames, true);
}

void FillYouTubeFrameRatesList(LWindow& window, int id) {
  // Appends without clearing, so a second call on the same list adds the rates again.
  for (const char* rate : {"24", "25", "30", "48", "50", "60"}) window.PDLAddString(id, rate);
}

bool GetPresetNameFromKey(char* name, const char* key, const tagPresetNamePair* table) {
  return FindPair(name, key, table, true);
}

bool GetKeyFromPresetName(char* key, const char* name, const tagPresetNamePair* table) {
  return FindPair(key, name, table, false);
}

bool GetPresetNameFromKey(char* name, const char* key) { return FindInAllTables(name, key, true); }

bool GetKeyFromPresetName(char* key, const char* name) { return FindInAllTables(key, name, false); }
