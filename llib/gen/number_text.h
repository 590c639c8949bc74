// Locale-independent conversions between numbers and text: a double with six
// decimals and '.' whatever the process locale (ftotl, SaveToString), the
// forgiving decimal reader ttofl, the scanner LScanDecimal, and the hexadecimal
// reader atoh.
#pragma once

#include <cstdint>

#include "llib/gen/string_long.h"

// Writes value as "%.6f" with '.' into a buffer of at least 260 bytes (cut at
// 259); returns the characters written.
uint32_t ftotl(char* buffer, double value);
// The same with decimals (0 to 17) fraction digits: "%.16f" is ftotl(buffer, value, 16).
uint32_t ftotl(char* buffer, double value, int decimals);
// The same text as the string's whole content.
void SaveToString(LStringLongTemplate<char>& string, double value);

// Reads "[-]digits[.digits]" with '.' as separator: leading bytes 0x01-0x20 are
// skipped and the next one ends the number; a '-' anywhere makes it negative,
// other bytes are skipped, at most six fraction digits count. Null reads as 0.
double ttofl(const char* text);

// Reads a number as "%lf" scans one, but with '.' or ',' as decimal separator whatever
// the process locale, so that texts written on a machine with either still read: leading
// white space is skipped, then a sign, digits, one separator, digits and an exponent.
// False, with value untouched, when no number begins there.
bool LScanDecimal(const char* text, double& value);

// The leading hexadecimal digits (either case), no prefix or sign; wraps
// silently past 32 bits.
uint32_t atoh(const char* text);
