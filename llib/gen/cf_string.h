// LCFString: an owned text in the form the platform's string calls take
// (valid Unicode, kept here as UTF-8), or no text at all; every getter of a
// wrapper without text yields "". LUnicodeString is a text's UTF-16 form and
// LUTF8StringLongRef a non-owning view of a string's text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/string_long.h"

class LCFString {
public:
  LCFString() = default;
  explicit LCFString(const char* utf8) { SetString(utf8); }
  // Code points that no text may hold (surrogates, above U+10FFFF) become U+FFFD.
  explicit LCFString(const wchar_t* text);
  LCFString(const LCFString&) = delete;
  LCFString& operator=(const LCFString&) = delete;

  // Keeps the part of text before its first invalid UTF-8 sequence; null
  // leaves the wrapper without text.
  void SetString(const char* utf8);
  void CreateCopyFrom(const LCFString& other);
  void Release();
  bool IsValid() const { return valid_; }

  void GetString(LStringLongTemplate<char>& string) const;
  // Whole characters, at most size - 1 bytes; nothing for size 0.
  void GetString(char* buffer, size_t size) const;
  void GetString(LStringLongTemplate<wchar_t>& string) const;
  // At most size - 1 characters; nothing for size 0.
  void GetString(wchar_t* buffer, size_t size) const;
  // The text as UTF-8, never null.
  const char* GetUTF8() const { return text_.GetString(); }

private:
  LStringLongTemplate<char> text_;
  bool valid_ = false;
};

// The UTF-16 form of a UTF-8 text (surrogate pairs above U+FFFF), made like
// an LCFString: the part before the first invalid sequence.
class LUnicodeString {
public:
  explicit LUnicodeString(const char* utf8);
  ~LUnicodeString() { delete[] units_; }
  LUnicodeString(const LUnicodeString&) = delete;
  LUnicodeString& operator=(const LUnicodeString&) = delete;

  // Zero-terminated units, never null.
  const unsigned short* GetUnicode() const { return units_; }
  size_t GetLength() const { return length_; }

private:
  unsigned short* units_;
  size_t length_ = 0;
};

class LUTF8StringLongRef {
public:
  explicit LUTF8StringLongRef(const LStringLongTemplate<char>& string) : text_(string.GetString()) {}
  const char* GetString() const { return text_; }

private:
  const char* text_;
};
