/*
 * Adds up the encoded length byte by byte without building the encoded text; a null text counts 0,
 * like an empty one.
 */
#include "llib/net/youtube_tag.h"

size_t LYouTubeTagGetPreparedLength(const char* text) {
  size_t length = 0;
  for (const char* p = text; p && *p; ++p) {
    switch (*p) {
      case '&':
        length += 5;
        break;
      case '<':
      case '>':
        length += 4;
        break;
      case '"':
        length += 6;
        break;
      default:
        length += 1;
        break;
    }
  }
  return length;
}
