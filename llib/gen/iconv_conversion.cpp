/*
 * Runs one iconv conversion per call into a caller's buffer, reporting whether all the text got
 * through.
 */
#include "llib/gen/iconv_conversion.h"

#include <iconv.h>

#include <cstring>

bool LCopyIconvFixedLength(char* destination, size_t size, const char* text, const char* to, const char* from) {
  // Returns before size - 1 below could wrap around.
  if (size == 0) return false;
  destination[0] = 0;
  iconv_t conversion = iconv_open(to, from);
  if (conversion == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(text ? text : "");
  size_t inLeft = std::strlen(in);
  char* out = destination;
  // The last byte is kept for the terminator, so a stopped conversion ends terminated.
  size_t outLeft = size - 1;
  // The second call, without input, writes out what a stateful character set still holds; it is
  // skipped once the first has failed.
  bool complete = iconv(conversion, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                  iconv(conversion, nullptr, nullptr, &out, &outLeft) != size_t(-1);
  iconv_close(conversion);
  *out = 0;
  return complete && inLeft == 0;
}

bool LCopyFromISO88591(char* destination, const char* text) {
  return LCopyIconvFixedLength(destination, 260, text, "UTF-8", "ISO-8859-1");
}
