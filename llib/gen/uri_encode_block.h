// URL encoding of a block of bytes at once, the inner loop of every %U: render states
// nest encoded texts in encoded texts, megabytes of them for a long sequence. Sixteen
// bytes go at a time where the processor has AVX2, else one at a time by a table; both
// give what the byte-wise encoder of text_encoders.h gives.
#pragma once

#include <cstddef>

// Encodes n bytes (none of them 0) into out, which has room for 3 x n + 16 characters;
// the characters written, no terminator.
size_t LURIEncodeBlock(char* out, const unsigned char* in, size_t n);

using LURIEncodeBlockFunction = size_t (*)(char* out, const unsigned char* in, size_t n);
// The table form, or with vector the sixteen-byte form (null without AVX2).
LURIEncodeBlockFunction LURIEncodeBlockFor(bool vector);
