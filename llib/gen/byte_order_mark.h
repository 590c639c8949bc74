// The text of a whole text file by its byte-order mark: UTF-16 in either
// byte order becomes UTF-8, a UTF-8 mark is dropped, any other text is taken
// as it is. The loader only reads the file's bytes and hands them here.
#pragma once

#include <cstddef>

#include "llib/gen/string_long.h"

// 0xFE 0xFF: big-endian UTF-16; 0xFF 0xFE: little-endian UTF-16 (an odd last
// byte pairs with a zero byte; a zero unit ends the text; a surrogate that is
// not part of a pair becomes U+FFFD). 0xEF 0xBB 0xBF: the UTF-8 after it.
// Otherwise every byte as it is. False, with the string emptied, only when
// the result is too long for a string.
bool LDecodeTextWithByteOrderMark(const unsigned char* bytes, size_t size, LStringLongTemplate<char>& text);
