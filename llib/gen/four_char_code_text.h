// A four-character code as text: its four bytes, first the most significant, with each
// zero byte shown as a space, and a terminator.
#pragma once

#include <cstdint>

inline void LGetFourCharCode(uint32_t code, char (&text)[5]) {
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    text[i] = c == 0 ? ' ' : c;
  }
  text[4] = 0;
}
