// Where a user's settings live: the preferences domain of the platform layer that the
// settings functions read and write, and the text rules they share for keys.
#pragma once

#include <string>
#include <string_view>

#include "llib/sys/settings_store.h"
#include "platform/sys/preferences_domain.h"

// The current user's domain "com.orvanelabs.qumara" (the only one there is; see
// LSettingsUserRef).
platform::sys::PreferencesDomain& LSettingsGetDomain(LSettingsUserRef user);
// Synchronises the domain; a failure is told to the write-failure handler, the first one
// of the run only (settings_store.h).
bool LSettingsSynchronizeDomain(platform::sys::PreferencesDomain& domain);

// A key is valid UTF-8 and not empty.
bool LSettingsIsValidKey(const char* key);
// The part of a value before its first sequence that is not UTF-8.
std::string_view LSettingsValidValue(const char* value);
