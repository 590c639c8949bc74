// Locale-independent conversions between numbers and text: a double with six
// decimals and '.' whatever the process locale (ftotl, SaveToString), the
// forgiving decimal reader ttofl, and the hexadecimal reader atoh.
#pragma once

#include <cstdint>

#include "llib/gen/string_long.h"

// Writes value as "%.6f" with '.' into a buffer of at least 260 bytes (cut at
// 259); returns the characters written.
uint32_t ftotl(char* buffer, double value);
// The same text as the string's whole content.
void SaveToString(LStringLongTemplate<char>& string, double value);

// Reads "[-]digits[.digits]" with '.' as separator: leading bytes 0x01-0x20 are
// skipped and the next one ends the number; a '-' anywhere makes it negative,
// other bytes are skipped, at most six fraction digits count. Null reads as 0.
double ttofl(const char* text);

// The leading hexadecimal digits (either case), no prefix or sign; wraps
// silently past 32 bits.
uint32_t atoh(const char* text);
