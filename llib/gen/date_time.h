// LDateTime: a moment as seconds since 1 January 1970 (UTC), with its local
// date and time of day as text ("2024-06-11", "14:05:09"); the time 0 stands
// for "unknown" and gives empty texts.
#pragma once

#include <cstdint>
#include <ctime>

class LDateTime {
public:
  LDateTime() = default;
  LDateTime(time_t seconds) : time(seconds) {}

  static LDateTime Now();
  // The negated offset of local time from UTC now, in seconds (UTC+1 gives
  // -3600): what to add to local time to get UTC.
  static int GetTimeZoneOffset();

  // The local date "%.4d-%.2d-%.2d" and time "%.2d:%.2d:%.2d" into two
  // 260-byte buffers; both empty for 0 or a time the calendar cannot hold.
  static void GetDateTime(time_t seconds, char* date, char* timeOfDay);
  // The local time of day as "%.2d-%.2d-%.2d" (usable in file names); "" for 0.
  static void GetTimeHHHMMHSS(time_t seconds, char* buffer);

  // Date and time joined with one space, into a 260-byte buffer.
  void GetDateTime(char* buffer) const;

  time_t GetSeconds() const { return time; }

  time_t time = 0;
};
