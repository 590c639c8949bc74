// UTF-16 text with surrogate pairs, as text engines and RTF's \u words count it: code
// points split into units and joined back, and whole texts converted from and to UTF-8.
// Bytes that are not well-formed UTF-8, and surrogates without their partner, become
// U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr uint32_t kLReplacementCharacter = 0xFFFD;

inline bool LIsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool LIsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes the code point (at most U+10FFFF) as one or two units; returns the count.
int LUTF16EncodeCharacter(uint32_t codePoint, char16_t* out);
inline uint32_t LUTF16JoinSurrogates(uint32_t high, uint32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The first length bytes of text (it stops earlier at a zero byte).
std::u16string LUTF16FromUTF8(const char* text, size_t length);
void LAppendUTF8FromUTF16(std::string& out, const char16_t* units, size_t count);
