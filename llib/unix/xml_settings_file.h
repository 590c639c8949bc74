// The two XML settings files that outlive a reset of the preferences: the shared file
// "SharedSettings.xml" in the program's shared folder and the hidden per-user file
// "qumara.xml" in ".orvanelabs" of the program's data folder. One top-level element per
// section, one child per key whose attribute "value" holds the text. Every access loads
// the whole file; every change rewrites it at once, atomically.
#pragma once

#include "llib/gen/string_short.h"
#include "llib/unix/file.h"

class LXMLDocument;

// The shared folder (created when missing) and the shared file in it.
bool GetSharedFolder(LFilePathBuffer& out);
bool GetSharedFileWithinSharedFolder(LFilePathBuffer& out);
// The hidden folder (created when missing); the hidden file's path, true when it exists.
bool GetUserHiddenFolder(LFilePathBuffer& out);
bool GetUserHiddenFileWithinHiddenFolder(LFilePathBuffer& out);

// The key's "value" in the file, else the default; cut at 259 bytes on a character
// boundary. A missing or unreadable file gives the default.
void LXMLSettingGetString(const char* file, const char* section, const char* key,
                          const char* fallback, LStringShortTemplate<char>& out);
// Sets the key's "value", appending the section and key elements when missing, and
// writes the whole file anew (a temporary file renamed over it, private to the user).
// False when it cannot be written (for one when another open holds it locked); the old
// file then stays as it was.
bool LXMLSettingSetString(const char* file, const char* section, const char* key, const char* value);

// The shared file into the document; load errors are ignored.
bool LSharedSettingsLoad(LXMLDocument& document);
bool LSharedSettingsSave(const LXMLDocument& document);

void _LSharedSettingGetString(const char* section, const char* key, const char* fallback,
                              LStringShortTemplate<char>& out);
inline void LSharedSettingGetString(const char* section, const char* key, const char* fallback,
                                    LStringShortTemplate<char>& out) {
  _LSharedSettingGetString(section, key, fallback, out);
}
bool LSharedSettingSetString(const char* section, const char* key, const char* value);

void _LUserHiddenSettingGetString(const char* section, const char* key, const char* fallback,
                                  LStringShortTemplate<char>& out);
inline void LUserHiddenSettingGetString(const char* section, const char* key, const char* fallback,
                                        LStringShortTemplate<char>& out) {
  _LUserHiddenSettingGetString(section, key, fallback, out);
}
bool LUserHiddenSettingSetString(const char* section, const char* key, const char* value);
