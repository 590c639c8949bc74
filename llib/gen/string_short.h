// LStringShortTemplate: the fixed 260-byte string, the library-wide limit for
// paths, names and short texts; it is always terminated and text formatted
// into it is cut at 259 bytes. LStringPrintFormatTemplate marks a format
// argument so that the constructor formats.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "llib/gen/formatter.h"
#include "llib/gen/text_functions.h"
#include "llib/gen/text_writers.h"

template <typename T = char>
struct LStringPrintFormatTemplate {
  explicit LStringPrintFormatTemplate(const T* f) : format(f) {}
  const T* format;
};

template <typename T = char>
class LStringShortTemplate {
  static_assert(std::is_same_v<T, char>, "short strings hold UTF-8 text");

public:
  static constexpr uint32_t kSize = 260;

  LStringShortTemplate() { text_[0] = 0; }
  LStringShortTemplate(LStringPrintFormatTemplate<T> format, ...) {
    va_list arguments;
    va_start(arguments, format);
    Format(format.format, arguments);
    va_end(arguments);
  }

  // Replaces the text; returns its length (at most 259). The arguments after
  // a cut are still read.
  uint32_t sprintf(const T* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    uint32_t length = Format(format, arguments);
    va_end(arguments);
    return length;
  }

  int CompareTo(const T* text) const { return tstrcmp(text_, text); }
  int CompareTo(const LStringShortTemplate& other) const { return tstrcmp(text_, other.text_); }

  const T* GetString() const { return text_; }
  // The 260-byte array, for functions that fill such a buffer.
  T* GetBuffer() { return text_; }
  uint32_t GetLength() const { return static_cast<uint32_t>(tstrlen(text_)); }

private:
  uint32_t Format(const T* format, va_list arguments) {
    // The arguments may read the old text: format into a copy first.
    T result[kSize];
    LFixedLengthStringWriterTemplate<T> writer(result, kSize - 1);
    tplprintf(writer, format, arguments);
    writer.Terminate();
    std::memcpy(text_, result, writer.GetLength() + 1);
    return writer.GetLength();
  }

  T text_[kSize];
};
