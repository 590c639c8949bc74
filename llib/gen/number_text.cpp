/*
 * Converts between numbers and text without consulting the process locale. All writing ends in the
 * ftotl that takes a number of decimals. The readers differ in strictness: ttofl skips what it
 * does not know and always answers a number, LScanDecimal rewrites the text into a work buffer and
 * can report failure, and atoh stops at the first byte that is no hexadecimal digit.
 */
#include "llib/gen/number_text.h"

#include <charconv>
#include <cstring>

#include "llib/gen/formatter.h"

uint32_t ftotl(char* buffer, double value) { return ftotl(buffer, value, 6); }

uint32_t ftotl(char* buffer, double value, int decimals) {
  // to_chars formats as printf does in the "C" locale, whatever LC_NUMERIC
  // the user's locale set; %f of the largest double needs 317 characters.
  char work[400];
  if (decimals < 0) decimals = 0;
  // Keeps the longest result within work: sign, 309 digits, point and 17 decimals make 328
  // characters.
  if (decimals > 17) decimals = 17;
  auto result = std::to_chars(work, work + sizeof work, value, std::chars_format::fixed, decimals);
  size_t n = result.ec == std::errc() ? size_t(result.ptr - work) : 0;
  if (n > 259) n = 259;
  std::memcpy(buffer, work, n);
  buffer[n] = 0;
  return static_cast<uint32_t>(n);
}

void SaveToString(LStringLongTemplate<char>& string, double value) {
  char text[260];
  ftotl(text, value);
  sprintf(string, "%s", text);
}

double ttofl(const char* text) {
  if (!text) return 0;
  // The lower bound of 1 keeps the terminator from counting as white, which ends the skipping loop
  // on a blank text.
  auto white = [](unsigned char c) { return c >= 1 && c <= 0x20; };
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (white(*p)) ++p;

  // Digit strings read as unsigned 64-bit numbers; more digits than fit saturate.
  uint64_t integer = 0, fraction = 0;
  uint32_t integerDigits = 0, fractionDigits = 0;
  bool negative = false, inFraction = false;
  auto add = [](uint64_t value, unsigned char digit) {
    uint64_t d = digit - '0';
    // Compared before multiplying, so the product itself cannot overflow.
    return value > (UINT64_MAX - d) / 10 ? UINT64_MAX : value * 10 + d;
  };
  for (; *p && !white(*p); ++p) {
    unsigned char c = *p;
    if (c >= '0' && c <= '9') {
      if (inFraction) {
        fraction = add(fraction, c);
        // The sixth fraction digit ends the reading: "3.1415926" leaves 141592 over a scale of
        // 1000000, cut and not rounded.
        if (++fractionDigits == 6) break;
      } else if (integerDigits < 259) {
        integer = add(integer, c);
        ++integerDigits;
      }
    } else if (c == '.') {
      inFraction = true;
    } else if (c == '-') {
      negative = true;
    }
  }
  double scale = 1;
  for (uint32_t i = 0; i < fractionDigits; ++i) scale *= 10;
  double value = double(integer) + double(fraction) / scale;
  return negative ? -value : value;
}

bool LScanDecimal(const char* text, double& value) {
  if (!text) return false;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  // from_chars takes neither a '+' nor a ','; the number's own characters are copied.
  char work[400];
  size_t n = 0;
  if (*p == '+' || *p == '-') {
    if (*p == '-') work[n++] = '-';
    ++p;
  }
  bool separator = false;
  for (; *p && n < sizeof work - 1; ++p) {
    char c = *p;
    // Either separator is stored as '.', and a second one ends the number, so "1.5,5" reads as
    // 1.5.
    if ((c == '.' || c == ',') && !separator) {
      separator = true;
      work[n++] = '.';
    } else if ((c >= '0' && c <= '9') || c == 'e' || c == 'E' ||
               ((c == '+' || c == '-') && n > 0 && (work[n - 1] == 'e' || work[n - 1] == 'E'))) {
      work[n++] = c;
    } else {
      break;
    }
  }
  double scanned = 0;
  auto result = std::from_chars(work, work + n, scanned, std::chars_format::general);
  // Also refuses a number beyond the range of double; value is assigned only after this check.
  if (result.ec != std::errc() || result.ptr == work) return false;
  value = scanned;
  return true;
}

uint32_t atoh(const char* text) {
  if (!text) return 0;
  uint32_t value = 0;
  for (const char* p = text;; ++p) {
    char c = *p;
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = uint32_t(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = uint32_t(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = uint32_t(c - 'A' + 10);
    } else {
      break;
    }
    value = value * 16 + digit;
  }
  return value;
}
