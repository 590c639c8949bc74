// Four-character codes: the 32-bit names of event classes and kinds, parameters, view kinds,
// control signatures and property tags, first character in the high byte ("ok  " is
// 0x6F6B2020).
#pragma once

#include <cstdint>

namespace platform::ui {

constexpr uint32_t FourCharCode(const char (&text)[5]) {
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
         (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

}  // namespace platform::ui
