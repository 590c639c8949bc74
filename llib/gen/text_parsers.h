// Scanning of zero-terminated text: functions that take the text up to a
// character, a set of characters or a line end, and LStringParserTemplate, a
// read position that moves through a text it does not own. The stop
// character is never part of what is taken.
//
// Forms with a 260-byte buffer keep at most 259 bytes, cut at a character
// boundary (the rest is skipped but counted); string forms keep everything.
#pragma once

#include <cstddef>
#include <type_traits>

#include "llib/gen/string_long.h"

// The n bytes at bytes (zero bytes included) as the string's whole text.
void LStringAssignBytes(LStringLongTemplate<char>& string, const char* bytes, size_t n);

// Each returns the offset at which it stopped: the stop character's or the end's.
size_t LParseGetToCharacter(const char* source, char character, char* buffer);
size_t LParseGetToCharacter(const char* source, char character, LStringLongTemplate<char>& string);
size_t LParseGetToCharacters(const char* source, const char* set, char* buffer);
size_t LParseGetToEndOfLine(const char* source, char* buffer);
size_t LParseGetToEndOfLine(const char* source, LStringLongTemplate<char>& string);

// The whole text is a decimal number: an optional minus sign, then digits with at most one
// decimal symbol ('.' or ',') among them, at least one digit.
bool LParseIsSignedFloat(const char* text);

template <typename T = char>
class LStringParserTemplate {
  static_assert(std::is_same_v<T, char>, "the parser reads UTF-8 text");

public:
  // Null reads as "".
  explicit LStringParserTemplate(const T* text) : position_(text ? text : "") {}

  const T* GetPosition() const { return position_; }
  void SetPosition(const T* position) { position_ = position ? position : ""; }
  bool IsEnd() const { return *position_ == 0; }

  // The text up to the character; the position moves past it (or to the
  // end). True when the character was found.
  bool GetToCharacterAndSkip(T character, LStringLongTemplate<T>& string);
  // The line's text; the position moves past one line end (CR, LF, CR LF or
  // LF CR). False, with an empty string, when the position was at the end.
  bool GetToEndOfLineAndSkip(LStringLongTemplate<T>& string);
  // The text up to the pattern; the position moves past it. Without the
  // pattern (an empty one included) the rest is taken, the position moves to
  // the end and the result is false.
  bool GetToStringAndSkip(const T* pattern, T* buffer);
  bool GetToStringAndSkip(const T* pattern, LStringLongTemplate<T>& string);
  // Moves past the pattern; to the end and false without it.
  bool SkipToStringAndSkip(const T* pattern);
  // Moves to the first character of the set, or to the end (false).
  bool SkipToCharacter(const T* set);

private:
  // Moves past the pattern (or to the end); taken is the length before it.
  bool SkipPastString(const T* pattern, size_t& taken);
  template <typename Out> bool TakeToString(const T* pattern, Out& out);

  const T* position_;
};
