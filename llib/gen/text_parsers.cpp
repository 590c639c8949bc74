/*
 * Takes pieces of text up to a stop: the length of the piece is found first, then the piece is
 * stored in a 260-byte buffer or a string, and the full length is returned or used to advance,
 * even where the buffer kept less. The parser's methods share one position. They move it only
 * forward and never beyond the terminator, so at the end of the text further calls take nothing
 * and return false.
 */
#include "llib/gen/text_parsers.h"

#include <cstring>

#include "llib/gen/text_writers.h"
#include "llib/gen/utf8_text.h"

namespace {

const char* Text(const char* source) { return source ? source : ""; }

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Up to 259 of the n bytes at text into a 260-byte buffer, at a character boundary.
void CopyToBuffer(char* buffer, const char* text, size_t n) {
  n = LUTF8CutLength(text, n, 259);
  std::memmove(buffer, text, n);
  // The limit of 259 leaves the last of the 260 bytes for this zero.
  buffer[n] = 0;
}

// The two Store overloads let TakeToString serve buffers and strings with one body.
void Store(char* buffer, const char* text, size_t n) { CopyToBuffer(buffer, text, n); }
void Store(LStringLongTemplate<char>& string, const char* text, size_t n) { LStringAssignBytes(string, text, n); }

size_t ToCharacter(const char* text, char character) {
  const char* stop = std::strchr(text, character);  // the terminator when character is 0
  return stop ? size_t(stop - text) : std::strlen(text);
}

size_t ToLineEnd(const char* text) { return std::strcspn(text, "\r\n"); }

}  // namespace

void LStringAssignBytes(LStringLongTemplate<char>& string, const char* bytes, size_t n) {
  // The capacity is n + 1 in 32 bits; with n equal to UINT32_MAX it would wrap to 0.
  if (n >= UINT32_MAX) LStringLongTemplateTooLong();
  // A new string first: bytes may lie in the string's own text.
  LStringLongTemplate<char> result(static_cast<uint32_t>(n + 1));
  {
    LStringLongTemplateWriter<char> writer(result);
    writer.AddCharacters(bytes, static_cast<uint32_t>(n));
    writer.Terminate();
  }
  string.Assign(result);
}

// The offset points at the stop character, not behind it: "a,b" with ',' returns 1, and the caller
// has to step over the comma.
size_t LParseGetToCharacter(const char* source, char character, char* buffer) {
  const char* text = Text(source);
  size_t n = ToCharacter(text, character);
  CopyToBuffer(buffer, text, n);
  return n;
}

size_t LParseGetToCharacter(const char* source, char character, LStringLongTemplate<char>& string) {
  const char* text = Text(source);
  size_t n = ToCharacter(text, character);
  LStringAssignBytes(string, text, n);
  return n;
}

size_t LParseGetToCharacters(const char* source, const char* set, char* buffer) {
  const char* text = Text(source);
  // A null set reads as empty, so the whole text is taken.
  size_t n = std::strcspn(text, Text(set));
  CopyToBuffer(buffer, text, n);
  return n;
}

size_t LParseGetToEndOfLine(const char* source, char* buffer) {
  const char* text = Text(source);
  size_t n = ToLineEnd(text);
  CopyToBuffer(buffer, text, n);
  return n;
}

size_t LParseGetToEndOfLine(const char* source, LStringLongTemplate<char>& string) {
  const char* text = Text(source);
  size_t n = ToLineEnd(text);
  LStringAssignBytes(string, text, n);
  return n;
}

template <typename T>
bool LStringParserTemplate<T>::SkipPastString(const T* pattern, size_t& taken) {
  // strstr finds an empty pattern at once, without moving forward, so null and empty patterns are
  // sorted out here as not found.
  const T* found = pattern && *pattern ? std::strstr(position_, pattern) : nullptr;
  taken = found ? size_t(found - position_) : std::strlen(position_);
  // taken must be computed before this line, while position_ is still the start. For "ab--cd" and
  // "--", taken is 2 and the position ends at "cd".
  position_ = found ? found + std::strlen(pattern) : position_ + taken;
  return found != nullptr;
}

template <typename T>
bool LStringParserTemplate<T>::GetToCharacterAndSkip(T character, LStringLongTemplate<T>& string) {
  size_t n = ToCharacter(position_, character);
  LStringAssignBytes(string, position_, n);
  position_ += n;
  // The terminator is not stepped over. Asking for character 0 therefore takes the rest and
  // returns false.
  if (!*position_) return false;
  ++position_;
  return true;
}

template <typename T>
bool LStringParserTemplate<T>::GetToEndOfLineAndSkip(LStringLongTemplate<T>& string) {
  // Tells the end of the text from an empty line: "a\n\nb" yields "a", "" and "b", then false.
  // "a\n" yields only "a".
  if (!*position_) {
    string = "";
    return false;
  }
  size_t n = ToLineEnd(position_);
  LStringAssignBytes(string, position_, n);
  position_ += n;
  if (IsLineEnd(*position_)) {
    T first = *position_++;
    // A second line-end byte belongs to the same line end only if it differs from the first, so CR
    // LF is skipped whole while LF LF leaves an empty line.
    if (IsLineEnd(*position_) && *position_ != first) ++position_;
  }
  return true;
}

template <typename T>
template <typename Out>
bool LStringParserTemplate<T>::TakeToString(const T* pattern, Out& out) {
  // SkipPastString moves position_, so the start is kept for storing the piece afterwards.
  const T* start = position_;
  size_t n;
  bool found = SkipPastString(pattern, n);
  Store(out, start, n);
  return found;
}

template <typename T>
bool LStringParserTemplate<T>::GetToStringAndSkip(const T* pattern, T* buffer) {
  return TakeToString(pattern, buffer);
}

template <typename T>
bool LStringParserTemplate<T>::GetToStringAndSkip(const T* pattern, LStringLongTemplate<T>& string) {
  return TakeToString(pattern, string);
}

template <typename T>
bool LStringParserTemplate<T>::SkipToStringAndSkip(const T* pattern) {
  size_t n;
  return SkipPastString(pattern, n);
}

template <typename T>
bool LStringParserTemplate<T>::SkipToCharacter(const T* set) {
  position_ += std::strcspn(position_, Text(set));
  return *position_ != 0;
}

// "-1,5", "5." and ".5" pass. "-" fails for want of a digit, "1.2.3" at its second separator, and
// "+1", "1e5" or a blank at the first character not allowed.
bool LParseIsSignedFloat(const char* text) {
  if (text == nullptr) return false;
  if (*text == '-') ++text;
  bool digit = false, separator = false;
  for (; *text != 0; ++text) {
    if (*text >= '0' && *text <= '9') {
      digit = true;
    } else if ((*text == '.' || *text == ',') && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  return digit;
}

template class LStringParserTemplate<char>;
