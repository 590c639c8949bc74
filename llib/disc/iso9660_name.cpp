/*
 * Filters a string down to the characters ISO 9660 allows, one byte at a time, so the bytes of a
 * multi-byte UTF-8 character are all dropped.
 */
#include "llib/disc/iso9660_name.h"

template <class Char>
size_t LCopyToISO9660(Char* output, const char* input, size_t length, bool allowSpaces, bool terminate) {
  if (output == nullptr || length == 0) return 0;
  // Keeping one place back means that output[n] below stays within length.
  size_t room = terminate ? length - 1 : length;
  size_t n = 0;
  for (const char* p = input ? input : ""; *p != '\0' && n < room; ++p) {
    char c = *p;
    if (c >= 'a' && c <= 'z') {
      output[n++] = static_cast<Char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || (c == ' ' && allowSpaces)) {
      output[n++] = static_cast<Char>(c);
    }
  }
  size_t converted = n;
  if (terminate) {
    output[n] = 0;
  } else {
    while (n < length) output[n++] = static_cast<Char>(' ');
  }
  return converted;
}

template size_t LCopyToISO9660<char>(char*, const char*, size_t, bool, bool);
