#include "llib/gen/unicode_conversion.h"

#include <cstring>

#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"

namespace {

// The UTF-8 decoding shared by the 32-bit and the 16-bit destinations.
template <typename Unit>
int DecodeUTF8(Unit* destination, const char* text, size_t count) {
  if (count == 0) return 1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  size_t taken = 0, out = 0;
  while (*p) {
    // Counting source bytes bounds the output: each character takes at least one.
    taken += size_t(LGetUTF8CharacterByteCount(*p));
    if (taken >= count) {
      destination[out] = 0;
      return 1;
    }
    uint32_t c;
    int n = LUTF8DecodeCharacter(p, c);
    if (n == 0) {
      destination[out] = 0;
      return 2;
    }
    destination[out++] = static_cast<Unit>(c);
    p += n;
  }
  destination[out] = 0;
  return 0;
}

// The UTF-8 encoding shared by the 32-bit and the 16-bit sources.
template <typename Unit>
int EncodeUTF8(char* destination, const Unit* text, size_t count) {
  if (count == 0) return 1;
  int result = 0;
  size_t out = 0;
  for (const Unit* p = text; p && *p; ++p) {
    uint32_t c = static_cast<uint32_t>(*p);
    if constexpr (sizeof(Unit) == 2) c &= 0xFFFF;
    if (c > 0x10FFFF) {
      c = 0xFFFD;
      result = 2;
    }
    char bytes[4];
    size_t n = size_t(LUTF8EncodeCharacter(c, bytes));
    if (n > count - 1 - out) {
      destination[out] = 0;
      return 1;
    }
    std::memcpy(destination + out, bytes, n);
    out += n;
  }
  destination[out] = 0;
  return result;
}

template <typename To, typename From>
int CopyUnits(To* destination, const From* text, size_t count, uint32_t mask) {
  if (count == 0) return 1;
  size_t out = 0;
  for (const From* p = text; p && *p; ++p) {
    if (out == count - 1) {
      destination[out] = 0;
      return 1;
    }
    destination[out++] = static_cast<To>(static_cast<uint32_t>(*p) & mask);
  }
  destination[out] = 0;
  return 0;
}

}  // namespace

int LCopyUTF32FromUTF8Native(wchar_t* destination, const char* text, size_t count) {
  return DecodeUTF8(destination, text, count);
}

int LCopyUTF8FromUTF32Native(char* destination, const wchar_t* text, size_t count) {
  return EncodeUTF8(destination, text, count);
}

int LCopyUnicodeFromUTF8(unsigned short* destination, const char* text, size_t count) {
  return DecodeUTF8(destination, text, count);
}

int LCopyUTF8FromUnicode(char* destination, const unsigned short* text, size_t count) {
  return EncodeUTF8(destination, text, count);
}

int LCopyUnicodeFromUTF32(unsigned short* destination, const wchar_t* text, size_t count) {
  return CopyUnits(destination, text, count, 0xFFFF);
}

int LCopyUTF32FromUnicode(wchar_t* destination, const unsigned short* text, size_t count) {
  return CopyUnits(destination, text, count, 0xFFFF);
}

bool LCopyFromUnicode(LStringLongTemplate<char>& string, const unsigned short* text) {
  string = "";
  // Three bytes per unit at most.
  uint64_t size = uint64_t(lstrlen(text)) * 3 + 1;
  if (size >= UINT32_MAX) return false;
  string.GrowToSize(static_cast<uint32_t>(size));
  LCopyUTF8FromUnicode(string.GetBuffer(), text, size);
  string.UpdateLength();
  return true;
}

size_t LCopyToBigEndianUnicode(unsigned short* destination, const unsigned short* text, size_t count,
                               bool terminate) {
  auto* bytes = reinterpret_cast<unsigned char*>(destination);
  size_t i = 0;
  for (; i < count && text && text[i]; ++i) {
    bytes[2 * i] = static_cast<unsigned char>(text[i] >> 8);
    bytes[2 * i + 1] = static_cast<unsigned char>(text[i] & 0xFF);
  }
  if (terminate) {
    destination[i] = 0;
    return i;
  }
  for (; i < count; ++i) {
    bytes[2 * i] = 0x00;
    bytes[2 * i + 1] = 0x20;
  }
  return count;
}
