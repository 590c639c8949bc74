#include "llib/gen/date_time.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// The zone as TZ names it now. The C library reads the zone's file again at every tzset,
// which a project's load asks for once a clip: a TZ changed is taken at once, the system's
// zone file at most a second late.
void RefreshZone() {
  static std::mutex lock;
  static std::string lastZone;
  static bool hadZone = false;
  static time_t lastRead = 0;
  const char* zone = std::getenv("TZ");
  const time_t now = ::time(nullptr);
  std::lock_guard<std::mutex> hold(lock);
  if (lastRead != 0 && now == lastRead && hadZone == (zone != nullptr) && (!zone || lastZone == zone)) return;
  tzset();
  lastRead = now;
  hadZone = zone != nullptr;
  lastZone = zone ? zone : "";
}

bool LocalTime(time_t seconds, struct tm& local) {
  if (seconds == 0) return false;
  RefreshZone();
  return localtime_r(&seconds, &local) != nullptr;
}

}  // namespace

LDateTime LDateTime::Now() { return LDateTime(::time(nullptr)); }

int LDateTime::GetTimeZoneOffset() {
  time_t now = ::time(nullptr);
  struct tm local;
  RefreshZone();
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int>(-local.tm_gmtoff);
}

void LDateTime::GetDateTime(time_t seconds, char* date, char* timeOfDay) {
  struct tm local;
  if (!LocalTime(seconds, local)) {
    date[0] = 0;
    timeOfDay[0] = 0;
    return;
  }
  std::snprintf(date, 260, "%.4ld-%.2d-%.2d", long(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday);
  std::snprintf(timeOfDay, 260, "%.2d:%.2d:%.2d", local.tm_hour, local.tm_min, local.tm_sec);
}

void LDateTime::GetTimeHHHMMHSS(time_t seconds, char* buffer) {
  struct tm local;
  if (!LocalTime(seconds, local)) {
    buffer[0] = 0;
    return;
  }
  std::snprintf(buffer, 260, "%.2d-%.2d-%.2d", local.tm_hour, local.tm_min, local.tm_sec);
}

void LDateTime::GetDateTime(char* buffer) const {
  char date[260], timeOfDay[260];
  GetDateTime(time, date, timeOfDay);
  // Each text is at most a few dozen characters.
  std::snprintf(buffer, 260, "%.128s %.128s", date, timeOfDay);
}
