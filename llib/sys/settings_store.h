// The settings store: every setting of the program is a text under a flat key
// "section/key" in the user's preferences domain "com.orvanelabs.qumara". Sections may be
// key paths; a path ending in '/' names a record (see settings_key_paths.h). Every write
// is synchronised to disk before it returns, and its result is that synchronisation's.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "llib/gen/string_long.h"

// The user whose preferences a call addresses. The program only ever addresses the
// current user, and that user's domain is the only one it can reach: every value names it.
using LSettingsUserRef = const char*;
inline constexpr LSettingsUserRef kLSettingsCurrentUser = "CurrentUser";

inline constexpr const char* kLSettingsDomainName = "com.orvanelabs.qumara";

// A full key: at most 519 bytes, cut at a character boundary.
constexpr size_t kLSettingsKeySize = 520;
using LSettingsKeyBuffer = char[kLSettingsKeySize];

// section and key joined with '/', or without one when section already ends in '/'.
void _LSettingGetFullKeyName(LSettingsKeyBuffer& out, const char* section, const char* key);

// Keys and values are UTF-8 text: a key that is not is refused (a read gives the
// default, a write fails), and a value keeps only its part before the first invalid
// sequence.

// The value, cut at 259 bytes on a character boundary, into a 260-byte out; true when it
// existed, otherwise the default (cut the same way) and false.
bool _LSettingGetString(LSettingsUserRef user, const char* section, const char* key, const char* fallback,
                        char* out);
// The whole value.
bool _LSettingGetString(LSettingsUserRef user, const char* section, const char* key, const char* fallback,
                        LStringLongTemplate<char>& out);
bool _LSettingSetString(LSettingsUserRef user, const char* section, const char* key, const char* value);
// 32-bit characters, at most 259 and a terminator in out.
bool _LSettingGetUnicodeString(LSettingsUserRef user, const char* section, const char* key,
                               const wchar_t* fallback, wchar_t* out);
bool _LSettingSetUnicodeString(LSettingsUserRef user, const char* section, const char* key, const wchar_t* value);
// The key and its password twin ("__" + key in the same section), synchronised after each.
bool _LSettingDeleteItem(LSettingsUserRef user, const char* section, const char* key);
// Every key that begins, ignoring case, with the section and a '/' (none added when the
// section ends in one); synchronised when anything went. True when nothing needed writing.
bool _LSettingDeleteSection(LSettingsUserRef user, const char* section);
bool _LSettingTestKeyExists(LSettingsUserRef user, const char* fullKey);

// The same for the current user.
bool _LUserSettingGetString(const char* section, const char* key, const char* fallback, char* out);
bool _LUserSettingGetString(const char* section, const char* key, const char* fallback,
                            LStringLongTemplate<char>& out);
inline bool LUserSettingGetString(const char* section, const char* key, const char* fallback, char* out) {
  return _LUserSettingGetString(section, key, fallback, out);
}
inline bool LUserSettingGetString(const char* section, const char* key, const char* fallback,
                                  LStringLongTemplate<char>& out) {
  return _LUserSettingGetString(section, key, fallback, out);
}
bool LUserSettingSetString(const char* section, const char* key, const char* value);
bool LSettingGetUnicodeString(const char* section, const char* key, const wchar_t* fallback, wchar_t* out);
bool LSettingSetUnicodeString(const char* section, const char* key, const wchar_t* value);
// A UTF-8 text kept through the 32-bit forms (at most 259 characters); out holds 260 bytes
// and gets whole characters only.
bool LSettingSetMoniker(const char* section, const char* key, const char* value);
bool LSettingGetMoniker(const char* section, const char* key, const char* fallback, char* out);
bool LUserSettingTestExists(const char* section, const char* key);
bool LUserSettingTestKeyFullPathExists(LSettingsUserRef user, const char* fullKey);
bool LUserSettingDeleteItem(const char* section, const char* key);
bool LUserSettingDeleteSection(const char* section);

// Synchronises the user's domain: writes what is pending and takes in what other
// processes wrote.
bool LSettingsSynchronize(LSettingsUserRef user = kLSettingsCurrentUser);
// Called, on the thread whose write failed, the first time in a run that the settings
// cannot be written (a folder the user may not write, a file linked to where no file can
// be made), with a text for the user that names the file and the reason; later failures
// are not told again (until a handler is set again). An empty handler tells nobody.
void LSettingsSetWriteFailureHandler(std::function<void(const std::string&)> handler);
// While one lives on a thread, that thread's writes of values wait in memory and reach the
// file together when the outermost batch ends: one synchronisation for a block of settings
// instead of one per key. A write inside answers true; a failure of the final one leaves
// the changes pending for the next synchronisation, as any failed write does.
class LSettingsWriteBatch {
public:
  LSettingsWriteBatch();
  ~LSettingsWriteBatch();
  LSettingsWriteBatch(const LSettingsWriteBatch&) = delete;
  LSettingsWriteBatch& operator=(const LSettingsWriteBatch&) = delete;
};

// After a write of the domain: synchronises it, or, inside a batch, leaves that to the
// batch's end (true then).
bool _LSettingsSynchronizeAfterWrite(LSettingsUserRef user);

// The file that holds the user's settings.
const char* LSettingsGetStoreFilePath(LSettingsUserRef user = kLSettingsCurrentUser);
