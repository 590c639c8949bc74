// LMapStringKeyTemplate: the text key and text value of the small maps kept
// by name or by path (replacement paths of missing media files among them).
// It holds its own copy of the text; only a text longer than any path
// (PATH_MAX - 1 bytes) is cut, so a path is always kept whole.
#pragma once

#include <climits>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "llib/gen/string_long.h"
#include "llib/gen/text_functions.h"

template <typename T = char>
class LMapStringKeyTemplate {
  static_assert(std::is_same_v<T, char>, "map keys hold UTF-8 text");

public:
  static constexpr size_t kMaximumLength = PATH_MAX - 1;

  LMapStringKeyTemplate() = default;
  LMapStringKeyTemplate(const T* text) { Set(text); }
  LMapStringKeyTemplate(const LStringLongTemplate<T>& text) { Set(text.GetString()); }

  LMapStringKeyTemplate& operator=(const T* text) {
    Set(text);
    return *this;
  }

  // Never null.
  const T* GetString() const { return text_.GetString(); }
  size_t GetLength() const { return text_.GetLength(); }

  // Byte-wise, case-sensitive.
  int CompareTo(const T* text) const { return tstrcmp(GetString(), text); }
  bool operator==(const LMapStringKeyTemplate& other) const { return CompareTo(other.GetString()) == 0; }

private:
  void Set(const T* text) { text_.AssignSubString(text, 0, text ? strnlen(text, kMaximumLength) : 0); }

  LStringLongTemplate<T> text_;
};

// A probe text is compared whole: a text longer than the limit does not find
// the key it was stored as.
template <typename T>
bool LMapKeyEqual(const LMapStringKeyTemplate<T>& stored, const T* probe) {
  return stored.CompareTo(probe) == 0;
}
template <typename T>
bool LMapKeyEqual(const LMapStringKeyTemplate<T>& stored, const LStringLongTemplate<T>& probe) {
  return stored.CompareTo(probe.GetString()) == 0;
}
template <typename T>
bool LMapKeyEqual(const LMapStringKeyTemplate<T>& stored, const LMapStringKeyTemplate<T>& probe) {
  return stored == probe;
}
