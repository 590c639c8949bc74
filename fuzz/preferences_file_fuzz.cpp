// The settings file reader on any bytes: it never reads out of bounds, what it writes
// reads back as the same settings, and a text it keeps for editing stays readable and
// right after edits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sys/preferences_file.h"

using platform::sys::PreferenceMap;
using platform::sys::PreferencesText;

static void ReadsBackAs(const std::string& text, const PreferenceMap& expected) {
  PreferenceMap values;
  PreferencesText reread;
  reread.Load(text, values);
  if (!reread.IsValid() || values != expected) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  PreferenceMap values;
  PreferencesText loaded;
  loaded.Load(text, values);
  PreferencesText encoded;
  encoded.Encode(values);
  ReadsBackAs(encoded.GetText(), values);
  if (loaded.IsValid()) {
    PreferenceMap edited = values;
    if (!edited.empty()) {
      loaded.Remove(edited.begin()->first);
      edited.erase(edited.begin());
    }
    std::string value(text, 0, size < 16 ? size : 16);
    loaded.Set("added\tkey", value);
    edited.insert_or_assign("added\tkey", value);
    ReadsBackAs(loaded.GetText(), edited);
  }
  return 0;
}
