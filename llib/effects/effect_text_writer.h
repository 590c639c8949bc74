// Writes the pieces of effect-model texts (keyframed values, items, chains)
// into a string: the very bytes of the formatter's %d, %U and of ftotl, put
// down directly. Chain texts are rebuilt for every render-state comparison,
// and reading a format for each piece costs more than the text itself.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>

#include "llib/gen/number_text.h"
#include "llib/gen/string_long.h"
#include "llib/gen/text_encoders.h"
#include "llib/gen/text_writers.h"

class LEffectTextWriter {
public:
  // Replaces the string's text, keeping its buffer for the new one.
  explicit LEffectTextWriter(LStringLongTemplate<char>& text) : writer_((Empty(text), text)) {}
  ~LEffectTextWriter() { writer_.Terminate(); }
  LEffectTextWriter(const LEffectTextWriter&) = delete;
  LEffectTextWriter& operator=(const LEffectTextWriter&) = delete;

  LEffectTextWriter& Text(const char* text) {
    writer_.AddCharacters(text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
  }
  LEffectTextWriter& Char(char c) {
    writer_.AddCharacter(c);
    return *this;
  }
  // "%d"
  LEffectTextWriter& Int(int64_t value) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    writer_.AddCharacters(digits, static_cast<uint32_t>(result.ptr - digits));
    return *this;
  }
  // Six decimals with '.' (ftotl).
  LEffectTextWriter& Number(double value) {
    char digits[260];
    writer_.AddCharacters(digits, ftotl(digits, value));
    return *this;
  }
  // "%U"
  LEffectTextWriter& Encoded(const char* text) {
    LURIEncodeToWriter(writer_, text);
    return *this;
  }
  // "&name=" (no '&' when first), or "&name%d=".
  LEffectTextWriter& Field(const char* name, bool first = false) {
    if (!first) writer_.AddCharacter('&');
    Text(name);
    writer_.AddCharacter('=');
    return *this;
  }
  LEffectTextWriter& Field(const char* prefix, int index) {
    writer_.AddCharacter('&');
    Text(prefix);
    Int(index);
    writer_.AddCharacter('=');
    return *this;
  }

private:
  static void Empty(LStringLongTemplate<char>& text) {
    if (char* buffer = text.GetBuffer()) {
      buffer[0] = 0;
      text.UpdateLength();
    }
  }

  LStringLongTemplateAppender<char> writer_;
};
