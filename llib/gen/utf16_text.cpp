/*
 * Converts between UTF-8 and UTF-16 one code point at a time, with U+FFFD standing in for input
 * that cannot be paired or decoded.
 */
#include "llib/gen/utf16_text.h"

#include "llib/gen/utf8_text.h"

int LUTF16EncodeCharacter(uint32_t c, char16_t* out) {
  if (c < 0x10000) {
    out[0] = char16_t(c);
    return 1;
  }
  // U+1F600 leaves 0xF600 here, whose upper bits 0x3D give 0xD83D and lower ten bits 0x200 give
  // 0xDE00.
  c -= 0x10000;
  out[0] = char16_t(0xD800 + (c >> 10));
  out[1] = char16_t(0xDC00 + (c & 0x3FF));
  return 2;
}

std::u16string LUTF16FromUTF8(const char* text, size_t length) {
  std::u16string out;
  if (!text) return out;
  out.reserve(length);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + length;
  while (p < end && *p) {
    uint32_t c = 0;
    int n = LUTF8DecodeCharacter(p, c);
    // Decoding resumes one byte later, so E2 82 cut off by length yields two replacement
    // characters.
    if (n == 0 || p + n > end) {
      c = kLReplacementCharacter;
      n = 1;
    }
    char16_t units[2];
    out.append(units, size_t(LUTF16EncodeCharacter(c, units)));
    p += n;
  }
  return out;
}

void LAppendUTF8FromUTF16(std::string& out, const char16_t* units, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = units[i];
    if (LIsHighSurrogate(c) && i + 1 < count && LIsLowSurrogate(units[i + 1])) {
      c = LUTF16JoinSurrogates(c, units[++i]);
    } else if (LIsHighSurrogate(c) || LIsLowSurrogate(c)) {
      c = kLReplacementCharacter;
    }
    char bytes[4];
    out.append(bytes, size_t(LUTF8EncodeCharacter(c, bytes)));
  }
}
