/*
 * Keeps counters, the last failure and choices as plain settings, and turns one random entry of a
 * section into a query parameter. The recording functions write under the section names of the
 * header; LAppUsageStatsGetRandomEntry reads a section back by its key prefix, and the two
 * TrackingParams functions format what it picked. The failure notes share a section with the
 * counters, so a reader of that section has to exclude them by name.
 */
#include "llib/sys/usage_statistics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "llib/gen/date_time.h"
#include "llib/gen/random_number.h"
#include "llib/gen/utf8_text.h"
#include "llib/sys/settings_domain.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/command_usage_counts.h"

void LAppUsageStatsSuccess(const char* name) {
  // A name not yet stored reads as 0, so its first use stores 1.
  LUserSettingSet<int>(kLUsageStatsSection, name, LUserSettingGet<int>(kLUsageStatsSection, name, 0) + 1);
}

void LAppUsageStatsFailed(const char* name, const char* reason) {
  // Both keys are overwritten by each failure, so the reason belongs to the name stored beside it.
  LUserSettingSetString(kLUsageStatsSection, "LastFailed", name);
  LUserSettingSetString(kLUsageStatsSection, "LastFailedReason", reason);
}

void LAppUsageStatsChoice(const char* name, int value) { LUserSettingSet<int>(kLUsageStatsChoiceSection, name, value); }

bool LAppUsageStatsGetRandomEntry(char* name, int& value, const char* section, const char* const* excluded) {
  name[0] = 0;
  value = 0;
  // The '/' ends the section name, so that "UsageStatsX/other" is not taken for an entry of
  // "UsageStats".
  std::string prefix = std::string(section ? section : "") + "/";
  std::vector<std::pair<std::string, std::string>> entries;
  LSettingsGetDomain(kLSettingsCurrentUser)
      .VisitKeysWithPrefix(prefix, [&](const std::string& key, const std::string& text) {
        // The store lists prefixes without regard to case; the section's own keys match it exactly.
        if (key.compare(0, prefix.size(), prefix) != 0) return true;
        std::string entry = key.substr(prefix.size());
        // A null list excludes nothing; otherwise the null at its end stops the loop.
        for (const char* const* skip = excluded; skip && *skip; ++skip)
          if (entry == *skip) return true;
        entries.emplace_back(std::move(entry), text);
        return true;
      });
  if (entries.empty()) return false;
  // The remainder keeps the index in range: with two entries a draw of 3 picks index 1. The empty
  // case has to return first, as it would divide by zero.
  const auto& [entryName, text] = entries[size_t(LRandomNumber()) % entries.size()];
  // 259 bytes and the closing null fill the caller's 260-byte buffer.
  LUTF8CopyCut(name, entryName.c_str(), 259);
  value = int(strtol(text.c_str(), nullptr, 10));
  return true;
}

void LAppUsageStatsGetTrackingParamsSuccess(LStringLongTemplate<char>& out) {
  out = "";
  static const char* const kExcluded[] = {"LastFailed", "LastFailedReason", nullptr};
  char name[260];
  int value = 0;
  if (LAppUsageStatsGetRandomEntry(name, value, kLUsageStatsSection, kExcluded))
    out.sprintf("&usagestats=%U(%d)", name, value);
}

void LAppUsageStatsGetTrackingParamsChoice(LStringLongTemplate<char>& out) {
  out = "";
  char name[260];
  int value = 0;
  if (LAppUsageStatsGetRandomEntry(name, value, kLUsageStatsChoiceSection, nullptr))
    out.sprintf("&usechoice=%U(%d)", name, value);
}

bool LAppGetDaysSinceFirstInstalled(int& days) {
  days = 0;
  LStringLongTemplate<char> text;
  _LUserSettingGetString("Settings", "InstallDateFirst", "", text);
  long long first = strtoll(text.GetString(), nullptr, 10);
  // strtoll gives 0 for an empty text and for one without a leading number, so these count as no
  // date too.
  if (first == 0) return false;
  // 311040 seconds are 3.6 days and give 4; less than half a day gives 0 and still answers true.
  days = int(std::lround(double(int64_t(LDateTime::Now().GetSeconds()) - first) / 86400.0));
  return true;
}

void LInstallCommon() {
  LUserSettingDeleteItem("Software", "SVar");
  LOptionsCountRemove();
}
