// Base64 text (alphabet A-Z a-z 0-9 + /) of bytes and back. The settings
// store keeps its passwords in it with '=' padding and a CR LF after every 76
// characters; web signatures and bookmarks use one line without breaks.
#pragma once

#include <cstddef>

#include "llib/gen/arrays.h"
#include "llib/gen/string_long.h"

constexpr unsigned kLBase64NoPadding = 1;
constexpr unsigned kLBase64NoLineBreaks = 2;

// Replaces the string's text. Without kLBase64NoLineBreaks a CR LF follows every
// full line of 76 characters, the last one included. A null data pointer or a
// length of 0 leaves the string empty.
void LBase64Encode(const void* data, size_t length, LStringLongTemplate<char>& string, unsigned flags);

// Replaces the bytes with the decoded ones. Characters outside the alphabet
// (padding, line breaks, anything else) are skipped; a last group of two or
// three characters gives one or two bytes. Stops at the text's terminator.
void LBase64Decode(const char* string, LVector<unsigned char>& bytes);
