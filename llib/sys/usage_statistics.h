// Usage statistics: how often each feature was used successfully, the last failure, and
// the last (or largest) value of each kind of choice, kept in the user's settings
// ("UsageStats", "UsageStatsChoice", "MaxUsageStats") on this computer. Nothing here sends
// them anywhere. Every call is best effort: a missing setting counts as 0.
#pragma once

#include "llib/gen/string_long.h"

inline constexpr const char* kLUsageStatsSection = "UsageStats";
inline constexpr const char* kLUsageStatsChoiceSection = "UsageStatsChoice";
inline constexpr const char* kLUsageStatsMaxSection = "MaxUsageStats";

// One more successful use of name.
void LAppUsageStatsSuccess(const char* name);
// name as the last failed use, with its reason.
void LAppUsageStatsFailed(const char* name, const char* reason);
void LAppUsageStatsChoice(const char* name, int value);

// One entry of the section picked at random (keys beginning with the section and '/',
// those of the null-ended list excluded): its name into a 260-byte buffer and its value
// as a decimal integer. False when the section has none.
bool LAppUsageStatsGetRandomEntry(char* name, int& value, const char* section, const char* const* excluded);
// "&usagestats=%s(%d)" of a random counter (not "LastFailed" or "LastFailedReason"), and
// "&usechoice=%s(%d)" of a random choice; each empty when there is nothing to report.
void LAppUsageStatsGetTrackingParamsSuccess(LStringLongTemplate<char>& out);
void LAppUsageStatsGetTrackingParamsChoice(LStringLongTemplate<char>& out);

// Whole days (to the nearest) since "Settings"/"InstallDateFirst" (seconds since 1970);
// false when that is 0 or missing.
bool LAppGetDaysSinceFirstInstalled(int& days);

// At installation: forgets the variant assignment ("Software"/"SVar") and the stored
// command-usage counts.
void LInstallCommon();
