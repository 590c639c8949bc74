// URL decoding (form encoding) over any writer of llib/gen/text_writers.h:
// '+' is a space and %XX a byte; decoding stops at the end of the text or at
// a stop character, which it leaves for the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "llib/gen/text_writers.h"
#include "llib/gen/utf8_text.h"

namespace llib_text_decoders {

// A character that is not a hexadecimal digit counts as 0.
inline int HexDigitOrZero(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// A decoded zero byte is dropped; a '%' at the very end is consumed and ends
// the decoding, a '%' with one character after it ends it with both consumed.
// The two characters after a '%' are taken whatever they are.
template <typename W, typename IsStop>
size_t Decode(W& writer, const char* text, IsStop isStop) {
  if (!text) return 0;
  const unsigned char* start = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* p = start;
  while (*p && !isStop(*p)) {
    if (*p == '+') {
      writer.AddCharacter(' ');
      ++p;
    } else if (*p == '%') {
      if (!p[1]) {
        ++p;
        break;
      }
      if (!p[2]) {
        p += 2;
        break;
      }
      char byte = static_cast<char>(HexDigitOrZero(p[1]) * 16 + HexDigitOrZero(p[2]));
      if (byte) writer.AddCharacter(byte);
      p += 3;
    } else {
      // A run of bytes copied as they are goes to the writer at once.
      const unsigned char* run = p;
      while (*p && *p != '+' && *p != '%' && !isStop(*p)) ++p;
      writer.AddCharacters(reinterpret_cast<const char*>(run), static_cast<uint32_t>(p - run));
    }
  }
  return size_t(p - start);
}

// The stop characters of a set, looked up by byte.
struct StopSet {
  explicit StopSet(const char* stops) {
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(stops ? stops : ""); *s; ++s) stop[*s] = true;
  }
  bool operator()(unsigned char c) const { return stop[c]; }
  bool stop[256] = {};
};

}  // namespace llib_text_decoders

// Decodes to the end of the text; returns the source bytes consumed.
template <typename W>
size_t LURIDecodeToWriterDirect(W& writer, const char* text) {
  return llib_text_decoders::Decode(writer, text, [](unsigned char) { return false; });
}

// Decodes up to the stop character (0: to the end).
template <typename W>
size_t LURIDecodeToWriterDirect(W& writer, const char* text, char stop) {
  return llib_text_decoders::Decode(writer, text, [stop](unsigned char c) { return c == static_cast<unsigned char>(stop); });
}

// Decodes up to the first character of the set of stop characters.
template <typename W>
size_t LURIDecodeToWriterDirect(W& writer, const char* text, const char* stops) {
  return llib_text_decoders::Decode(writer, text, llib_text_decoders::StopSet(stops));
}

// The whole text decoded into a 260-byte buffer, cut at 259 bytes (never
// inside a UTF-8 character) and terminated; buffer may be text itself.
// Returns the length.
inline size_t LURIDecode(char* buffer, const char* text) {
  char decoded[261];
  LFixedLengthStringWriterTemplate<char> writer(decoded, 260);
  LURIDecodeToWriterDirect(writer, text);
  size_t n = LUTF8CutLength(decoded, writer.GetLength(), 259);
  std::memcpy(buffer, decoded, n);
  buffer[n] = 0;
  return n;
}
