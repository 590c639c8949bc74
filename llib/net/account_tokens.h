// The web services' sign-in tokens, kept per token cache (a settings section such as
// "YouTubeAuthCache") and key: in the desktop's secret service when one answers, otherwise
// in the settings store's password form; never as a plain setting and never logged. A
// plain setting of the same section and key, as older versions wrote them, is read once,
// moved to the safe place and deleted.
#pragma once

#include "llib/gen/string_long.h"

inline constexpr const char* kLYouTubeAuthCache = "YouTubeAuthCache";
inline constexpr const char* kLTokenAccessKey = "access_token";
inline constexpr const char* kLTokenRefreshKey = "refresh_token";

// An empty token deletes it. False when neither place took it.
bool LNetTokenSet(const char* section, const char* key, const char* token);
// Empty (false) when there is none.
bool LNetTokenGet(const char* section, const char* key, LStringLongTemplate<char>& token);
// Every token of the cache, in both places.
void LNetTokenDeleteSection(const char* section);

// The cached access token, empty when none.
void LGoogleAuthCacheAccessTokenGet(const char* section, LStringLongTemplate<char>& token);
void LGoogleAuthCacheDelete(const char* section);
