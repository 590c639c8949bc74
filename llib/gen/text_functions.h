// Functions on zero-terminated texts that the library calls instead of the
// platform's string functions: lengths, copies, comparisons, lower-casing and
// the in-place trimming and clean-up routines. A null text reads as "".
#pragma once

#include <cstddef>
#include <type_traits>

size_t tstrlen(const char* text);
size_t tstrlen(const wchar_t* text);  // in 32-bit characters
size_t tstrbytes(const char* text);
size_t lstrlen(const char* text);
size_t lstrlen(const unsigned short* text);  // in 16-bit units
size_t lstrlen(const wchar_t* text);

// Copies text (null as "") into destination and returns destination.
char* tstrcpy(char* destination, const char* text);
wchar_t* tstrcpy(wchar_t* destination, const wchar_t* text);

// Byte-wise (character-wise) comparison: negative, 0 or positive.
int tstrcmp(const char* a, const char* b);
int tstrcmp(const wchar_t* a, const wchar_t* b);
// Comparison that ignores the case of ASCII letters only.
int tstricmp(const char* a, const char* b);

// Lowers 'A'-'Z' in place; bytes from 0x80 (parts of UTF-8 sequences) stay.
char* strlwr(char* text);

// In-place trims, each returning text. "Spaces" are 0x20 only, "white space"
// the bytes 0x01 to 0x20, "formatting" the control bytes 0x01 to 0x1F.
template <typename T> T* LStringTrim(T* text);
template <typename T> T* LStringRemoveLeadingSpaces(T* text);
template <typename T> T* LStringRemoveTrailingSpaces(T* text);
template <typename T> T* LStringRemoveLeadingWhiteSpace(T* text);
template <typename T> T* LStringRemoveTrailingWhiteSpace(T* text);
template <typename T> T* LStringTrimWhiteSpace(T* text);
template <typename T> T* LStringRemoveLeadingFormatting(T* text);
template <typename T> T* LStringRemoveTrailingFormatting(T* text);
template <typename T> T* LStringTrimFormatting(T* text);
// Every white-space byte becomes a space, then each run of spaces one space;
// a run at either end keeps its one space.
template <typename T> T* LStringCondenseWhiteSpace(T* text);
// Removes every c (c == 0 does nothing).
template <typename T> T* LStringRemoveChar(T* text, std::type_identity_t<T> c);

// Fills a length-prefixed array (byte 0 the length, then the characters and
// a zero) for platform calls that take such strings. At most N - 3 characters
// (253 for the usual 256-byte array) are kept; the length byte counts those.
template <size_t N>
void LCopyToStr(unsigned char (&destination)[N], const char* text) {
  static_assert(N >= 3 && N <= 258, "the length must fit in the first byte");
  size_t n = 0;
  if (text) {
    while (n < N - 3 && text[n]) {
      destination[1 + n] = static_cast<unsigned char>(text[n]);
      ++n;
    }
  }
  destination[1 + n] = 0;
  destination[0] = static_cast<unsigned char>(n);
}
