/*
 * Converts between frames, milliseconds and clock texts. The frame conversions work in 128-bit
 * integers and are clamped to 64 bits at the end, while the parser clamps as it goes. The text
 * writers all take their fields from one split of the time's magnitude, so sign, carry and the
 * most negative time are handled in one place.
 */
#include "llib/media/sound_time.h"

#include <limits>

#include "llib/gen/formatter.h"

namespace {

constexpr size_t kTextSize = 260;
using Wide = __int128;

int64_t Saturate(Wide value) {
  if (value > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (value < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// The clock fields of a time's magnitude after rounding up by `round` ms.
struct ClockFields {
  const char* sign;
  unsigned long long hours;
  int minutes;
  int seconds;
  int milliseconds;
};

ClockFields Split(int64_t time, unsigned round) {
  // Through unsigned arithmetic so that the most negative time has a magnitude too.
  uint64_t magnitude = time < 0 ? 0 - static_cast<uint64_t>(time) : static_cast<uint64_t>(time);
  // Added before the split so that a carry reaches the higher fields: 1995 ms plus 5 is 2000,
  // which gives 2 seconds and 0 ms.
  magnitude += round;
  return ClockFields{time < 0 ? "-" : "",
                     static_cast<unsigned long long>(magnitude / 3600000),
                     static_cast<int>(magnitude / 60000 % 60),
                     static_cast<int>(magnitude / 1000 % 60),
                     static_cast<int>(magnitude % 1000)};
}

}  // namespace

void LSoundTime::SetSamples(int64_t frames, int sampleRate) {
  if (sampleRate <= 0) {
    time = 0;
    return;
  }
  // Whole seconds and the rest are converted apart. 66150 frames at 44100 give 1000 ms plus 22050
  // * 1000 / 44100 = 500 ms. Both parts have the sign of frames, so the sum truncates toward zero
  // too.
  Wide whole = Wide(frames / sampleRate) * 1000;
  Wide part = Wide(frames % sampleRate) * 1000 / sampleRate;
  time = Saturate(whole + part);
}

int64_t LSoundTime::GetSamples(int sampleRate) const {
  Wide whole = Wide(time / 1000) * sampleRate;
  Wide part = Wide(time % 1000) * sampleRate / 1000;
  return Saturate(whole + part);
}

void LSoundTime::SetText(const char* text) {
  // Kept within [0, 2^63 - 1] at every step, so that an over-long text saturates
  // instead of overflowing.
  constexpr Wide kMax = std::numeric_limits<int64_t>::max();
  auto clamp = [](Wide v) { return v > kMax ? kMax : v; };
  Wide result = 0;
  Wide field = 0;  // the current field's whole part, in ms
  // What the next digit is worth in ms. It stays 1000 in a whole field and goes 100, 10, 1, 0 in
  // the fraction, so digits after the third add nothing: "0.1234" gives 123.
  int weight = 1000;
  int colons = 0;
  bool minus = false;
  for (const char* p = text ? text : ""; *p; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9') {
      int digit = c - '0';
      if (weight >= 1000) {
        // result - field + 10 * field + 1000 * digit, with field the old value
        result = clamp(result + Wide(digit) * 1000 + 9 * field);
        field = clamp(10 * field + Wide(digit) * 1000);
      } else {
        result = clamp(result + Wide(digit) * weight);
        weight /= 10;
      }
    } else if (c == ':') {
      ++colons;
      // The third colon starts the fraction instead of a new field, so the result must not be
      // multiplied by 60 again.
      if (colons == 3) {
        weight = 100;
      } else {
        // What was read so far moves up one unit: in "1:30" the 1000 ms become 60000, then 3 makes
        // 63000 and 0 adds 9 * 3000, giving 90000.
        result = clamp(result * 60);
      }
      field = 0;
    } else if (c == '.') {
      // A second point changes nothing, so the digits after it carry on the fraction: "1.5.5" is
      // 1550 ms.
      if (weight >= 1000) weight = 100;
    } else if (c == '-') {
      minus = true;
    }
  }
  // The result lies within 0 and 2^63 - 1, so its negative always fits.
  time = static_cast<int64_t>(minus ? -result : result);
}

// Checks characters and their order, not values: an empty or null text passes, and so does a field
// above 59.
bool LSoundTime::IsValid(const char* text, bool allowMinus) {
  if (!text) return true;
  int colons = 0;
  bool point = false;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9') continue;
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c == ':') {
      if (point || ++colons > 3) return false;
    } else if (c == '-') {
      if (p != text || !allowMinus) return false;
    } else {
      return false;
    }
  }
  return true;
}

char* LSoundTime::_GetTextMMSS(char* buffer) const {
  ClockFields f = Split(time, 0);
  tplsnprintf(buffer, kTextSize, "%s%.2d:%.2d", f.sign, f.minutes, f.seconds);
  return buffer;
}

char* LSoundTime::_GetTextHMMSS(char* buffer) const {
  ClockFields f = Split(time, 0);
  tplsnprintf(buffer, kTextSize, "%s%llu:%.2d:%.2d", f.sign, f.hours, f.minutes, f.seconds);
  return buffer;
}

char* LSoundTime::_GetTextHMMSSF(char* buffer) const {
  // Half a tenth is added to the magnitude: 1949 ms shows as 1.9 and 1950 as 2.0, and negative
  // times round alike.
  ClockFields f = Split(time, 50);
  tplsnprintf(buffer, kTextSize, "%s%llu:%.2d:%.2d.%.1d", f.sign, f.hours, f.minutes, f.seconds,
              f.milliseconds / 100);
  return buffer;
}

char* LSoundTime::_GetTextHMMSSFF(char* buffer) const {
  ClockFields f = Split(time, 5);
  tplsnprintf(buffer, kTextSize, "%s%llu:%.2d:%.2d.%.2d", f.sign, f.hours, f.minutes, f.seconds,
              f.milliseconds / 10);
  return buffer;
}

char* LSoundTime::_GetText(char* buffer) const {
  ClockFields f = Split(time, 0);
  tplsnprintf(buffer, kTextSize, "%s%llu:%.2d:%.2d.%.3d", f.sign, f.hours, f.minutes, f.seconds,
              f.milliseconds);
  return buffer;
}

char* LSoundTimeToText1NoRounding(const LSoundTime& time, char* buffer) {
  ClockFields f = Split(time.GetTime(), 0);
  tplsnprintf(buffer, kTextSize, "%s%llu:%.2d:%.2d.%.1d", f.sign, f.hours, f.minutes, f.seconds,
              f.milliseconds / 100);
  return buffer;
}
