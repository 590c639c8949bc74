// LStringLongTemplate: the library's growable heap string (UTF-8 in char, or
// 32-bit characters in wchar_t). It may have no buffer at all; every reading
// operation then sees "". Copies allocate exactly what they need, and so do
// appends to a short text; a longer text that an append outgrows doubles.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

template <typename T> class LStringLongTemplateWriter;
template <typename T> class LStringLongTemplateAppender;

template <typename T>
class LStringLongTemplate {
public:
  LStringLongTemplate() = default;
  LStringLongTemplate(const T* text);
  // An empty text with room for n characters, terminator included (n >= 1).
  explicit LStringLongTemplate(uint32_t n);
  LStringLongTemplate(const LStringLongTemplate& other);
  LStringLongTemplate(LStringLongTemplate&& other) noexcept { Assign(other); }
  ~LStringLongTemplate() { delete[] buffer_; }

  // Safe when text points into this string's own buffer.
  LStringLongTemplate& operator=(const T* text);
  LStringLongTemplate& operator=(const LStringLongTemplate& other);
  LStringLongTemplate& operator=(LStringLongTemplate&& other) noexcept {
    Assign(other);
    return *this;
  }

  // Takes over other's buffer; other is left without one.
  void Assign(LStringLongTemplate& other) noexcept;
  // count characters of text from offset; no buffer when that is nothing.
  void AssignSubString(const T* text, size_t offset, size_t count);
  void Append(const T* text);
  void Append(const LStringLongTemplate& other);
  // Makes room for n characters, terminator included; never shrinks.
  void GrowToSize(uint32_t n);
  // Sets the length from the terminator in the buffer; returns it.
  uint32_t UpdateLength();

  int CompareTo(const T* text) const;
  int CompareTo(const LStringLongTemplate& other) const;
  bool Equals(const LStringLongTemplate& other) const;

  // The text; never null ("" without a buffer).
  const T* GetString() const { return buffer_ ? buffer_ : Empty(); }
  // The buffer itself, null when there is none.
  T* GetBuffer() { return buffer_; }
  uint32_t GetLength() const { return length_; }
  uint32_t GetCapacity() const { return capacity_; }
  bool IsEmpty() const { return length_ == 0; }

  // In-place edits of UTF-8 text. All but ReplaceChar recount the length.
  void RemoveChar(T c) requires std::same_as<T, char>;
  void ReplaceChar(T c, T d) requires std::same_as<T, char>;
  // Replaces every occurrence; text brought in by a replacement is not searched again.
  void ReplaceText(const T* pattern, const T* replacement) requires std::same_as<T, char>;
  void CondenseWhiteSpace() requires std::same_as<T, char>;
  void RemoveLeadingSpaces() requires std::same_as<T, char>;
  void RemoveTrailingSpaces() requires std::same_as<T, char>;
  void Trim() requires std::same_as<T, char>;
  void RemoveLeadingWhiteSpace() requires std::same_as<T, char>;
  void RemoveTrailingWhiteSpace() requires std::same_as<T, char>;
  void TrimWhiteSpace() requires std::same_as<T, char>;

  // Formatting with the library's own formatter (see llib/gen/formatter.h):
  // sprintf replaces the text, tsprintfappend adds to its end; both return the length.
  uint32_t sprintf(const char* format, ...) requires std::same_as<T, char>;
  uint32_t tsprintfappend(const char* format, ...) requires std::same_as<T, char>;

private:
  friend class LStringLongTemplateWriter<T>;
  friend class LStringLongTemplateAppender<T>;

  static const T* Empty() {
    static const T empty[1] = {0};
    return empty;
  }
  void Reset() noexcept;
  void SetCopy(const T* text, size_t n);
  template <typename Edit> void EditInPlace(Edit edit);

  T* buffer_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

// A text longer than a string can count (4 GiB) is treated like a failed allocation.
[[noreturn]] void LStringLongTemplateTooLong();
