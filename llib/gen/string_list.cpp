/*
 * Builds a list of separately allocated texts behind a table of pointers. The Add overloads each
 * make an item and hand it to Append, which takes ownership, grows the table when needed and
 * writes the null slot again.
 */
#include "llib/gen/string_list.h"

#include <cstring>
#include <new>

#include "llib/gen/text_functions.h"

// The capacity counts items without the null slot, so 256 slots hold 255.
template <typename T>
LStringListTemplate<T>::LStringListTemplate() : table_(new T*[256]), capacity_(255) {
  table_[0] = nullptr;
}

template <typename T>
LStringListTemplate<T>::~LStringListTemplate() {
  Clear();
  delete[] table_;
}

template <typename T>
void LStringListTemplate<T>::Clear() {
  for (uint32_t i = 0; i < count_; ++i) delete[] table_[i];
  count_ = 0;
  table_[0] = nullptr;
}

// The table grows only when full, to 8 x (count + 1) slots.
template <typename T>
bool LStringListTemplate<T>::GrowTable() {
  // With 255 items this gives 8 x 256 = 2048 slots, a capacity of 2047. The sum is done in 64
  // bits, then held to what the 32-bit count can address.
  uint64_t slots = 8 * (uint64_t(count_) + 1);
  if (slots > UINT32_MAX) slots = UINT32_MAX;
  if (slots <= uint64_t(count_) + 1) return false;
  T** grown = new (std::nothrow) T*[slots];
  if (!grown) return false;
  // The extra slot copied is the closing null.
  std::memcpy(grown, table_, (size_t(count_) + 1) * sizeof(T*));
  delete[] table_;
  table_ = grown;
  capacity_ = static_cast<uint32_t>(slots - 1);
  return true;
}

template <typename T>
T* LStringListTemplate<T>::Append(T* item) {
  if (count_ == capacity_ && !GrowTable()) {
    // Append owns the item even on failure, so callers must not free it.
    delete[] item;
    return nullptr;
  }
  table_[count_++] = item;
  table_[count_] = nullptr;
  return item;
}

template <typename T>
T* LStringListTemplate<T>::Add(size_t size) {
  // Size 0 still gets one byte, for the terminator.
  T* item = new (std::nothrow) T[size ? size : 1];
  if (!item) return nullptr;
  item[0] = 0;
  return Append(item);
}

template <typename T>
T* LStringListTemplate<T>::Add(const T* text) {
  size_t n = tstrlen(text);
  if (n > 259) n = 259;
  T* item = new T[n + 1];
  if (n) std::memcpy(item, text, n * sizeof(T));
  item[n] = 0;
  if (!Append(item)) throw std::bad_alloc();
  return item;
}

template <typename T>
T* LStringListTemplate<T>::Add(const LStringLongTemplate<T>& text) {
  size_t n = text.GetLength();
  T* item = new T[n + 1];
  std::memcpy(item, text.GetString(), (n + 1) * sizeof(T));
  if (!Append(item)) throw std::bad_alloc();
  return item;
}

template class LStringListTemplate<char>;
