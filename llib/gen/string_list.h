// LStringListTemplate: a growable list of owned zero-terminated texts whose
// item table always ends in a null slot, so it can be passed on as a
// null-terminated array of strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "llib/gen/string_long.h"

template <typename T = char>
class LStringListTemplate {
  static_assert(std::is_same_v<T, char>, "string lists hold UTF-8 text");

public:
  LStringListTemplate();
  ~LStringListTemplate();
  LStringListTemplate(const LStringListTemplate&) = delete;
  LStringListTemplate& operator=(const LStringListTemplate&) = delete;

  // A new item of size bytes holding ""; null, with the list unchanged, when
  // it cannot be allocated.
  T* Add(size_t size);
  // A copy cut at 259 bytes.
  T* Add(const T* text);
  // A copy of the whole text.
  T* Add(const LStringLongTemplate<T>& text);
  // Frees every item; the capacity stays.
  void Clear();

  uint32_t GetCount() const { return count_; }
  uint32_t GetCapacity() const { return capacity_; }
  T* operator[](uint32_t index) const { return index < count_ ? table_[index] : nullptr; }
  // count items followed by a null slot.
  T* const* GetTable() const { return table_; }

private:
  T* Append(T* item);
  bool GrowTable();

  T** table_;
  uint32_t count_ = 0;
  uint32_t capacity_;
};
