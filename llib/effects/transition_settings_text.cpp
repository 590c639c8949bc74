/*
 * Reads and writes blank-separated numbers without consulting the locale. The reader moves a
 * position through the text and stops for good at the first thing that is not a number, so callers
 * can chain reads and test only the last result. The writer appends to a 260-byte buffer, cuts
 * what does not fit, and keeps the text terminated after each addition.
 */
#include "llib/effects/transition_settings_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads a floating-point number at text; the characters it took, or 0.
template <class T>
size_t ReadFloating(const char* text, T& value) {
  const char* start = text;
  // std::from_chars does not accept a leading plus.
  if (*text == '+') ++text;
  char token[64];
  size_t n = 0;
  bool comma = false;
  for (; text[n] && !IsBlank(text[n]) && n < sizeof token; ++n) {
    token[n] = text[n];
    // Only the first comma becomes a point, so "0,25" reads as 0.25, while "1,2,3" gives 1.2 and
    // leaves ",3" unread.
    if (token[n] == ',' && !comma) {
      token[n] = '.';
      comma = true;
    }
  }
  T read{};
  auto result = std::from_chars(token, token + n, read, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(read)) return 0;
  value = read;
  // The comma was replaced one for one, so a distance in token is the same in text; the skipped
  // plus is added.
  return size_t(text - start) + size_t(result.ptr - token);
}

// The sign and digits at text into a magnitude saturating at limit; the
// characters they took, or 0 without a digit.
size_t ReadDigits(const char* text, bool& negative, uint64_t& magnitude, uint64_t limit) {
  const char* p = text;
  negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* digits = p;
  magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + uint64_t(*p - '0');
    // Clamping at each digit keeps the next multiplication by ten within 64 bits for the limits
    // passed here, while the loop still consumes the remaining digits.
    if (magnitude > limit) magnitude = limit;
  }
  return p == digits ? 0 : size_t(p - text);
}

}  // namespace

const char* LTransitionSettingsReader::SkipBlanks() {
  while (IsBlank(*at_)) ++at_;
  return at_;
}

template <class T>
bool LTransitionSettingsReader::ReadFloatingValue(T& value) {
  if (stopped_) return false;
  size_t n = ReadFloating(SkipBlanks(), value);
  // Marks the reader as stopped and returns false in one step, with the caller's value untouched.
  if (n == 0) return !(stopped_ = true);
  at_ += n;
  ++count_;
  return true;
}

bool LTransitionSettingsReader::ReadDouble(double& value) { return ReadFloatingValue(value); }

bool LTransitionSettingsReader::ReadFloat(float& value) { return ReadFloatingValue(value); }

bool LTransitionSettingsReader::ReadInt(int& value) {
  if (stopped_) return false;
  bool negative = false;
  uint64_t magnitude = 0;
  // 2147483648, the magnitude of the lowest int and one more than the highest. A negative number
  // may reach it; a positive one that does becomes 2147483647. It is handled apart because
  // int(magnitude) could not hold it.
  constexpr uint64_t kMost = uint64_t(std::numeric_limits<int>::max()) + 1;
  size_t n = ReadDigits(SkipBlanks(), negative, magnitude, kMost);
  if (n == 0) return !(stopped_ = true);
  if (negative) {
    value = magnitude == kMost ? std::numeric_limits<int>::min() : -int(magnitude);
  } else {
    value = magnitude == kMost ? std::numeric_limits<int>::max() : int(magnitude);
  }
  at_ += n;
  ++count_;
  return true;
}

bool LTransitionSettingsReader::ReadUnsigned(uint32_t& value) {
  if (stopped_) return false;
  bool negative = false;
  uint64_t magnitude = 0;
  size_t n = ReadDigits(SkipBlanks(), negative, magnitude, std::numeric_limits<uint32_t>::max());
  if (n == 0) return !(stopped_ = true);
  // A minus sign wraps modulo 2^32: -5 gives 4294967291.
  value = negative ? uint32_t(0 - uint32_t(magnitude)) : uint32_t(magnitude);
  at_ += n;
  ++count_;
  return true;
}

LTransitionSettingsWriter::LTransitionSettingsWriter(char* buffer) : buffer_(buffer) { buffer_[0] = 0; }

void LTransitionSettingsWriter::Add(const char* text, uint32_t n) {
  // The blank goes before each item but the first. If it takes the last free byte, the item itself
  // is cut to nothing.
  if (length_ > 0 && length_ < 259) buffer_[length_++] = ' ';
  if (n > 259 - length_) n = 259 - length_;
  std::memcpy(buffer_ + length_, text, n);
  length_ += n;
  buffer_[length_] = 0;
}

LTransitionSettingsWriter& LTransitionSettingsWriter::Int(int64_t value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  Add(digits, uint32_t(result.ptr - digits));
  return *this;
}

LTransitionSettingsWriter& LTransitionSettingsWriter::Fixed(double value, int decimals) {
  // Room for the largest double, which has 309 digits before the point, plus sign, point and the
  // few decimals used here.
  char digits[400];
  auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  Add(digits, result.ec == std::errc() ? uint32_t(result.ptr - digits) : 0);
  return *this;
}

LTransitionSettingsWriter& LTransitionSettingsWriter::Text(const char* text) {
  Add(text, uint32_t(strnlen(text, 259)));
  return *this;
}
