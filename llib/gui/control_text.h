// Texts handed to controls: UTF-8 taken up to its first invalid sequence (a null text is
// empty), so that what a control shows is always valid text and reads back the same.
#pragma once

#include <string>

#include "llib/gen/utf8_text.h"

inline std::string LValidUTF8Prefix(const char* text) {
  if (text == nullptr)
    return {};
  return std::string(text, LUTF8ValidPrefixLength(text));
}

inline bool LIsValidUTF8(const char* text) { return text != nullptr && text[LUTF8ValidPrefixLength(text)] == 0; }
