// Conversions between UTF-8 and the other forms of text: 32-bit characters
// (wchar_t), 16-bit units (one unit per character of the Basic Multilingual
// Plane, no surrogate pairs: above U+FFFF only the low 16 bits are kept), and
// big-endian 16-bit units for disc structures.
//
// count is the destination's size in its own units, terminator included.
// Results: 0 complete, 1 destination too small (or count 0), 2 invalid input
// or a replaced character. A destination with count >= 1 is always terminated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/string_long.h"

// Converts characters while the source bytes taken, the next character's
// included, stay below count; invalid input (an over-long form, a surrogate,
// a value above U+10FFFF, a sequence cut short) ends the output after the
// characters before it.
int LCopyUTF32FromUTF8Native(wchar_t* destination, const char* text, size_t count);
inline int LCopyUTF32FromUTF8(wchar_t* destination, const char* text, size_t count) {
  return LCopyUTF32FromUTF8Native(destination, text, count);
}

// count is the destination's size in bytes; only whole characters are
// written. A character above U+10FFFF (or a negative one) becomes U+FFFD.
int LCopyUTF8FromUTF32Native(char* destination, const wchar_t* text, size_t count);
inline int LCopyUTF8FromUTF32(char* destination, const wchar_t* text, size_t count) {
  return LCopyUTF8FromUTF32Native(destination, text, count);
}

// As LCopyUTF32FromUTF8, keeping the low 16 bits of each character.
int LCopyUnicodeFromUTF8(unsigned short* destination, const char* text, size_t count);

// Each unit is a character of its own (a surrogate becomes three bytes);
// count is the destination's size in bytes, only whole characters are written.
int LCopyUTF8FromUnicode(char* destination, const unsigned short* text, size_t count);

// At most count - 1 units; the narrowing keeps the low 16 bits.
int LCopyUnicodeFromUTF32(unsigned short* destination, const wchar_t* text, size_t count);
int LCopyUTF32FromUnicode(wchar_t* destination, const unsigned short* text, size_t count);

// The whole 16-bit text as the string's UTF-8 text; false, with the string
// left empty, when the result could not be held by a string.
bool LCopyFromUnicode(LStringLongTemplate<char>& string, const unsigned short* text);

// Stores the units as big-endian byte pairs until a zero unit or count units.
// With terminate, a zero unit follows (the destination needs count + 1 units)
// and the units copied are returned; without it the rest up to count is
// filled with big-endian spaces and count is returned.
size_t LCopyToBigEndianUnicode(unsigned short* destination, const unsigned short* text, size_t count,
                               bool terminate);
