// LSoundTime: a time of sound in milliseconds (signed, 64-bit), converted to and
// from frame counts at a sample rate and to and from the clock texts the program
// shows ("1:02:03.500") and accepts.
#pragma once

#include <compare>
#include <cstdint>

class LSoundTime {
public:
  constexpr LSoundTime() = default;
  constexpr explicit LSoundTime(int64_t milliseconds) : time(milliseconds) {}

  constexpr int64_t GetTime() const { return time; }
  constexpr void SetTime(int64_t milliseconds) { time = milliseconds; }

  // Both conversions truncate toward zero and saturate where the 64-bit range ends.
  // A rate of 0 or less gives time 0.
  void SetSamples(int64_t frames, int sampleRate);
  int64_t GetSamples(int sampleRate) const;

  // Reads hours, minutes and seconds separated by ':' with an optional fraction
  // after '.' (or after a third ':'); '-' anywhere negates; other characters are
  // skipped. A null text gives 0.
  void SetText(const char* text);
  // Digits, one '.', up to three ':' before any '.', and a leading '-' when allowed.
  static bool IsValid(const char* text, bool allowMinus);

  // Each writes into a buffer of at least 260 bytes and returns it; a negative
  // time is written as '-' and its magnitude.
  char* _GetTextMMSS(char* buffer) const;     // "05:07": hours are dropped
  char* _GetTextHMMSS(char* buffer) const;    // "1:05:07"
  char* _GetTextHMMSSF(char* buffer) const;   // "1:05:07.3", rounded to tenths
  char* _GetTextHMMSSFF(char* buffer) const;  // "1:05:07.25", rounded to hundredths
  char* _GetText(char* buffer) const;         // "1:05:07.251"

  constexpr auto operator<=>(const LSoundTime&) const = default;
  constexpr LSoundTime operator+(const LSoundTime& other) const { return LSoundTime(time + other.time); }
  constexpr LSoundTime operator-(const LSoundTime& other) const { return LSoundTime(time - other.time); }
  constexpr LSoundTime& operator+=(const LSoundTime& other) {
    time += other.time;
    return *this;
  }
  constexpr LSoundTime& operator-=(const LSoundTime& other) {
    time -= other.time;
    return *this;
  }

private:
  int64_t time = 0;
};

// Hours, minutes, seconds and truncated tenths: "1:05:07.2".
char* LSoundTimeToText1NoRounding(const LSoundTime& time, char* buffer);
