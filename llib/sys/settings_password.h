// Passwords and account tokens in the settings store: kept under the key's password twin
// ("__" + key) as Blowfish (ECB, little-endian halves) of the zero-padded text, written as
// Base64 with '=' padding and a CR LF after every 76 characters. The cipher key is the
// setting "Settings"/"PasswordKey", "quietlanternbox47" unless the user set another; a
// changed key leaves the passwords stored before it unreadable.
#pragma once

#include "llib/gen/string_long.h"
#include "llib/gen/string_short.h"

inline constexpr const char* kLSettingPasswordKeySection = "Settings";
inline constexpr const char* kLSettingPasswordKeyKey = "PasswordKey";
inline constexpr const char* kLSettingPasswordKeyDefault = "quietlanternbox47";

// out: the stored form of text; empty for a null or empty text.
void LSettingEncrypt(LStringLongTemplate<char>& out, const char* text);
// The text of a stored form, whatever its length (up to the first zero byte of the
// decrypted bytes); empty for a null or empty form.
void LSettingDecrypt(const char* stored, LStringLongTemplate<char>& out);
// In place in a fixed 260-byte string: the text cut at 259 bytes on a character boundary.
void LSettingDecrypt(LStringShortTemplate<char>& text);

// An empty password stores an empty text.
bool LUserSettingSetPassword(const char* section, const char* key, const char* password);
// The password, empty when none is stored (fallback is not used, as callers expect).
// The whole stored text is read, so tokens of any length come back whole in the
// growable form; the fixed 260-byte form cuts at 259 bytes.
void LUserSettingGetPassword(const char* section, const char* key, const char* fallback,
                             LStringLongTemplate<char>& out);
void LUserSettingGetPassword(const char* section, const char* key, const char* fallback,
                             LStringShortTemplate<char>& out);
