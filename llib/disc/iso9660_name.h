// The characters ISO 9660 allows in names and volume labels: upper-case letters, digits
// and "_" (and a space where the caller allows one). Used by the disc name checks and by
// the disc image writer.
#pragma once

#include <cstddef>

// Writes at most length characters of input into output: a-z upper-cased, A-Z, 0-9 and
// "_" kept, a space kept only when allowSpaces, anything else dropped. With terminate one
// place is kept for the terminating zero; without it the rest up to length is filled with
// spaces and no zero is written. Returns the count of characters converted (before the
// zero or the fill).
template <class Char>
size_t LCopyToISO9660(Char* output, const char* input, size_t length, bool allowSpaces, bool terminate);

extern template size_t LCopyToISO9660<char>(char*, const char*, size_t, bool, bool);
