// The library's own printf-style formatter, over any writer of
// llib/gen/text_writers.h. Besides the platform's number conversions it has
// %H (HTML-encoded text), %J (JSON-escaped text) and %U (URL-encoded text);
// %s of a null text prints nothing, and widths apply to numbers only.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "llib/gen/string_long.h"
#include "llib/gen/text_writers.h"

// Formats into writer without terminating; returns the writer's length after
// formatting (the whole text for an appender). A null format writes nothing.
// Instances exist for the three writers of char.
template <typename W>
uint32_t tplprintf(W& writer, const char* format, va_list arguments);

// Into a buffer of size bytes (cut at size - 1), terminated; returns the length.
// A size of 0 writes nothing.
uint32_t tplsnprintf(char* buffer, size_t size, const char* format, ...);
// Into a writer that the caller set up, without terminating.
uint32_t tplwprintf(LFixedLengthStringWriterTemplate<char>& writer, const char* format, ...);

// Replace the string's text (capacity at least 260), or add to its end;
// return the string's length. Arguments may point into the string's own text.
uint32_t sprintf(LStringLongTemplate<char>& string, const char* format, ...);
uint32_t tsprintfappend(LStringLongTemplate<char>& string, const char* format, ...);
uint32_t vsprintf(LStringLongTemplate<char>& string, const char* format, va_list arguments);
uint32_t vtsprintfappend(LStringLongTemplate<char>& string, const char* format, va_list arguments);
