#include "llib/gen/utf8_text.h"

#include <cstring>

namespace {

const unsigned char* Bytes(const char* text) {
  return reinterpret_cast<const unsigned char*>(text ? text : "");
}

// Steps over one character by the lead-byte rule, stopping at a terminator
// inside it; p must not point at the terminator.
const unsigned char* StepCharacter(const unsigned char* p) {
  int n = LGetUTF8CharacterByteCount(*p);
  ++p;
  while (--n > 0 && *p) ++p;
  return p;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int LGetUTF8CharacterByteCount(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return 6;
}

size_t utf8strlen(const char* text) {
  size_t count = 0;
  for (const unsigned char* p = Bytes(text); *p; p = StepCharacter(p)) ++count;
  return count;
}

size_t LCharsetsUTF8CharIndexToByteIndex(const char* text, size_t characterIndex) {
  const unsigned char* start = Bytes(text);
  const unsigned char* p = start;
  for (; characterIndex > 0 && *p; --characterIndex) p = StepCharacter(p);
  return size_t(p - start);
}

size_t utf8strlcpy(char* destination, const char* text, size_t size) {
  if (size == 0) return 0;
  const unsigned char* p = Bytes(text);
  size_t copied = 0;
  while (*p) {
    size_t n = size_t(LGetUTF8CharacterByteCount(*p));
    if (copied + n > size - 1) break;
    // A sequence that the terminator cuts short is not copied.
    size_t present = 1;
    while (present < n && p[present]) ++present;
    if (present < n) break;
    std::memcpy(destination + copied, p, n);
    copied += n;
    p += n;
  }
  destination[copied] = 0;
  return copied;
}

size_t LUTF8CutLength(const char* text, size_t length, size_t maximum) {
  if (length <= maximum) return length;
  const unsigned char* p = Bytes(text);
  size_t cut = maximum;
  // Back over the continuation bytes of a character split at the cut, when
  // a lead byte that announces them starts it.
  for (size_t back = 1; back <= 3 && back <= cut; ++back) {
    unsigned char c = p[cut - back];
    if (IsContinuation(c)) continue;
    if (c >= 0xC0 && size_t(LGetUTF8CharacterByteCount(c)) > back) cut -= back;
    break;
  }
  return cut;
}

size_t LUTF8CopyCut(char* destination, const char* text, size_t maximum) {
  const char* source = text ? text : "";
  size_t n = LUTF8CutLength(source, strnlen(source, maximum + 1), maximum);
  std::memmove(destination, source, n);
  destination[n] = 0;
  return n;
}

int LUTF8DecodeCharacter(const unsigned char* p, uint32_t& codePoint) {
  unsigned char lead = p[0];
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  int n;
  uint32_t c;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0xC2) {
    return 0;  // a continuation byte, or an over-long two-byte form
  } else if (lead < 0xE0) {
    n = 2;
    c = lead & 0x1F;
  } else if (lead < 0xF0) {
    n = 3;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead <= 0xF4) {
    n = 4;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A zero byte fails the range test, so nothing past it is read.
  for (int i = 1; i < n; ++i) {
    unsigned char b = p[i];
    if (i == 1 ? (b < low || b > high) : !IsContinuation(b)) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  codePoint = c;
  return n;
}

int LUTF8EncodeCharacter(uint32_t c, char* out) {
  if (c < 0x80) {
    out[0] = char(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | ((c >> 18) & 0x07));
  out[1] = char(0x80 | ((c >> 12) & 0x3F));
  out[2] = char(0x80 | ((c >> 6) & 0x3F));
  out[3] = char(0x80 | (c & 0x3F));
  return 4;
}

size_t LUTF8ValidPrefixLength(const char* text) {
  const unsigned char* start = Bytes(text);
  const unsigned char* p = start;
  uint32_t c;
  while (*p) {
    int n = LUTF8DecodeCharacter(p, c);
    if (n == 0) break;
    p += n;
  }
  return size_t(p - start);
}
