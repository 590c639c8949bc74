// UTF-8 text by characters: the lead-byte rule that steps over a character,
// lengths and copies that never split one, and the strict decoding and
// encoding of single characters that the conversions build on.
#pragma once

#include <cstddef>
#include <cstdint>

// The byte count a lead byte announces: below 0xC0 one (a stray continuation
// byte counts as a character of its own), below 0xE0 two, below 0xF0 three,
// below 0xF8 four, below 0xFC five, otherwise six.
int LGetUTF8CharacterByteCount(unsigned char lead);

// Characters by the lead-byte rule; a sequence cut short by the terminator
// counts as one character. Null reads as "".
size_t utf8strlen(const char* text);

// The byte offset of the character with that index, or of the terminator when
// the text has fewer characters.
size_t LCharsetsUTF8CharIndexToByteIndex(const char* text, size_t characterIndex);

// Copies whole characters while the bytes copied stay within size - 1, so a
// sequence cut short by the terminator is left out; always terminates when
// size is at least 1. Returns the bytes copied (0, writing nothing, for size 0).
size_t utf8strlcpy(char* destination, const char* text, size_t size);

// The largest n <= maximum such that the first n of length bytes do not end
// inside a character begun before them (bytes past length are not read).
size_t LUTF8CutLength(const char* text, size_t length, size_t maximum);

// Copies at most maximum bytes of text, cut at a character boundary, and
// terminates; destination must hold maximum + 1 bytes. Returns the bytes copied.
size_t LUTF8CopyCut(char* destination, const char* text, size_t maximum);

// Decodes the well-formed sequence at p (the table of the Unicode standard:
// no over-long form, no surrogate, nothing above U+10FFFF, no sequence cut
// short by a zero byte). Returns its byte count with the code point in
// codePoint, or 0 when the bytes at p are not well formed. Never reads past a
// zero byte.
int LUTF8DecodeCharacter(const unsigned char* p, uint32_t& codePoint);

// Writes code point c (at most 0x10FFFF; surrogates are encoded like any other
// value) as 1 to 4 bytes; returns the count.
int LUTF8EncodeCharacter(uint32_t c, char* out);

// The bytes of text before its first sequence that is not well formed.
size_t LUTF8ValidPrefixLength(const char* text);
